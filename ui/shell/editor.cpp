/*
 * A source-text editor widget built on the QScintilla component, plus a few free helpers for key
 * bindings, fonts and settings. It loads raw UTF-8 bytes and detects their line-ending style. It
 * keeps an error line and the caret line painted with markers and text-colour indicators. It
 * limits undo to a depth it counts itself. It draws the caret shapes and struck-out text that the
 * component cannot draw, through a transparent overlay that is a child of the viewport. Every
 * SCN_UPDATEUI queues one AfterUpdate call, which recolours, repaints marks, the caret and the
 * gutter numbers, then emits StatusChange. SetOptions stores the settings in Options_, which
 * nearly every other method reads, so it must run before they can act on new settings.
 */
#include "shell/editor.h"

#include "common/colors.h"
#include "common/font_style.h"
#include "core/text/source_codec.h"
#include "shell/highlighter.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <QSet>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

#include <algorithm>
#include <array>
#include <functional>

namespace vantrix::shell {

using namespace vantrix::settings;

namespace {
// Background of the error line's marker, set once in the constructor.
const QColor Maroon(128, 0, 0);
// Text colour of the error line's indicator, so the text stays readable on the maroon background.
const QColor White(255, 255, 255);

// Paints over the text what the component cannot draw: the struck-out styles' lines and the
// page's own caret shapes (horizontal line, half block) where the component's caret is hidden.
class TCaretOverlay : public QWidget {
public:
    // The two callbacks are called on every paint: one gives the caret rectangle (empty when there
    // is none to draw), the other paints the strike lines. As a child of the viewport the overlay
    // lies over the text; TEditor::eventFilter keeps its size matched to the viewport.
    TCaretOverlay(QWidget* viewport, std::function<QRect()> caret,
                  std::function<void(QPainter&)> strikes)
        : QWidget(viewport), Caret_(std::move(caret)), Strikes_(std::move(strikes)) {
        // Clicks and wheel events pass through to the editor below, and no background is filled,
        // so the text underneath stays visible.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    // Fill colour of the drawn caret; UpdateCaretShape copies it from the component's caret
    // colour.
    QColor Colour = Qt::black;

protected:
    // Strikes are painted first and the caret on top of them; an empty caret rectangle paints
    // nothing.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Strikes_(painter);
        const QRect rect = Caret_();
        if (!rect.isEmpty()) painter.fillRect(rect, Colour);
    }

private:
    std::function<QRect()> Caret_;
    std::function<void(QPainter&)> Strikes_;
};
} // namespace

// Defines two background markers and two text-colour indicators and keeps their numbers, builds
// the caret overlay and its blink timer, wires the component's notifications, and ends by applying
// the default Options_.
TEditor::TEditor(QWidget* parent) : QsciScintilla(parent) {
    ErrorMarker_ = markerDefine(QsciScintilla::Background);
    setMarkerBackgroundColor(Maroon, ErrorMarker_);
    HighlightMarker_ = markerDefine(QsciScintilla::Background);
    // The error line's text turns white through this indicator; TextIndicator_ does the same for
    // the highlighted line in the colour chosen by the settings.
    ErrorTextIndicator_ = indicatorDefine(QsciScintilla::TextColorIndicator);
    setIndicatorForegroundColor(White, ErrorTextIndicator_);
    setIndicatorDrawUnder(false, ErrorTextIndicator_);
    TextIndicator_ = indicatorDefine(QsciScintilla::TextColorIndicator);
    setIndicatorDrawUnder(false, TextIndicator_);
    // UTF-8 mode, so the bytes handed over by SetLoadedUtf8 and read back by Utf8Text are UTF-8
    // positions.
    setUtf8(true);
    setAcceptDrops(true);
    // Widths of many short pieces of text are kept: a very long line is measured mostly from
    // them after each key.
    SendScintilla(SCI_SETPOSITIONCACHE, 16384L);

    // The overlay asks the editor for the caret rectangle and the strike painting each time it
    // paints, so it holds no state of its own beyond the colour.
    CaretOverlay_ = new TCaretOverlay(
        viewport(), [this] { return CaretRect(); },
        [this](QPainter& painter) { PaintStrikes(painter); });
    // Matches the viewport now; later resizes reach it through the event filter installed next.
    CaretOverlay_->setGeometry(viewport()->rect());
    viewport()->installEventFilter(this);
    // Toggles CaretOn_ and repaints the overlay. It is started by UpdateCaretShape with the
    // component's own caret period, and stopped on focus loss or when the component draws the
    // caret itself.
    CaretBlink_ = new QTimer(this);
    connect(CaretBlink_, &QTimer::timeout, this, [this] {
        CaretOn_ = !CaretOn_;
        CaretOverlay_->update();
    });

    // The update notification comes from inside the component's painting, where a change of
    // styles, margins or the caret would pull the drawing buffers from under it: the work is
    // done right after the paint instead.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        // Several notifications before the queued call runs produce one AfterUpdate; the flag is
        // cleared at its start.
        if (UpdateQueued_) return;
        UpdateQueued_ = true;
        QMetaObject::invokeMethod(this, &TEditor::AfterUpdate, Qt::QueuedConnection);
    });
    connect(this, &QsciScintilla::modificationChanged, this,
            [this](bool) { emit StatusChange(this); });
    // Only the modification type is kept; Modified uses it to count the undo depth.
    connect(
        this, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int, int type, const char*, int, int, int, int, int, int, int) { Modified(type); });
    // Line numbers shift when lines are added or removed: the cached gutter texts are dropped, the
    // gutter width follows the line count when auto size is on, and the visible numbers are
    // redrawn.
    connect(this, &QsciScintilla::linesChanged, this, [this] {
        NumberTexts_.clear();
        if (Options_.GutterAutoSize) ApplyGutter();
        if (TextNumbers_) RefreshGutterNumbers();
    });
    // The slider value is the zero-based first visible line: value 0 shows "Top Line: 1".
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
        if (Options_.ShowScrollHint)
            QToolTip::showText(QCursor::pos(), QStringLiteral("Top Line: %1").arg(value + 1), this);
    });
    // Applies every setting once, with the defaults held in Options_.
    SetOptions(Options_);
}

