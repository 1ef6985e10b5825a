/*
 * Builds the fixed-pitch font that the tool windows use, bold or normal, at a given point size.
 */
#include "tools/tool_windows.h"

namespace vantrix::tools {

QFont ToolFont(int pointSize, bool bold) {
    QFont font(QStringLiteral("Courier New"), pointSize, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace vantrix::tools
