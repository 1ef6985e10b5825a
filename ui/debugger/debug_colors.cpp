#include "debug_colors.h"

#include "common/font_style.h"

#include <QFontDatabase>
#include <QPalette>

namespace vantrix::debugui {

namespace {

void EnsureCourierNew() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!QFontDatabase::families().contains(QStringLiteral("Courier New")))
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

} // namespace

QColor SystemColor(unsigned index) {
    // The system colours in their list order, as a classic light desktop has them. They are
    // fixed: a dark desktop theme must not give light text on the silver bars.
    static constexpr QRgb colors[25] = {
        0xC8C8C8, // scroll bar
        0x000000, // desktop background
        0x99B4D1, // active caption
        0xBFCDDB, // inactive caption
        0xF0F0F0, // menu
        0xFFFFFF, // window
        0x646464, // window frame
        0x000000, // menu text
        0x000000, // window text
        0x000000, // caption text
        0xB4B4B4, // active border
        0xF4F7FC, // inactive border
        0xABABAB, // application work space
        0x3399FF, // highlight
        0xFFFFFF, // highlighted text
        0xF0F0F0, // button face
        0xA0A0A0, // button shadow
        0x6D6D6D, // grey text
        0x000000, // button text
        0x434E54, // inactive caption text
        0xFFFFFF, // button highlight
        0x696969, // 3-D dark shadow
        0xE3E3E3, // 3-D light
        0x000000, // info text
        0xFFFFE1, // info background
    };
    return QColor(colors[index < 25 ? index : scButtonFace]);
}

QColor ToQColor(TColorValue value) {
    if ((value & 0xFF000000u) == colors::SystemColorBase) return SystemColor(value & 0xFFu);
    // "no colour" paints nothing visible on the pane's own face.
    if (value == colors::clNone) return SystemColor(scButtonFace);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QPalette ClassicPalette() {
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = SystemColor(disabled ? scGrayText : scWindowText);
        palette.setColor(group, QPalette::Window, SystemColor(scButtonFace));
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, SystemColor(disabled ? scButtonFace : scWindow));
        palette.setColor(group, QPalette::AlternateBase, SystemColor(scButtonFace));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, SystemColor(scButtonFace));
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Light, SystemColor(scButtonHighlight));
        palette.setColor(group, QPalette::Midlight, SystemColor(sc3DLight));
        palette.setColor(group, QPalette::Mid, SystemColor(scButtonShadow));
        palette.setColor(group, QPalette::Dark, SystemColor(scButtonShadow));
        palette.setColor(group, QPalette::Shadow, SystemColor(sc3DDarkShadow));
        palette.setColor(group, QPalette::Highlight, SystemColor(scHighlight));
        palette.setColor(group, QPalette::HighlightedText, SystemColor(scHighlightText));
        palette.setColor(group, QPalette::ToolTipBase, SystemColor(scInfoBackground));
        palette.setColor(group, QPalette::ToolTipText, SystemColor(scInfoText));
        palette.setColor(group, QPalette::PlaceholderText, SystemColor(scGrayText));
        palette.setColor(group, QPalette::BrightText, Qt::white);
    }
    return palette;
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
    ui::ApplyFontStyle(font, style);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace vantrix::debugui