// Runs outside the component's paint. The caret's line is recoloured first, because that may
// scroll. Then the marks follow the caret line, the caret shape follows insert or overwrite mode,
// and the gutter texts are redrawn for the lines now on screen.
void TEditor::AfterUpdate() {
    UpdateQueued_ = false;
    ShowAroundCaret();
    RefreshLineColours();
    UpdateCaretShape();
    if (TextNumbers_) RefreshGutterNumbers();
    emit StatusChange(this);
}

// On a read failure it returns false with the document unchanged. The message comes from
// ReadTextFile. On success it records the file's encoding, BOM, NUL presence and stamp before
// replacing the text.
bool TEditor::LoadFromFile(const QString& path, QString* error) {
    TTextFile file;
    if (!ReadTextFile(path, file, error)) return false;
    Encoding = file.Encoding;
    HasBom = file.HasBom;
    Binary = file.HasNul;
    // True when the longest line, counted in UTF-8 bytes, is longer than MaxEditableLineBytes.
    LongLine = vantrix::text::LongestLineBytes(
                   std::string_view(file.Utf8.constData(), std::size_t(file.Utf8.size()))) >
               vantrix::text::MaxEditableLineBytes;
    DiskStamp = file.Stamp;
    AskedStamp = {};
    SetLoadedUtf8(file.Utf8);
    return true;
}

void TEditor::SetLoadedText(const QString& text) {
    SetLoadedUtf8(text.toUtf8());
}

// The line-ending mode is chosen from the first CR, LF and CRLF found. "a\r\nb" gives crlf=1,
// cr=1, lf=2: Windows. "a\rb\n" gives cr=1 before lf=3: Mac. "a\nb\r\n" gives cr=3, lf=1: the
// first line break is a bare LF, so Unix.
void TEditor::SetLoadedUtf8(const QByteArray& utf8) {
    const auto crlf = utf8.indexOf("\r\n");
    const auto lf = utf8.indexOf('\n');
    const auto cr = utf8.indexOf('\r');
    if (crlf >= 0 && crlf == cr && (lf < 0 || crlf + 1 == lf))
        setEolMode(EolWindows);
    else if (cr >= 0 && (lf < 0 || cr < lf))
        setEolMode(EolMac);
    else
        setEolMode(EolUnix);
    // By length, not as a C string: a NUL byte is text like any other.
    const bool readOnly = isReadOnly();
    // The component refuses to change a read-only document, so the flag is lifted for the
    // replacement and restored afterwards.
    setReadOnly(false);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    // The caret to the start without scrolling to it: measuring a very long line before it
    // is coloured (and mostly hidden) would take seconds.
    SendScintilla(SCI_SETEMPTYSELECTION, 0L);
    setReadOnly(readOnly);
    // The marks sat on the old text; the new text gets them where the caret now is.
    ApplyLineHighlight();
}

// Reads the document buffer in place by pointer and length, so NUL bytes are kept; a null pointer
// gives an empty array.
QByteArray TEditor::Utf8Text() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return text ? QByteArray(text, qsizetype(length)) : QByteArray();
}

// The same lines as Utf8Lines, each decoded from UTF-8.
QStringList TEditor::Lines() const {
    QStringList lines;
    for (const std::string& line : Utf8Lines())
        lines << QString::fromUtf8(line.data(), qsizetype(line.size()));
    return lines;
}

// Splits the whole document text with SplitSourceLines.
std::vector<std::string> TEditor::Utf8Lines() const {
    const QByteArray text = Utf8Text();
    std::vector<std::string> lines = vantrix::text::SplitSourceLines(
        std::string_view(text.constData(), std::size_t(text.size())));
    // An empty page is one empty line, as the editor shows it.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

int TEditor::CaretLine() const {
    // By position, not by counting the characters before the caret (slow on a long line).
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS)));
}

// Example: after one tab with tab width 8 the column is 8; with the caret 3 virtual spaces past
// that line's end it is 11.
int TEditor::CaretColumn() const {
    // Columns as the user counts them: tabs expand to the tab width, virtual space counts.
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    return int(SendScintilla(SCI_GETCOLUMN, pos) +
               SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L));
}

// ---- special line colours

