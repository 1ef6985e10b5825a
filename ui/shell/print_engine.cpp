/*
 * Lays out and paints an editor's text onto printer pages. SetDocument copies the lines, font,
 * selection and highlighter attributes, and ApplySettings copies the print settings. Layout then
 * sizes the fonts and margins in device pixels and builds rows: tab-expanded, optionally cut to
 * the selection, split into style runs by the tokenizer, and wrapped. It groups those rows into
 * pages. PaintPage draws one page with header, footer, line numbers and styled runs; Print uses it
 * for every page, and a preview can call it as well. Layout must follow both setters and precede
 * painting, because PaintPage reads the rows, pages and positions Layout computes.
 */
#include "shell/print_engine.h"

#include "core/assembler/tokenizer.h"
#include "shell/editor.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace vantrix::shell {

namespace {

using Sci = QsciScintillaBase;

// PaintPage uses this attribute's background as the fill of the text block and skips drawing plain
// runs of this style.
const int SpaceStyle = vantrix::AttributeIndexOf(vantrix::TTokenKind::tkSpace);

// Character column of a document position (Scintilla positions are bytes).
void LineAndColumn(const TEditor& editor, long pos, int& line, int& column) {
    line = int(editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, pos));
    const long start = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    // Counting characters rather than bytes: for the line "é=1", byte position 3 gives column 2,
    // because é takes two bytes.
    column = int(editor.SendScintilla(Sci::SCI_COUNTCHARACTERS, start, pos));
}

QFont Styled(const QFont& base, int style) {
    QFont f = base;
    // Bit 8 is bold, 4 italic, 2 underline and 1 strike-out; for example, a style of 12 gives bold
    // italic.
    f.setBold(style & 8);
    f.setItalic(style & 4);
    f.setUnderline(style & 2);
    f.setStrikeOut(style & 1);
    return f;
}

} // namespace

void TPrintEngine::SetDocument(const TEditor& editor, const TSyn8085AsmSyn& highlighter,
                               const QFont& font, int tabWidth) {
    Lines = editor.Lines();
    Font = font;
    // Highlighting is possible only when the editor has a lexer; otherwise every run keeps style
    // -1.
    HasHighlighter = editor.lexer() != nullptr;
    Dialect = highlighter.Dialect();
    for (int i = 0; i < TSyn8085AsmSyn::AttributeCount; ++i)
        Attributes[std::size_t(i)] = highlighter.Attribute(i);
    // At least 1, so the tab modulo in BuildRows never divides by zero.
    TabWidth = std::max(1, tabWidth);
    const long from = editor.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long to = editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
    HasSelection = from != to;
    // Both ends are converted even when the selection is empty; only HasSelection decides whether
    // they are used.
    LineAndColumn(editor, from, SelStartLine, SelStartColumn);
    LineAndColumn(editor, to, SelEndLine, SelEndColumn);
}

void TPrintEngine::ApplySettings(const settings::TPrintSettings& s) {
    Title = QString::fromStdString(s.Title);
    SelectedOnly = s.SelectedOnly;
    Highlight = s.Highlighting;
    Colors = s.Colors;
    Wrap = s.Wrap;
    // For example, 0 copies becomes 1 and 80 becomes 50.
    Copies = std::clamp(s.Copies, 1, 50);
    LineNumbers = s.LineNumbers;
    LineNumbersInMargin = s.LineNumbersInMargin;
    MarginTop = s.MarginTop;
    MarginBottom = s.MarginBottom;
    MarginLeft = s.MarginLeft;
    MarginRight = s.MarginRight;
    MarginHeader = s.MarginHeader;
    MarginFooter = s.MarginFooter;
    Header = HeaderFooterLines(s.Header);
    Footer = HeaderFooterLines(s.Footer);
}

QFont TPrintEngine::Scaled(const QFont& font) const {
    QFont f = font;
    // A pixel-sized font counts as 0.75 point per pixel; points then become pixels at Dpi_. A 10
    // pt font at 600 dpi gives 83.33, rounded to 83 pixels, never below 1.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    f.setPixelSize(std::max(1, int(std::lround(points * Dpi_ / 72.0))));
    return f;
}

