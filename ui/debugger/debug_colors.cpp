#include "debug_colors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace vantrix::debugui {

namespace {

constexpr TColorValue SystemColorBase = 0xFF000000u;
constexpr TColorValue clNone = 0x1FFFFFFFu;

void EnsureCourierNew() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!QFontDatabase::families().contains(QStringLiteral("Courier New")))
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

} // namespace

QColor ToQColor(TColorValue value) {
    const QPalette palette = QApplication::palette();
    if ((value & 0xFF000000u) == SystemColorBase) {
        // The system colours in their list order, as the desktop's palette offers them.
        static constexpr QPalette::ColorRole roles[25] = {
            QPalette::Button,          // scroll bar
            QPalette::Dark,            // desktop background
            QPalette::Highlight,       // active caption
            QPalette::Mid,             // inactive caption
            QPalette::Window,          // menu
            QPalette::Base,            // window
            QPalette::Shadow,          // window frame
            QPalette::WindowText,      // menu text
            QPalette::WindowText,      // window text
            QPalette::HighlightedText, // caption text
            QPalette::Window,          // active border
            QPalette::Window,          // inactive border
            QPalette::Mid,             // application work space
            QPalette::Highlight,       // highlight
            QPalette::HighlightedText, // highlighted text
            QPalette::Button,          // button face
            QPalette::Dark,            // button shadow
            QPalette::PlaceholderText, // grey text
            QPalette::ButtonText,      // button text
            QPalette::WindowText,      // inactive caption text
            QPalette::Light,           // button highlight
            QPalette::Shadow,          // 3-D dark shadow
            QPalette::Midlight,        // 3-D light
            QPalette::ToolTipText,     // info text
            QPalette::ToolTipBase,     // info background
        };
        const unsigned index = value & 0xFFu;
        return palette.color(index < 25 ? roles[index] : QPalette::Button);
    }
    // "no colour" paints nothing visible on the pane's own face.
    if (value == clNone) return palette.color(QPalette::Button);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont PaneFont() {
    EnsureCourierNew();
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13); // 10 points at 96 dots per inch
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    font.setKerning(false);
    return font;
}

QFont DebuggerFont(const std::string& name, int size, int style) {
    EnsureCourierNew();
    QFont font(QString::fromStdString(name));
    font.setPixelSize((size * 96 + 36) / 72);
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace vantrix::debugui