void TEditor::PaintLineColours() {
    // Markers and indicators travel with the text they sit on (a text replaced whole carries
    // them to its last line): every mark is taken away before the two lines are painted.
    markerDeleteAll(ErrorMarker_);
    // The markers are cleared together with the indicators below, so each call rebuilds both
    // lines' marks from ErrorLine_ and HighlightedLine_ alone.
    markerDeleteAll(HighlightMarker_);
    // Only marks are placed here; their colours are set with the settings (SetOptions).
    const long length = SendScintilla(SCI_GETLENGTH);
    // Both text indicators are cleared over the whole document, since their ranges moved with
    // edited text.
    for (const int indicator : {ErrorTextIndicator_, TextIndicator_}) {
        SendScintilla(SCI_SETINDICATORCURRENT, long(indicator));
        SendScintilla(SCI_INDICATORCLEARRANGE, 0L, length);
    }
    // Covers the line's text from its start up to, but not including, its line ending.
    const auto fill = [this](int line, int indicator) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, long(line));
        SendScintilla(SCI_SETINDICATORCURRENT, long(indicator));
        SendScintilla(SCI_INDICATORFILLRANGE, start,
                      SendScintilla(SCI_GETLINEENDPOSITION, long(line)) - start);
    };
    // -1 means no error line; a number beyond the last line, such as one kept after the text
    // shrank, is skipped.
    if (ErrorLine_ >= 0 && ErrorLine_ < lines()) {
        markerAdd(ErrorLine_, ErrorMarker_);
        fill(ErrorLine_, ErrorTextIndicator_);
    }
    // On the error line the error marks win, and the highlight is not added there. The highlight's
    // text colour is applied only when HLDefForeground is off; otherwise the styles' own colours
    // stay.
    if (HighlightedLine_ >= 0 && HighlightedLine_ < lines() && HighlightedLine_ != ErrorLine_) {
        markerAdd(HighlightedLine_, HighlightMarker_);
        if (!Options_.HLDefForeground) fill(HighlightedLine_, TextIndicator_);
    }
}

// Any negative line removes the error marks. RefreshLineColours also drops the error line as soon
// as the caret is on another line.
void TEditor::SetErrorLine(int line) {
    ErrorLine_ = line;
    PaintLineColours();
}

// With highlighting off, HighlightedLine_ becomes -1, so the repaint removes the caret line's
// mark.
void TEditor::ApplyLineHighlight() {
    HighlightedLine_ = Options_.HighLightedLine ? CaretLine() : -1;
    PaintLineColours();
}

void TEditor::RefreshLineColours() {
    const int caret = CaretLine();
    bool changed = false;
    if (Options_.HighLightedLine && HighlightedLine_ != caret) {
        HighlightedLine_ = caret;
        changed = true;
    }
    if (ErrorLine_ >= 0 && ErrorLine_ != caret) {
        ErrorLine_ = -1;
        changed = true;
    }
    if (changed) PaintLineColours();
}

// ---- caret shapes

QRect TEditor::CaretRect() const {
    // Nothing to draw when the component draws its own caret, during the blink's off phase, or
    // without focus.
    if (!OwnCaret_ || !CaretOn_ || !hasFocus()) return {};
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long virtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    // The width of a space in the default style measures virtual space and the caret's width at a
    // line end.
    const int space = int(SendScintilla(SCI_TEXTWIDTH, long(STYLE_DEFAULT), " "));
    // Past the line end the caret sits in virtual space: 3 virtual spaces with a 7-pixel space add
    // 21 pixels.
    int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0L, pos)) + int(virtualSpace) * space;
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0L, pos));
    const int height = int(SendScintilla(SCI_TEXTHEIGHT, line));
    int width = space;
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    // Over a real character the caret is as wide as that character, but at least 2 pixels.
    if (virtualSpace == 0 && pos < lineEnd) {
        const long next = SendScintilla(SCI_POSITIONAFTER, pos);
        width = std::max(2, int(SendScintilla(SCI_POINTXFROMPOSITION, 0L, next)) - x);
    }
    // The vertical line is 2 pixels wide. The horizontal line is the bottom 2 pixels. The half
    // block is the lower half, rounded up: a height of 15 starts at y+7 and is 8 tall. A block
    // covers the whole cell.
    switch (overwriteMode() ? Options_.CaretOverwriteType : Options_.CaretInsertType) {
    case ctVerticalLine: return {x, y, 2, height};
    case ctHorizontalLine: return {x, y + height - 2, width, 2};
    case ctHalfBlock: return {x, y + height / 2, width, height - height / 2};
    case ctBlock: break;
    }
    return {x, y, width, height};
}

void TEditor::ShowAroundCaret() {
    // Only the TSyn8085Lexer highlighter takes part. When it reports that the caret position needs
    // recolouring, the caret's whole line is styled and the view is scrolled to the caret.
    auto* colouring = qobject_cast<TSyn8085Lexer*>(lexer());
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    if (!colouring || !colouring->NeedsRecolour(caret)) return;
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    colouring->styleText(int(start), int(start + SendScintilla(SCI_LINELENGTH, line)));
    SendScintilla(SCI_SCROLLCARET);
}

