#pragma once
// The settings' colour values as Qt paints them, and their swatches.

#include "core/settings/colors.h"

#include <QColor>
#include <QIcon>

namespace vantrix::ui {

// A fixed colour as it is; a system colour as the desktop's palette has it now; "no colour"
// as the face of a button, on which it shows nothing.
QColor ToQColor(TColorValue value);
// A Qt colour as a fixed colour value (00BBGGRRh).
TColorValue ToColorValue(const QColor& color);

// The 9 x 9 swatch of a colour box item: an edge in the window-text colour around the colour.
QPixmap ColorSwatch(TColorValue value);

} // namespace vantrix::ui