std::vector<TPrintEngine::TRow> TPrintEngine::BuildRows() const {
    std::vector<TRow> rows;
    // With no lines there are no rows; Layout still makes one empty page.
    if (Lines.isEmpty()) return rows;
    // Selected Only without a selection prints the whole text.
    const bool part = SelectedOnly && HasSelection;
    const int first = part ? std::clamp(SelStartLine, 0, int(Lines.size()) - 1) : 0;
    // Clamped into the text; the last line is never before the first.
    const int last =
        part ? std::clamp(SelEndLine, first, int(Lines.size()) - 1) : int(Lines.size()) - 1;
    const bool styled = HasHighlighter && Highlight;
    const QFontMetricsF metrics(BodyFont_);
    const double width = BodyRight_ - BodyLeft_;
    rows.reserve(std::size_t(last - first + 1));
    for (int n = first; n <= last; ++n) {
        const QString& line = Lines[n];
        int from = 0, to = int(line.size());
        if (part && n == SelStartLine) from = std::min(SelStartColumn, to);
        if (part && n == SelEndLine) to = std::min(SelEndColumn, to);
        if (part && n == SelEndLine && n > SelStartLine && to == 0) break; // ends at a line start

        // Element of every character of the whole line, so a part keeps its colours.
        std::vector<int> style(std::size_t(line.size()), -1);
        // The whole line is tokenized even when only part is printed, since a token can start
        // before the selected column.
        if (styled) {
            const QByteArray utf8 = line.toUtf8();
            // Character index (UTF-16) of every byte of the UTF-8 text.
            std::vector<int> charAt(std::size_t(utf8.size()) + 1, 0);
            int c = 0;
            for (int b = 0; b < utf8.size();) {
                const auto lead = uint8_t(utf8[b]);
                // The length comes from the lead byte and is capped at the bytes that are left, so
                // a cut-off sequence cannot index past the end.
                const int len = std::min(lead >= 0xF0   ? 4
                                         : lead >= 0xE0 ? 3
                                         : lead >= 0xC0 ? 2
                                                        : 1,
                                         int(utf8.size()) - b);
                for (int k = 0; k < len; ++k)
                    charAt[std::size_t(b + k)] = c;
                // A four-byte sequence is two UTF-16 units. For "a€𝄞", charAt is 0,1,1,1,2,2,2,2
                // and the end entry is 4.
                c += lead >= 0xF0 ? 2 : 1;
                b += len;
            }
            // The end entry lets a token that reaches the end of the text map to the line length.
            charAt[std::size_t(utf8.size())] = c;
            for (const vantrix::TToken& t : vantrix::Tokenize(
                     std::string_view(utf8.constData(), std::size_t(utf8.size())), Dialect)) {
                // Token Start and Length are byte offsets into the UTF-8 text, turned here into
                // character indices.
                const int a = charAt[t.Start], b = charAt[t.Start + t.Length];
                std::fill(style.begin() + std::min(a, int(line.size())),
                          style.begin() + std::min(b, int(line.size())),
                          vantrix::AttributeIndexOf(t.Kind));
            }
        }

        // Tabs expanded from the printed start.
        TRow row;
        // Line numbers are 1-based.
        row.LineNumber = n + 1;
        for (int i = from; i < to; ++i) {
            const int s = style[std::size_t(i)];
            int count = 1;
            if (line[i] == QLatin1Char('\t')) {
                // The space count runs to the next multiple of TabWidth: with TabWidth 8 and "ab"
                // printed so far, the tab becomes 6 spaces.
                count = TabWidth - int(row.Text.size()) % TabWidth;
                row.Text += QString(count, QLatin1Char(' '));
            } else {
                row.Text += line[i];
            }
            // Neighbouring characters of the same style merge into one run; a tab's spaces count
            // toward its own style.
            if (!row.Runs.empty() && row.Runs.back().Style == s)
                row.Runs.back().Length += count;
            else
                row.Runs.push_back({count, s});
        }
        // Without wrapping, or with no body width, each line is exactly one row.
        if (!Wrap || width <= 0) {
            rows.push_back(std::move(row));
            continue;
        }
        // Wrapped at the right margin, at least one character a row.
        int start = 0;
        std::size_t run = 0;
        int runUsed = 0;
        do {
            double x = 0;
            int end = start;
            while (end < row.Text.size()) {
                // Measured one character at a time in the plain body font, not the styled fonts.
                const double w = metrics.horizontalAdvance(row.Text[end]);
                if (end > start && x + w > width) break;
                x += w;
                ++end;
            }
            TRow piece;
            // Only the first piece carries the line number; continuation rows get 0, so PaintPage
            // prints no number for them.
            piece.LineNumber = start == 0 ? row.LineNumber : 0;
            piece.Text = row.Text.mid(start, end - start);
            // run and runUsed carry across pieces: runs {5,A},{10,B} cut at 8 give {5,A},{3,B},
            // and the next piece continues B with runUsed 3.
            for (int left = end - start; left > 0 && run < row.Runs.size();) {
                const int take = std::min(left, row.Runs[run].Length - runUsed);
                piece.Runs.push_back({take, row.Runs[run].Style});
                left -= take;
                runUsed += take;
                if (runUsed == row.Runs[run].Length) {
                    ++run;
                    runUsed = 0;
                }
            }
            rows.push_back(std::move(piece));
            start = end;
        } while (start < row.Text.size());
    }
    return rows;
}