// Block carets, and the line caret that matches the mode (vertical in insert, horizontal in
// overwrite), are left to the component. Any other shape hides the component's caret and is drawn
// by the overlay. Example: a horizontal line in insert mode is drawn by the overlay.
void TEditor::UpdateCaretShape() {
    const TCaretType type =
        overwriteMode() ? Options_.CaretOverwriteType : Options_.CaretInsertType;
    // The component draws a vertical line in insert mode and a block in both; in overwrite
    // mode its line caret lies flat, which is the horizontal line.
    long style = CARETSTYLE_INVISIBLE;
    if (type == ctBlock)
        style = CARETSTYLE_BLOCK;
    else if (type == (overwriteMode() ? ctHorizontalLine : ctVerticalLine))
        style = CARETSTYLE_LINE;
    // Style and width are sent only when they differ from what the component already has.
    if (SendScintilla(SCI_GETCARETSTYLE) != style) SendScintilla(SCI_SETCARETSTYLE, style);
    if (SendScintilla(SCI_GETCARETWIDTH) != 2) SendScintilla(SCI_SETCARETWIDTH, 2L);
    // OwnCaret_ decides whether CaretRect returns anything; the overlay is repainted when that
    // changes.
    const bool own = style == CARETSTYLE_INVISIBLE;
    if (own != OwnCaret_) {
        OwnCaret_ = own;
        CaretOverlay_->update();
    }
    if (OwnCaret_) {
        // The overlay blinks at the component's caret period, and only while focused; a period of
        // 0 leaves it steady.
        const int period = int(SendScintilla(SCI_GETCARETPERIOD));
        if (hasFocus() && period > 0 && !CaretBlink_->isActive()) CaretBlink_->start(period);
        // The component returns its caret colour as 0xBBGGRR, with red in the lowest byte:
        // 0x0000FF gives red 255.
        const long fore = SendScintilla(SCI_GETCARETFORE);
        static_cast<TCaretOverlay*>(CaretOverlay_)->Colour =
            QColor(int(fore & 0xFF), int((fore >> 8) & 0xFF), int((fore >> 16) & 0xFF));
        // The caret is shown at once after each update, and the blink restarts from the visible
        // phase.
        CaretOn_ = true;
        CaretOverlay_->update();
    } else {
        // The component draws and blinks its own caret, so the timer is not needed.
        CaretBlink_->stop();
    }
}

// Only the lexer's first 32 styles are checked. A style takes part when the lexer describes it,
// its font is struck out and the style is visible. Without a lexer, style 0 uses the editor font.
// For each line on screen, runs of one struck style are collected and a line is drawn through each
// run.
void TEditor::PaintStrikes(QPainter& painter) {
    // The component has no struck-out font: the line through the text is drawn here, in the
    // style's own text colour, on the part of each line that is on screen.
    constexpr int Styles = 32;
    std::array<bool, Styles> strike{};
    std::array<QFont, Styles> fonts;
    std::array<QColor, Styles> colours;
    bool any = false;
    if (QsciLexer* styles = lexer()) {
        for (int s = 0; s < Styles; ++s) {
            if (styles->description(s).isEmpty()) continue;
            fonts[s] = styles->font(s);
            colours[s] = styles->color(s);
            strike[s] = fonts[s].strikeOut() && SendScintilla(SCI_STYLEGETVISIBLE, long(s)) != 0;
            any = any || strike[s];
        }
    } else {
        fonts[0] = EditorFont(Options_);
        colours[0] = color();
        strike[0] = any = fonts[0].strikeOut();
    }
    if (!any) return;
    const int first = int(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    // One more line than fully fits, so the partly shown bottom line is included.
    const int count = int(SendScintilla(SCI_LINESONSCREEN)) + 1;
    const int right = viewport()->width();
    for (int visible = first; visible < first + count; ++visible) {
        const long line = SendScintilla(SCI_DOCLINEFROMVISIBLE, long(visible));
        // Past the last document line there is nothing to strike.
        if (line >= lines()) break;
        const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
        const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0L, start));
        // The positions at the viewport's left and right edges limit the walk to the visible part
        // of the line, clamped to the line's text.
        const long from = std::clamp(SendScintilla(SCI_POSITIONFROMPOINT, 0L, long(y)), start, end);
        // The +1 includes the character under the right edge, which is only partly shown.
        const long to =
            std::clamp(SendScintilla(SCI_POSITIONFROMPOINT, long(right), long(y)) + 1, from, end);
        long runStart = -1;
        int runStyle = 0;
        for (long pos = from; pos <= to; ++pos) {
            // At pos == to the style is -1, which closes any run still open at the end.
            const int style = pos < to ? int(SendScintilla(SCI_GETSTYLEAT, pos)) : -1;
            const bool struck = style >= 0 && style < Styles && strike[style];
            // A run ends at a character that is not struck or that has another style, and is drawn
            // from its start to just before that character.
            if (runStart >= 0 && (!struck || style != runStyle)) {
                const QFontMetrics metrics(fonts[runStyle]);
                // Baseline = line top + extra ascent + font ascent; the strike sits strikeOutPos
                // above it.
                const int baseline = y + extraAscent() + metrics.ascent();
                const int at = baseline - metrics.strikeOutPos();
                const int x1 = int(SendScintilla(SCI_POINTXFROMPOSITION, 0L, runStart));
                const int x2 = int(SendScintilla(SCI_POINTXFROMPOSITION, 0L, pos));
                painter.setPen(QPen(colours[runStyle], std::max(1, metrics.lineWidth())));
                painter.drawLine(x1, at, x2 - 1, at);
                runStart = -1;
            }
            if (struck && runStart < 0) {
                runStart = pos;
                runStyle = style;
            }
        }
    }
}

