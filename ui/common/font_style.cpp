#include "common/font_style.h"

#include "common/services.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPushButton>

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

std::optional<QFont> ChooseFont(QWidget* parent, const QFont& start,
                                QFontDialog::FontDialogOptions filters,
                                const std::function<void(const QFont&)>& apply) {
    QFontDialog dialog(parent);
    dialog.setOptions(filters | QFontDialog::DontUseNativeDialog);
    // The family list is built before the filters are known: rebuild it through the writing
    // system box, which fills the list again under the dialog's options.
    if (auto* writing = dialog.findChild<QComboBox*>())
        emit writing->activated(writing->currentIndex());
    QFont shown = start;
    shown.setFamily(QFontInfo(start).family());
    dialog.setCurrentFont(shown);
    // The family as the settings name it while the user keeps the one the start font drew with.
    const auto named = [&start, &shown](QFont font) {
        if (font.family() == shown.family()) font.setFamily(start.family());
        return font;
    };
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* button = buttons->addButton(QDialogButtonBox::Apply);
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, &apply, &named] { apply(named(dialog.currentFont())); });
    }
    ApplyNormalCursor(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return named(dialog.selectedFont());
}

void ChooseSettingsFont(QWidget* parent, const QFont& start, QFontDialog::FontDialogOptions filters,
                        std::string& name, int& size, int& style,
                        const std::function<void()>& changed) {
    const std::string oldName = name;
    const int oldSize = size, oldStyle = style;
    const auto take = [&](const QFont& font) {
        name = font.family().toStdString();
        if (font.pointSize() > 0) size = font.pointSize();
        style = FontStyleBits(font);
        changed();
    };
    if (const auto chosen = ChooseFont(parent, start, filters, take)) {
        take(*chosen);
    } else {
        // Cancel also takes back what Apply showed.
        name = oldName;
        size = oldSize;
        style = oldStyle;
        changed();
    }
}

} // namespace vantrix::ui
