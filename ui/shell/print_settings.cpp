/*
 * Turns a header or footer's settings into up to three lines whose text still holds macros, and
 * later fills those macros in for one printed page. HeaderFooterLines decides which lines exist
 * and gives each a fixed line number; ExpandHeaderFooterText then takes such a line's text with
 * the page's values.
 */
#include "shell/print_settings.h"

namespace vantrix::shell {

QList<THeaderFooterLine> HeaderFooterLines(const settings::TPrintHeaderFooter& settings) {
    QList<THeaderFooterLine> lines;
    if (!settings.Print) return lines;
    if (settings.Title) lines.append({QStringLiteral("$TITLE$"), 1, settings.TitleAlign});
    // Two blanks after "on", as the dialog has always printed it.
    static const char* const dateTime[] = {nullptr, "printing on  $TIME$", "printing on  $DATE$",
                                           "printing on  $DATE$ ; $TIME$",
                                           "printing on  $TIME$ ; $DATE$"};
    // Each DateTime value other than pdNone indexes this table directly, so the table has to
    // follow the enum's order.
    if (settings.DateTime != settings::pdNone)
        lines.append({QString::fromLatin1(dateTime[settings.DateTime]), 2, settings.DateTimeAlign});
    if (settings.PageNumber)
        lines.append({QStringLiteral("$PAGENUM$ of $PAGECOUNT$"), 3, settings.PageNumberAlign});
    return lines;
}

QString ExpandHeaderFooterText(const QString& text, const QString& title, const QString& date,
                               const QString& time, int page, int pageCount) {
    // One pass, so a title that itself contains "$DATE$" is printed as written.
    static const QString macros[] = {QStringLiteral("$TITLE$"), QStringLiteral("$DATE$"),
                                     QStringLiteral("$TIME$"), QStringLiteral("$PAGENUM$"),
                                     QStringLiteral("$PAGECOUNT$")};
    const QString values[] = {title, date, time, QString::number(page), QString::number(pageCount)};
    QString out;
    // Walks the text once, trying each macro at position i without regard to case, and copies
    // unmatched characters one at a time. For example, "$PAGENUM$ of $PAGECOUNT$" with page 3 and
    // pageCount 7 becomes "3 of 7".
    for (qsizetype i = 0; i < text.size();) {
        bool replaced = false;
        for (int m = 0; m < 5 && !replaced; ++m) {
            if (text.mid(i, macros[m].size()).compare(macros[m], Qt::CaseInsensitive) == 0) {
                out += values[m];
                i += macros[m].size();
                replaced = true;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

} // namespace vantrix::shell
