#pragma once
// Header and footer lines as the print tabs make them up, and their macros.

#include "core/settings/print_settings.h"

#include <QList>
#include <QString>

namespace vantrix::shell {

// One line of a header or footer: its text with $TITLE$, $DATE$, $TIME$, $PAGENUM$ and
// $PAGECOUNT$ still in it, its line (1 to 3) and its alignment.
struct THeaderFooterLine {
    QString Text;
    int Line = 1;
    settings::TPrintAlign Align = settings::paLeft;
    bool operator==(const THeaderFooterLine&) const = default;
};

// The lines a header or footer gets from its settings (none when it is not printed).
QList<THeaderFooterLine> HeaderFooterLines(const settings::TPrintHeaderFooter& settings);

// The text with its macros replaced.
QString ExpandHeaderFooterText(const QString& text, const QString& title, const QString& date,
                               const QString& time, int page, int pageCount);

} // namespace vantrix::shell
