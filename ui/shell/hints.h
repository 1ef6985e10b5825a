#pragma once
// The program's hints: drawn bold on the info colour, at most 350 pixels wide (longer
// hints wrap between words) and shown for 10 seconds.

#include <QFont>
#include <QString>

namespace vantrix::shell {

constexpr int HintMaxWidth = 350;
constexpr int HintShowMs = 10000;

// The hint font and colours, and the wrapping of every widget's own hint, for the whole
// program. Item views, tab bars and menus keep their own per-item hints.
void InstallHints();

// The text broken into lines that each fit `width` pixels in `font` (a word longer than
// that stands on a line of its own).
QString WrapHint(const QString& text, const QFont& font, int width = HintMaxWidth);

} // namespace vantrix::shell
