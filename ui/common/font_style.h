#pragma once
// The settings' font style bits on a Qt font.

#include "core/settings/font_style.h"

#include <QFont>

namespace vantrix::ui {

void ApplyFontStyle(QFont& font, int bits);
int FontStyleBits(const QFont& font);

// A font of the settings: face, size in points and style bits.
QFont SettingsFont(const QString& name, int points, int bits);

} // namespace vantrix::ui
