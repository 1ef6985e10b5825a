#pragma once
// The print engine: lays a page's text out on paper with header, footer, margins, line
// numbers, wrapping and the highlighter's styles, and paints the pages for the printer and
// for the preview alike. Everything is measured in the paper's device pixels; fonts are
// sized in pixels, so the preview shows exactly the pages that print.

#include "shell/highlighter.h"
#include "shell/print_settings.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QStringList>

#include <array>
#include <vector>

class QPainter;
class QPrinter;

namespace vantrix::shell {

class TEditor;

class TPrintEngine {
public:
    // ---- the document (handed over from the page) ----
    QStringList Lines;
    // The page's selection in characters of Lines (end exclusive); used with SelectedOnly.
    bool HasSelection = false;
    int SelStartLine = 0, SelStartColumn = 0, SelEndLine = 0, SelEndColumn = 0;
    QFont Font = QFont(QStringLiteral("MS Sans Serif"), 8);
    // The element styles, or none when the page has highlighting off.
    bool HasHighlighter = false;
    vantrix::TDialect Dialect = vantrix::TDialect::dlDefault; // the highlighter's
    std::array<TSynAttribute, TSyn8085AsmSyn::AttributeCount> Attributes;
    int TabWidth = 8;
    QString DocumentName;
    // Takes lines, styles and selection from a page, with the pages' font and tab width;
    // `highlighter` is the shared element set (used only when the page is highlighted).
    void SetDocument(const TEditor& editor, const TSyn8085AsmSyn& highlighter, const QFont& font,
                     int tabWidth);

    // ---- what ApplyPrintSettings sets ----
    QString Title;
    int Copies = 1;
    bool SelectedOnly = false;
    bool Highlight = true;
    bool Colors = false;
    bool Wrap = true;
    bool LineNumbers = false;
    bool LineNumbersInMargin = true;
    // Millimetres.
    double MarginLeft = 20, MarginRight = 10, MarginTop = 10, MarginBottom = 10;
    double MarginHeader = 15, MarginFooter = 15;
    double HeaderFooterIndentLeft = 2, HeaderFooterIndentRight = 2, HeaderFooterInner = 0.5;
    QFont HeaderFont = QFont(QStringLiteral("Arial"), 10);
    QColor HeaderColor = Qt::black;
    QColor PageColor = Qt::white;
    QList<THeaderFooterLine> Header, Footer;
    void ApplySettings(const settings::TPrintSettings& settings);

    // ---- layout and painting ----
    // The moment printed by $DATE$ and $TIME$ (set when a layout starts unless fixed).
    QDateTime PrintTime;
    bool FixedPrintTime = false;
    // Lays the document out on paper of `paper` device pixels at `dpi`.
    void Layout(const QSizeF& paper, double dpi);
    int PageCount() const { return int(Pages_.size()); }
    // Whether the margins of the last layout leave room for a line of text.
    bool TextFits() const { return TextFits_; }
    static QString NoRoomText();
    QSizeF PaperSize() const { return Paper_; }
    double Dpi() const { return Dpi_; }
    // Paints page `page` (0-based) with the painter in paper pixels.
    void PaintPage(QPainter& painter, int page) const;
    // Prints all pages, `Copies` times; false with a reason when the printer cannot start.
    bool Print(QPrinter& printer, QString* error = nullptr);

private:
    struct TRun {
        int Length = 0;
        int Style = -1; // element index; -1 plain text
    };
    struct TRow {
        QString Text; // tabs expanded
        std::vector<TRun> Runs;
        int LineNumber = 0; // 1-based; 0 on a wrapped continuation
    };
    std::vector<TRow> BuildRows() const;
    void PaintHeaderFooter(QPainter& painter, const QList<THeaderFooterLine>& lines, bool header,
                           int page) const;
    QFont Scaled(const QFont& font) const;
    double Px(double mm) const { return mm * Dpi_ / 25.4; }

    QSizeF Paper_;
    double Dpi_ = 72;
    QFont BodyFont_, HeaderFont_;
    bool TextFits_ = true;
    double LineHeight_ = 0, Ascent_ = 0, NumberWidth_ = 0;
    double BodyLeft_ = 0, BodyRight_ = 0, BodyTop_ = 0, BodyBottom_ = 0;
    double HeaderTop_ = 0, HeaderBottom_ = 0, FooterTop_ = 0, FooterBottom_ = 0;
    std::vector<TRow> Rows_;
    std::vector<std::pair<int, int>> Pages_; // first row, row count
    QString Date_, Time_;
};

} // namespace vantrix::shell