// Keeps the overlay covering the viewport after each resize; the event is still passed on.
bool TEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::Resize)
        CaretOverlay_->setGeometry(viewport()->rect());
    return QsciScintilla::eventFilter(watched, event);
}

// ---- undo depth

bool TEditor::CanUndo() const {
    // Both the counted depth and the component must allow undo. Once MaxUndo steps are counted,
    // older changes stay in the component but cannot be undone from here.
    return UndoDepth_ > 0 && isUndoAvailable();
}

// The component's history and the count are emptied together so they stay in step.
void TEditor::ClearUndo() {
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    UndoDepth_ = 0;
}

// Calls made from menus honour the same depth limit as the Undo key.
void TEditor::undo() {
    if (CanUndo()) QsciScintilla::undo();
}

// Only insertions and deletions count. A finished undo lowers the depth by one, not below 0. A
// finished redo or a new user action raises it, up to MaxUndo. Example: MaxUndo 2 and three typed
// actions give depth 2; two undos bring it to 0, and a third is refused by CanUndo.
void TEditor::Modified(int type) {
    if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))) return;
    if (type & SC_PERFORMED_UNDO) {
        if (type & SC_LASTSTEPINUNDOREDO) UndoDepth_ = std::max(0, UndoDepth_ - 1);
    } else if (type & SC_PERFORMED_REDO) {
        if (type & SC_LASTSTEPINUNDOREDO) UndoDepth_ = std::min(Options_.MaxUndo, UndoDepth_ + 1);
    } else if (type & SC_STARTACTION) {
        UndoDepth_ = std::min(Options_.MaxUndo, UndoDepth_ + 1);
    }
}

// ---- keys

int TEditor::LineColumnCount(int line) const {
    // The column of the line's end, with tabs expanded: the line's shown width.
    return int(SendScintilla(SCI_GETCOLUMN, SendScintilla(SCI_GETLINEENDPOSITION, long(line))));
}

// Looks at up to 100 lines above. Example: above is "mov a, b" and the caret is at column 3: 'a'
// at column 4 follows a blank, so one space is inserted. A word at a line's very start never
// counts, since previousBlank begins false. It returns false, and a plain tab follows, when no
// target is found.
bool TEditor::SmartTab() {
    // To the next start of a word on the nearest line above that reaches past the caret.
    const int line = CaretLine();
    const int column = CaretColumn();
    int target = -1;
    for (int above = line - 1; above >= 0 && above >= line - 100 && target < 0; --above) {
        if (LineColumnCount(above) <= column) continue;
        const long start = SendScintilla(SCI_POSITIONFROMLINE, long(above));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, long(above));
        bool previousBlank = false;
        for (long pos = start; pos < end; pos = SendScintilla(SCI_POSITIONAFTER, pos)) {
            const char c = char(SendScintilla(SCI_GETCHARAT, pos));
            const bool blank = c == ' ' || c == '\t';
            const int at = int(SendScintilla(SCI_GETCOLUMN, pos));
            if (!blank && previousBlank && at > column) {
                target = at;
                break;
            }
            previousBlank = blank;
        }
        break; // only the nearest line that reaches past the caret
    }
    if (target < 0) return false;
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long virtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L);
    // CaretColumn already counts virtual space, but the spaces are inserted at the real position,
    // so the virtual part is filled in as well.
    const QByteArray blanks(int(virtualSpace) + target - column, ' ');
    // One undo step removes the whole inserted run of spaces.
    beginUndoAction();
    SendScintilla(SCI_INSERTTEXT, pos, blanks.constData());
    SendScintilla(SCI_GOTOPOS, pos + long(blanks.size()));
    endUndoAction();
    return true;
}

