#pragma once
// The debug screen's colours and font as Qt draws them.

#include "common/colors.h"
#include "core/debugger/debugger_options.h"

#include <QColor>
#include <QFont>

namespace vantrix::debugui {

using vantrix::ui::ToQColor;

// "Courier New", bold, 10 points at 96 dots per inch: the font of every pane, 16-pixel rows.
// Where the face is missing its metric twin "Liberation Mono" stands in.
QFont PaneFont();

// The debugger font of the options for the memory grid.
QFont DebuggerFont(const std::string& name, int size, int style);

} // namespace vantrix::debugui
