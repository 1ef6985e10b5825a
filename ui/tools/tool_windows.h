#pragma once
// What Vantrix's own tool windows share.

#include <QFont>

namespace vantrix::tools {

// The fixed-pitch font of the tables and number fields (the debugger's Courier New).
QFont ToolFont(int pointSize = 10, bool bold = false);

} // namespace vantrix::tools