// Acts only with no selection, no virtual space, only blanks before the caret and a column above
// 0; otherwise it returns false and a plain backspace follows.
bool TEditor::SmartBackspace() {
    // In the leading blanks: back to the indent of the nearest line above that is indented less.
    if (hasSelectedText()) return false;
    const int line = CaretLine();
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    if (SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L) > 0) return false;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, long(line));
    for (long p = start; p < pos; ++p) {
        const char c = char(SendScintilla(SCI_GETCHARAT, p));
        if (c != ' ' && c != '\t') return false;
    }
    const int column = CaretColumn();
    if (column == 0) return false;
    int target = -1;
    // The target is the indent of the nearest non-blank line above with an indent below the
    // caret's column, or 0 if there is none.
    for (int above = line - 1; above >= 0 && target < 0; --above) {
        const long indentEnd = SendScintilla(SCI_GETLINEINDENTPOSITION, long(above));
        // Lines of blanks alone are skipped, since they set no indent.
        if (indentEnd == SendScintilla(SCI_GETLINEENDPOSITION, long(above))) continue; // blank
        const int indent = int(SendScintilla(SCI_GETLINEINDENTATION, long(above)));
        if (indent < column) target = indent;
    }
    if (target < 0) target = 0;
    // Steps back one character at a time until the column is at or below the target. A tab can
    // overshoot: with tab width 8, "\t\t" at column 16 and a target of 4, both tabs go and 4
    // spaces are put back.
    long from = pos;
    while (from > start && SendScintilla(SCI_GETCOLUMN, from) > target)
        from = SendScintilla(SCI_POSITIONBEFORE, from);
    const int reached = int(SendScintilla(SCI_GETCOLUMN, from));
    beginUndoAction();
    SendScintilla(SCI_DELETERANGE, from, pos - from);
    if (reached < target) {
        const QByteArray blanks(target - reached, ' ');
        SendScintilla(SCI_INSERTTEXT, from, blanks.constData());
        from += long(blanks.size());
    }
    SendScintilla(SCI_GOTOPOS, from);
    endUndoAction();
    return true;
}

// Scrolls half a screen, at least one line, and moves the caret by the same count so it keeps its
// place on screen; Shift extends the selection. Example: 41 lines on screen gives 20.
void TEditor::HalfPage(bool down, bool extend) {
    const int lines = std::max(1, int(SendScintilla(SCI_LINESONSCREEN)) / 2);
    SendScintilla(SCI_LINESCROLL, 0L, long(down ? lines : -lines));
    const int command = down ? (extend ? SCI_LINEDOWNEXTEND : SCI_LINEDOWN)
                             : (extend ? SCI_LINEUPEXTEND : SCI_LINEUP);
    for (int i = 0; i < lines; ++i)
        SendScintilla(command);
}

void TEditor::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored so keypad keys match the same checks as the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Without WantTabs, Tab and Backtab move focus to the next or previous widget unless Ctrl is
    // held.
    if (!WantTabs && (key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        !(modifiers & Qt::ControlModifier)) {
        QWidget::focusNextPrevChild(key == Qt::Key_Tab);
        return;
    }
    // The component's own Undo key is swallowed when CanUndo refuses, so the depth limit holds for
    // the key too.
    if (QsciCommand* command = standardCommands()->boundTo(event->keyCombination().toCombined());
        command && command->command() == QsciCommand::Undo && !CanUndo()) {
        event->accept();
        return;
    }
    // Only plain or Shift-held PageUp and PageDown are taken over.
    if (Options_.HalfPageScroll && (key == Qt::Key_PageDown || key == Qt::Key_PageUp) &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        HalfPage(key == Qt::Key_PageDown, modifiers == Qt::ShiftModifier);
        return;
    }
    // Tab handling applies only when the text is editable and no modifier is held.
    if (!isReadOnly() && key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        const bool block = hasSelectedText();
        // With tab indent, a selection on one line indents that line. A selection over several
        // lines goes on to the component.
        if (block && Options_.TabIndent) {
            int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
            getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
            if (lineFrom == lineTo) {
                indent(lineFrom);
                return;
            }
        } else if (block) {
            // Without tab indent a selected block is replaced by the tab.
            int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
            getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
            if (lineFrom != lineTo) {
                // With TabsToSpaces, spaces fill up to the next tab stop from the selection's
                // start: tab width 4 and index 6 give 2 spaces.
                replaceSelectedText(Options_.TabsToSpaces
                                        ? QString(Options_.TabWidth - indexFrom % Options_.TabWidth,
                                                  QLatin1Char(' '))
                                        : QStringLiteral("\t"));
                return;
            }
        } else if (Options_.SmartTabs && SmartTab()) {
            return;
        }
    }
    // Backtab over a selection does nothing when tab indent is off.
    if (!isReadOnly() && key == Qt::Key_Backtab && hasSelectedText() && !Options_.TabIndent) return;
    if (!isReadOnly() && key == Qt::Key_Backspace && modifiers == Qt::NoModifier &&
        Options_.SmartTabs && SmartBackspace())
        return;

    // Ctrl- or Alt-held Return is not treated as a new line.
    const bool newLine = (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                         !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && !isReadOnly();
    QString indentText;
    // Copies only the blanks before the caret: on "    mov" with the caret at index 2 the new line
    // gets two spaces.
    if (newLine && Options_.AutoIndent) {
        int line = 0, index = 0;
        getCursorPosition(&line, &index);
        const QString current = text(line);
        int n = 0;
        while (n < current.size() && n < index && (current[n] == ' ' || current[n] == '\t'))
            ++n;
        indentText = current.left(n);
    }
    // With nothing to copy, the component handles the key by itself.
    if (indentText.isEmpty()) {
        QsciScintilla::keyPressEvent(event);
        return;
    }
    beginUndoAction(); // one undo takes back the new line and its indent
    // The component breaks the line first; the copied indent then goes at column 0 of the new
    // caret line, and the caret goes after it.
    QsciScintilla::keyPressEvent(event);
    const int line = CaretLine();
    insertAt(indentText, line, 0);
    setCursorPosition(line, int(indentText.size()));
    endUndoAction();
}

// Returning false keeps Tab inside the editor when WantTabs is set.
bool TEditor::focusNextPrevChild(bool next) {
    return WantTabs ? false : QsciScintilla::focusNextPrevChild(next);
}

// The selection is shown again, and the caret shape is refreshed, which restarts the overlay's
// blink.
void TEditor::focusInEvent(QFocusEvent* event) {
    SendScintilla(SCI_HIDESELECTION, 0L);
    QsciScintilla::focusInEvent(event);
    UpdateCaretShape();
}

// Without focus CaretRect is empty, so the repaint removes the overlay's caret; the selection is
// hidden only when the settings ask for it.
void TEditor::focusOutEvent(QFocusEvent* event) {
    if (Options_.HideSelection) SendScintilla(SCI_HIDESELECTION, 1L);
    QsciScintilla::focusOutEvent(event);
    CaretBlink_->stop();
    CaretOverlay_->update();
}

void TEditor::mousePressEvent(QMouseEvent* event) {
    // Without drag-and-drop editing a press inside the selection only places the caret.
    if (!Options_.DragDropEditing && event->button() == Qt::LeftButton &&
        event->modifiers() == Qt::NoModifier && hasSelectedText()) {
        const QPoint at = event->position().toPoint();
        // The close variant gives -1 for a point away from the text, which never falls inside the
        // selection.
        const long pos = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, long(at.x()), long(at.y()));
        const long from = SendScintilla(SCI_GETSELECTIONSTART);
        const long to = SendScintilla(SCI_GETSELECTIONEND);
        if (pos >= from && pos < to) SendScintilla(SCI_SETEMPTYSELECTION, pos);
    }
    QsciScintilla::mousePressEvent(event);
}

