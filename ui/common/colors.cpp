#include "common/colors.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace vantrix::ui {

QColor ToQColor(TColorValue value) {
    const QPalette palette = QApplication::palette();
    if ((value & 0xFF000000u) == colors::SystemColorBase) {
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
    if (value == colors::clNone) return palette.color(QPalette::Button);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TColorValue ToColorValue(const QColor& color) {
    return TColorValue(color.blue()) << 16 | TColorValue(color.green()) << 8 |
           TColorValue(color.red());
}

QPixmap ColorSwatch(TColorValue value) {
    QPixmap swatch(9, 9);
    swatch.fill(QApplication::palette().color(QPalette::WindowText));
    QPainter painter(&swatch);
    painter.fillRect(1, 1, 7, 7, ToQColor(value));
    return swatch;
}

} // namespace vantrix::ui