void TPrintEngine::Layout(const QSizeF& paper, double dpi) {
    Paper_ = paper;
    // A non-positive resolution falls back to 72.
    Dpi_ = dpi > 0 ? dpi : 72;
    // FixedPrintTime keeps a preset time; otherwise it is now. Date and time are formatted in the
    // locale's short form for header and footer text.
    if (!FixedPrintTime) PrintTime = QDateTime::currentDateTime();
    const QLocale locale;
    Date_ = locale.toString(PrintTime.date(), QLocale::ShortFormat);
    Time_ = locale.toString(PrintTime.time(), QLocale::ShortFormat);

    BodyFont_ = Scaled(Font);
    HeaderFont_ = Scaled(HeaderFont);
    const QFontMetricsF body(BodyFont_);
    LineHeight_ = body.lineSpacing();
    Ascent_ = body.ascent();
    const double digit = body.horizontalAdvance(QLatin1Char('0'));
    const int largest = std::max(1, int(Lines.size()));
    // One digit width for each digit of the line count, plus one: 1234 lines give five digit
    // widths. The total count is used even when only a selection is printed.
    NumberWidth_ = LineNumbers ? digit * (QString::number(largest).size() + 1) : 0;

    // Entries sharing a Line value share one row, so Line values 1, 1 and 3 take two rows.
    const auto lineCount = [](const QList<THeaderFooterLine>& lines) {
        QList<int> numbers;
        for (const THeaderFooterLine& l : lines)
            if (!numbers.contains(l.Line)) numbers.append(l.Line);
        return int(numbers.size());
    };
    const double headerLine = QFontMetricsF(HeaderFont_).lineSpacing();
    const double inner = Px(HeaderFooterInner);
    // Header and footer never overlap the text: the body gives way when they are taller than
    // the space the margins leave them.
    HeaderTop_ = Px(MarginHeader);
    HeaderBottom_ = HeaderTop_ + lineCount(Header) * headerLine;
    FooterBottom_ = Paper_.height() - Px(MarginFooter);
    FooterTop_ = FooterBottom_ - lineCount(Footer) * headerLine;
    BodyTop_ = Px(MarginTop);
    // The body is pushed below the header, its two gaps and one pixel, whenever that lies lower
    // than the top margin.
    if (!Header.isEmpty()) BodyTop_ = std::max(BodyTop_, HeaderBottom_ + 2 * inner + 1);
    BodyBottom_ = Paper_.height() - Px(MarginBottom);
    if (!Footer.isEmpty()) BodyBottom_ = std::min(BodyBottom_, FooterTop_ - 2 * inner - 1);
    // With numbers in the margin the body keeps the left margin; otherwise the number column is
    // taken from the body.
    BodyLeft_ = Px(MarginLeft) + (LineNumbersInMargin ? 0 : NumberWidth_);
    // Room for one line of one character at least; otherwise nothing is printed.
    TextFits_ = BodyBottom_ - BodyTop_ >= LineHeight_ &&
                Paper_.width() - Px(MarginRight) - BodyLeft_ >= digit;
    // At least one digit wide, so row wrapping still gets a positive width when TextFits_ is
    // false.
    BodyRight_ = std::max(BodyLeft_ + digit, Paper_.width() - Px(MarginRight));

    Rows_ = BuildRows();
    // Whole rows per page, at least one.
    const int perPage = std::max(1, int((BodyBottom_ - BodyTop_) / LineHeight_));
    Pages_.clear();
    for (int first = 0; first < int(Rows_.size()); first += perPage)
        Pages_.emplace_back(first, std::min(perPage, int(Rows_.size()) - first));
    if (Pages_.empty()) Pages_.emplace_back(0, 0); // an empty text still prints its page
}

