#include "common/font_style.h"

namespace vantrix::ui {

void ApplyFontStyle(QFont& font, int bits) {
    const TFontStyle style = TFontStyle::FromBits(bits);
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    font.setUnderline(style.Underline);
    font.setStrikeOut(style.StrikeOut);
}

int FontStyleBits(const QFont& font) {
    return TFontStyle{font.bold(), font.italic(), font.underline(), font.strikeOut()}.Bits();
}

QFont SettingsFont(const QString& name, int points, int bits) {
    QFont font(name);
    font.setPointSize(points > 0 ? points : 10);
    ApplyFontStyle(font, bits);
    return font;
}

} // namespace vantrix::ui