// Dropped files are taken as a copy: the file manager must never delete the originals.
bool TEditor::TakeFileDrag(QDropEvent* event) {
    // Returns false only for drags without URLs, which the component handles as text. Drags with
    // URLs are always taken here, and are accepted or refused by the DragDropFiles setting.
    if (!event->mimeData()->hasUrls()) return false;
    if (Options_.DragDropFiles && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    return true;
}

// File drags are decided by TakeFileDrag; other drags go to the component.
void TEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!TakeFileDrag(event)) QsciScintilla::dragEnterEvent(event);
}

// The same check runs on every move, so the drop action stays a copy.
void TEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!TakeFileDrag(event)) QsciScintilla::dragMoveEvent(event);
}

// A refused file drop ends here. An accepted one emits only the local paths, and nothing when
// there are none.
void TEditor::dropEvent(QDropEvent* event) {
    if (!TakeFileDrag(event)) {
        QsciScintilla::dropEvent(event);
        return;
    }
    if (!event->isAccepted()) return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (!paths.isEmpty()) emit FilesDropped(paths);
}

// Only single-chord shortcuts are matched. Any standard command whose primary or alternate key
// equals one loses that key (set to 0), so the component no longer handles it.
void RemoveKeyBindings(TEditor& editor, const QList<QKeySequence>& shortcuts) {
    QSet<int> keys;
    for (const QKeySequence& sequence : shortcuts)
        if (sequence.count() == 1) keys.insert(sequence[0].toCombined());
    for (QsciCommand* command : editor.standardCommands()->commands()) {
        if (keys.contains(command->key())) command->setKey(0);
        if (keys.contains(command->alternateKey())) command->setAlternateKey(0);
    }
}

// ---- settings

QFont EditorFont(const TEditorSettings& settings) {
    // The editor font comes from the settings, asked for as a fixed-pitch typewriter face.
    QFont font = ui::SettingsFont(QString::fromStdString(settings.FontName), settings.FontSize,
                                  settings.FontStyle);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// Margin 0 holds the line numbers and margin 1 is hidden. With numbers shown, the width fits the
// digit count plus both offsets. Auto size raises the digits to the line count's length: 1234
// lines give at least 4 digits, measured as "0000".
void TEditor::ApplyGutter() {
    const TEditorSettings& s = Options_;
    const QFont gutterFont =
        s.GutterUseInternalFont ? QFont(QStringLiteral("Courier New"), 8) : EditorFont(s);
    setMarginsFont(gutterFont);
    setMarginsBackgroundColor(ui::ToQColor(s.GutterColor));
    // Zero start and leading zeros need numbers of the page's own; plain numbers are the
    // component's.
    const bool textNumbers = s.GutterShowLineNumbers && (s.GutterZeroStart || s.GutterLeadingZero);
    // Switching between the component's numbers and text numbers drops the cache. Leaving text
    // mode also clears the margin texts.
    if (textNumbers != TextNumbers_) {
        TextNumbers_ = textNumbers;
        NumberTexts_.clear();
        if (!textNumbers) clearMarginText();
    }
    // (Switching the component's numbers off makes the margin a symbol margin.)
    if (textNumbers)
        setMarginType(0, QsciScintilla::TextMarginRightJustified);
    else
        setMarginLineNumbers(0, s.GutterShowLineNumbers);
    if (!s.GutterVisible) {
        setMarginWidth(0, 0);
    } else if (s.GutterShowLineNumbers) {
        int digits = GutterDigits(s);
        if (s.GutterAutoSize)
            digits = std::max(digits, int(QString::number(std::max(1, lines())).size()));
        const int width = QFontMetrics(gutterFont).horizontalAdvance(QString(digits, '0'));
        setMarginWidth(0, width + s.GutterLeftOffset + s.GutterRightOffset);
    } else {
        setMarginWidth(0, s.GutterWidth);
    }
    setMarginWidth(1, 0);
    if (TextNumbers_) RefreshGutterNumbers();
}

// Each line's text is cached and set only when it changes. Example: with 5 digits and leading
// zeros, line index 41 shows "00041" with zero start and "00042" without.
void TEditor::RefreshGutterNumbers() {
    // Only the lines on screen: the others get their text when they come into view.
    const int first = int(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const int count = int(SendScintilla(SCI_LINESONSCREEN)) + 1;
    int digits = GutterDigits(Options_);
    if (Options_.GutterAutoSize)
        digits = std::max(digits, int(QString::number(std::max(1, lines())).size()));
    for (int visible = first; visible < first + count; ++visible) {
        const int line = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, long(visible)));
        if (line >= lines()) break;
        const int number = Options_.GutterZeroStart ? line : line + 1;
        QString text = QString::number(number);
        if (Options_.GutterLeadingZero) text = text.rightJustified(digits, QLatin1Char('0'));
        auto known = NumberTexts_.constFind(line);
        if (known != NumberTexts_.constEnd() && *known == text) continue;
        NumberTexts_.insert(line, text);
        setMarginText(line, text, STYLE_LINENUMBER);
    }
}

