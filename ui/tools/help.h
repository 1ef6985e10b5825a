#pragma once
// The manual: Help/Vantrix_Help.htm in the program's folder, or in the installed data folder
// (share/vantrix/Help beside the bin folder).

#include <QString>
#include <QStringList>

namespace vantrix::tools {

inline constexpr const char* HelpFileName = "Vantrix_Help.htm";

// The places the manual's main page is looked for, in order.
QStringList HelpFileCandidates(const QString& programFolder);
// The first of them that exists; empty when none does.
QString FindHelpFile(const QString& programFolder);
// The error text when the manual is missing: every path looked for, one a line.
QString MissingHelpText(const QString& programFolder);

} // namespace vantrix::tools