void TPrintEngine::PaintHeaderFooter(QPainter& painter, const QList<THeaderFooterLine>& lines,
                                     bool header, int page) const {
    if (lines.isEmpty()) return;
    QList<int> numbers;
    for (const THeaderFooterLine& l : lines)
        if (!numbers.contains(l.Line)) numbers.append(l.Line);
    // Each entry's vertical slot is the rank of its Line value, so Line values 2 and 5 print on
    // two adjacent rows.
    std::sort(numbers.begin(), numbers.end());
    const QFontMetricsF metrics(HeaderFont_);
    const double lineHeight = metrics.lineSpacing();
    const double left = Px(MarginLeft) + Px(HeaderFooterIndentLeft);
    const double right = Paper_.width() - Px(MarginRight) - Px(HeaderFooterIndentRight);
    const double top = header ? HeaderTop_ : FooterTop_;
    painter.setFont(HeaderFont_);
    painter.setPen(HeaderColor);
    for (const THeaderFooterLine& l : lines) {
        const QString text =
            ExpandHeaderFooterText(l.Text, Title, Date_, Time_, page + 1, PageCount());
        const double y = top + numbers.indexOf(l.Line) * lineHeight;
        const QRectF box(left, y, std::max(0.0, right - left), lineHeight);
        const Qt::Alignment align = l.Align == settings::paRight    ? Qt::AlignRight
                                    : l.Align == settings::paCenter ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
        painter.drawText(box, int(align | Qt::AlignVCenter | Qt::TextSingleLine), text);
    }
    // A thin rule between the header or footer and the text.
    const double ruleY =
        header ? HeaderBottom_ + Px(HeaderFooterInner) : FooterTop_ - Px(HeaderFooterInner);
    // The rule thickens with resolution: 600 dpi gives 2 pixels, and it is never below 1.
    painter.setPen(QPen(HeaderColor, std::max(1.0, Dpi_ / 300.0)));
    painter.drawLine(QPointF(Px(MarginLeft), ruleY),
                     QPointF(Paper_.width() - Px(MarginRight), ruleY));
}

