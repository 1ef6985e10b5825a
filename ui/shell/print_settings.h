#pragma once
// What the print tabs hold: title, copies, the body's options, margins in millimetres and the
// make-up of header and footer. They live for the run of the program only.

#include <QList>
#include <QString>

namespace vantrix::shell {

// In the order of the alignment boxes: "align left", "align right", "align center".
enum TPrintAlign { paLeft = 0, paRight = 1, paCenter = 2 };
// In the order of the date and time choices: "« None »", "Time", "Date", "Date Time", "Time Date".
enum TPrintDateTime { pdNone = 0, pdTime = 1, pdDate = 2, pdDateTime = 3, pdTimeDate = 4 };

struct THeaderFooterSettings {
    bool Print = true;
    bool Title = true;
    TPrintAlign TitleAlign = paLeft;
    bool PageNumber = false;
    TPrintAlign PageNumberAlign = paCenter;
    TPrintDateTime DateTime = pdDateTime;
    TPrintAlign DateTimeAlign = paLeft;
    bool operator==(const THeaderFooterSettings&) const = default;
};

struct TPrintSettings {
    QString Title = QStringLiteral("untitled");
    int Copies = 1; // 1 to 50
    bool SelectedOnly = false;
    bool Highlight = true;
    bool Colors = false;
    bool Wrap = true;
    bool LineNumbers = false;
    bool LineNumbersInMargin = true;
    // Millimetres, 0 to 999 each.
    int MarginLeft = 20;
    int MarginRight = 10;
    int MarginTop = 25;
    int MarginBottom = 25;
    int MarginHeader = 15;
    int MarginFooter = 15;
    THeaderFooterSettings Header;
    THeaderFooterSettings Footer{true, false, paLeft, true, paCenter, pdNone, paLeft};
    bool operator==(const TPrintSettings&) const = default;
};

// One line of a header or footer: its text with $TITLE$, $DATE$, $TIME$, $PAGENUM$ and
// $PAGECOUNT$ still in it, its line (1 to 3) and its alignment.
struct THeaderFooterLine {
    QString Text;
    int Line = 1;
    TPrintAlign Align = paLeft;
    bool operator==(const THeaderFooterLine&) const = default;
};

// The lines a header or footer gets from its settings (none when it is not printed).
QList<THeaderFooterLine> HeaderFooterLines(const THeaderFooterSettings& settings);

// The text with its macros replaced.
QString ExpandHeaderFooterText(const QString& text, const QString& title, const QString& date,
                               const QString& time, int page, int pageCount);

} // namespace vantrix::shell
