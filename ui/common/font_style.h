#pragma once
// The settings' font style bits on a Qt font.

#include "core/settings/font_style.h"

#include <QFont>
#include <QFontDialog>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vantrix::ui {

void ApplyFontStyle(QFont& font, int bits);
int FontStyleBits(const QFont& font);

// A font of the settings: face, size in points and style bits.
QFont SettingsFont(const QString& name, int points, int bits);

// The font dialog of the options dialogs: only the families the filters allow, the start
// font shown as the family this machine draws it with, and an Apply button that hands the
// font on at once. The chosen font, or nothing when cancelled.
std::optional<QFont> ChooseFont(QWidget* parent, const QFont& start,
                                QFontDialog::FontDialogOptions filters,
                                const std::function<void(const QFont&)>& apply);

// The settings font (face, size, style bits) chosen through ChooseFont: Apply and OK put the
// font into the three fields, Cancel puts back what they held; `changed` follows each of them.
void ChooseSettingsFont(QWidget* parent, const QFont& start, QFontDialog::FontDialogOptions filters,
                        std::string& name, int& size, int& style,
                        const std::function<void()>& changed);

} // namespace vantrix::ui