void TPrintEngine::PaintPage(QPainter& painter, int page) const {
    // An out-of-range page is ignored.
    if (page < 0 || page >= PageCount()) return;
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), Paper_), PageColor);
    PaintHeaderFooter(painter, Header, true, page);
    PaintHeaderFooter(painter, Footer, false, page);

    const bool styled = HasHighlighter && Highlight;
    // Colours need both highlighting and the Colors setting.
    const bool colours = styled && Colors;
    const QColor spaceBack = Attributes[std::size_t(SpaceStyle)].Background;
    const QFontMetricsF metrics(BodyFont_);
    std::array<QFont, TSyn8085AsmSyn::AttributeCount> fonts;
    for (int i = 0; i < TSyn8085AsmSyn::AttributeCount; ++i)
        fonts[std::size_t(i)] = Styled(BodyFont_, Attributes[std::size_t(i)].Style);
    // One digit's width separates the line number from the text.
    const double gap = metrics.horizontalAdvance(QLatin1Char('0'));
    const QRectF body(BodyLeft_, BodyTop_, BodyRight_ - BodyLeft_, BodyBottom_ - BodyTop_);

    const auto [first, count] = Pages_[std::size_t(page)];
    // One block for the page's rows: separate row fills would leave seams between them.
    if (colours && count > 0)
        painter.fillRect(QRectF(BodyLeft_, BodyTop_, body.width(), count * LineHeight_), spaceBack);
    for (int i = 0; i < count; ++i) {
        const TRow& row = Rows_[std::size_t(first + i)];
        const double y = BodyTop_ + i * LineHeight_;
        if (LineNumbers && row.LineNumber > 0) {
            painter.setFont(BodyFont_);
            painter.setPen(Qt::black);
            // Numbers are right-aligned in the strip from the paper edge up to one gap before the
            // text.
            painter.drawText(QRectF(0, y, BodyLeft_ - gap, LineHeight_),
                             int(Qt::AlignRight | Qt::AlignVCenter),
                             QString::number(row.LineNumber));
        }
        painter.save();
        // Clipping keeps long unwrapped rows out of the right margin.
        painter.setClipRect(body);
        double x = BodyLeft_;
        int at = 0;
        for (const TRun& run : row.Runs) {
            const QString text = row.Text.mid(at, run.Length);
            at += run.Length;
            // Runs with style -1, or any run when styling is off, use the body font in black.
            const bool element = styled && run.Style >= 0;
            const QFont& font = element ? fonts[std::size_t(run.Style)] : BodyFont_;
            const double w = QFontMetricsF(font).horizontalAdvance(text);
            if (element && colours) {
                const TSynAttribute& a = Attributes[std::size_t(run.Style)];
                // Only backgrounds that differ from the block fill need their own rectangle.
                if (a.Background != spaceBack)
                    painter.fillRect(QRectF(x, y, w, LineHeight_), a.Background);
                painter.setPen(a.Foreground);
            } else {
                painter.setPen(Qt::black);
            }
            painter.setFont(font);
            // Plain space runs are skipped unless an underline or strike-out line must show.
            if (run.Style != SpaceStyle || font.underline() || font.strikeOut())
                painter.drawText(QPointF(x, y + Ascent_), text);
            x += w;
            // Later runs would fall outside the clip anyway.
            if (x > BodyRight_) break;
        }
        painter.restore();
    }
    painter.restore();
}

QString TPrintEngine::NoRoomText() {
    return QStringLiteral("The margins leave no room for the text on this paper: nothing is "
                          "printed.\r\n\nMake the margins smaller (Print tab, Margins).");
}

bool TPrintEngine::Print(QPrinter& printer, QString* error) {
    printer.setDocName(DocumentName);
    // Coordinates start at the paper corner; the engine applies the margins itself.
    printer.setFullPage(true);
    // Printers that cannot make copies themselves get the pages as often as asked.
    const bool ownCopies = !printer.supportsMultipleCopies();
    printer.setCopyCount(ownCopies ? 1 : Copies);
    // Laid out before the job starts: margins without room refuse before anything is made.
    Layout(printer.paperRect(QPrinter::DevicePixel).size(), printer.resolution());
    if (!TextFits_) {
        if (error) *error = NoRoomText();
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        // With an output file the message names that file; otherwise it names the printer.
        if (error)
            *error =
                printer.outputFileName().isEmpty()
                    ? QStringLiteral("The printer could not be opened.")
                    : QStringLiteral("Cannot create file \"%1\".").arg(printer.outputFileName());
        return false;
    }
    // Laid out again once the painter is active, from the printer's values at that point.
    Layout(printer.paperRect(QPrinter::DevicePixel).size(), printer.resolution());
    bool firstPage = true;
    for (int copy = 0; copy < (ownCopies ? Copies : 1); ++copy) {
        for (int page = 0; page < PageCount(); ++page) {
            // newPage comes between pages, never before the first, so all copies form one job.
            if (!firstPage) printer.newPage();
            firstPage = false;
            PaintPage(painter, page);
        }
    }
    // The result of ending the painter is the result of the print.
    return painter.end();
}

} // namespace vantrix::shell