// Options_ is stored first, because UpdateCaretShape, ApplyGutter and ApplyLineHighlight read it.
void TEditor::SetOptions(const TEditorSettings& settings) {
    Options_ = settings;
    // The component's own auto indent rewrites the indent as tabs; ours copies it as written.
    setAutoIndent(false);
    // Rectangular selections may always enter virtual space; the caret itself may move past the
    // line end only with ScrollPastEol.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, settings.ScrollPastEol
                                                  ? SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE
                                                  : SCVS_RECTANGULARSELECTION);
    // With focus, the selection stays visible; focusOutEvent applies the setting when focus
    // leaves.
    if (!hasFocus()) SendScintilla(SCI_HIDESELECTION, long(settings.HideSelection));
    // A lower MaxUndo shortens the depth already counted.
    UndoDepth_ = std::min(UndoDepth_, settings.MaxUndo);
    // Extra spacing is split between ascent and descent, with the odd pixel below: 5 gives 2 above
    // and 3 below.
    setExtraAscent(settings.ExtraLineSpacing / 2);
    setExtraDescent(settings.ExtraLineSpacing - settings.ExtraLineSpacing / 2);
    setSelectionForegroundColor(ui::ToQColor(settings.SelectionTextColor));
    setSelectionBackgroundColor(ui::ToQColor(settings.SelectionBackColor));
    UpdateCaretShape();
    SendScintilla(SCI_SETHSCROLLBAR,
                  long(settings.ScrollBars == sbHorizontal || settings.ScrollBars == sbBoth));
    SendScintilla(SCI_SETVSCROLLBAR,
                  long(settings.ScrollBars == sbVertical || settings.ScrollBars == sbBoth));
    // The edge line is drawn at column RightMarginWidth; 0 turns it off.
    setEdgeMode(settings.RightMarginWidth > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    setEdgeColumn(settings.RightMarginWidth);
    setEdgeColor(ui::ToQColor(settings.RightMarginColor));
    // The component's own unindent on backspace and indent on tab stay off; keyPressEvent and
    // SmartBackspace handle those keys.
    setBackspaceUnindents(false);
    setTabIndents(false);
    setIndentationsUseTabs(!settings.TabsToSpaces);
    setTabWidth(settings.TabWidth);
    setIndentationWidth(settings.TabWidth);
    WantTabs = settings.WantTabs;

    // The page's font never depends on the highlighter: without one, every style takes the
    // default style's font (and colours) again.
    const QFont font = EditorFont(settings);
    setFont(font);
    if (auto* lexer = qobject_cast<TSyn8085Lexer*>(this->lexer()))
        lexer->SetBaseFont(font);
    else if (QsciLexer* other = this->lexer())
        other->setFont(font);
    else
        SendScintilla(SCI_STYLECLEARALL);
    ApplyGutter();
    // Colours of the caret line's marks; the error line's colours are fixed in the constructor.
    setMarkerBackgroundColor(ui::ToQColor(settings.HighLightedLineBackColor), HighlightMarker_);
    setIndicatorForegroundColor(ui::ToQColor(settings.HighLightedLineTextColor), TextIndicator_);
    if (auto* lexer = qobject_cast<TSyn8085Lexer*>(this->lexer())) lexer->HideHiddenStyle();
    // Repaints the marks, so a change to the highlight setting shows at once.
    ApplyLineHighlight();
}

// Applies the settings to one editor through SetOptions.
void CopyEditorOptionsTo(const TEditorSettings& settings, TEditor& editor) {
    editor.SetOptions(settings);
}

// Process-wide Qt font substitutions: each family name, including the gutter's internal Courier
// New, falls back to its Liberation counterpart when the family is missing.
void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

} // namespace vantrix::shell
