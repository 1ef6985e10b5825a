/*
 * Shows the debugger's assembled source in a read-only Scintilla page and the program's labels in
 * a sortable table, and keeps both in step with the machine. ProgramLoaded only marks the page
 * stale. ShowState runs while the window is visible in debug mode: it reloads the text, source map
 * and symbols when stale, then moves the PC pointer and line background, and redraws each
 * breakpoint dot from the listing. A click in the mark margin goes through the source map to an
 * address, checks that a listing line starts there and has the controller toggle the breakpoint. A
 * click on a symbol row sends its hex address to Goto Address.
 */
#include "source_window.h"

#include "core/assembler/numbers.h"
#include "debug_controller.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace vantrix::debugui {

namespace {

// Margins of the page: line numbers, then the marks (PC and breakpoints).
constexpr int NumberMargin = 0;
constexpr int MarkMargin = 1;
// Markers: the pointer and the background of PC's line, the two breakpoint dots.
constexpr int PointerMarker = 0;
constexpr int PcLineMarker = 1;
constexpr int EnabledMarker = 2;
constexpr int DisabledMarker = 3;
// Bits are marker numbers, so the mask is 1|4|8 = 13. PcLineMarker is left out because it is a
// Background marker that colours the text line itself, not the margin.
constexpr unsigned MarkMask =
    (1u << PointerMarker) | (1u << EnabledMarker) | (1u << DisabledMarker);

const QColor PcLineBack(255, 244, 160);
const QColor BreakpointRed(255, 0, 0);
const QColor BreakpointSilver(192, 192, 192);

QString FromUtf8(const std::string& text) {
    // The byte count is passed explicitly, so the string converts as UTF-8 by its size rather than
    // up to a terminator.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

TfrmSource::TfrmSource(TDebugController& controller, QWidget* mainWindow)
    : TDebugToolWindow(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                       TToolWindow::twSource),
      Controller_(controller) {
    setObjectName(QStringLiteral("TfrmSource"));
    setWindowTitle(QStringLiteral("Source"));
    resize(430, 420);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);
    Pages_ = new QTabWidget(this);
    Pages_->setObjectName(QStringLiteral("Pages"));
    column->addWidget(Pages_, 1);

    // Created without a parent: addTab below reparents it into the tab widget, which then owns it.
    Source_ = new QsciScintilla;
    Source_->setObjectName(QStringLiteral("edSource"));
    Source_->setReadOnly(true);
    Source_->setUtf8(true);
    Source_->setCaretLineVisible(false);
    Source_->setWrapMode(QsciScintilla::WrapNone);
    Source_->setMarginType(NumberMargin, QsciScintilla::NumberMargin);
    // The width is measured from the sample text, so four digits of the current font fit.
    // SetSourceFont measures it again for five digits.
    Source_->setMarginWidth(NumberMargin, QStringLiteral("0000"));
    Source_->setMarginType(MarkMargin, QsciScintilla::SymbolMargin);
    Source_->setMarginWidth(MarkMargin, 16);
    // Clicks on the mark margin then emit marginClicked, which the connection below turns into
    // MarginClick.
    Source_->setMarginSensitivity(MarkMargin, true);
    Source_->setMarginMarkerMask(MarkMargin, int(MarkMask));
    // Markers are drawn in the mark margin alone, never over the line numbers.
    Source_->setMarginMarkerMask(NumberMargin, 0);
    Source_->markerDefine(QsciScintilla::RightArrow, PointerMarker);
    Source_->setMarkerBackgroundColor(QColor(0, 0, 128), PointerMarker);
    Source_->setMarkerForegroundColor(QColor(0, 0, 128), PointerMarker);
    Source_->markerDefine(QsciScintilla::Background, PcLineMarker);
    Source_->setMarkerBackgroundColor(PcLineBack, PcLineMarker);
    Source_->markerDefine(QsciScintilla::Circle, EnabledMarker);
    Source_->setMarkerBackgroundColor(BreakpointRed, EnabledMarker);
    Source_->setMarkerForegroundColor(BreakpointRed.darker(150), EnabledMarker);
    Source_->markerDefine(QsciScintilla::Circle, DisabledMarker);
    Source_->setMarkerBackgroundColor(BreakpointSilver, DisabledMarker);
    // A disabled breakpoint is a silver circle with a red outline; an enabled one is red with a
    // darker red outline.
    Source_->setMarkerForegroundColor(BreakpointRed, DisabledMarker);
    Source_->setToolTip(QStringLiteral("Click the margin beside a line to set or clear its "
                                       "breakpoint"));
    connect(Source_, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                // Clicks on the number margin are ignored. The line is 0-based here.
                if (margin == MarkMargin) MarginClick(line);
            });
    Pages_->addTab(Source_, QStringLiteral("Source"));

    Symbols_ = new QTableWidget(0, 2);
    Symbols_->setObjectName(QStringLiteral("grdSymbols"));
    Symbols_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address")});
    Symbols_->verticalHeader()->hide();
    Symbols_->verticalHeader()->setDefaultSectionSize(Symbols_->fontMetrics().height() + 6);
    Symbols_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Symbols_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Symbols_->setSelectionMode(QAbstractItemView::SingleSelection);
    Symbols_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Symbols_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The table starts sorted on the Address column, ascending.
    Symbols_->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    Symbols_->setSortingEnabled(true);
    Symbols_->setToolTip(QStringLiteral("Click a label to go to its address"));
    connect(Symbols_, &QTableWidget::cellClicked, this, [this](int row, int) { SymbolClick(row); });
    // Both a click and an activation of a row (such as Enter) lead to SymbolClick.
    connect(Symbols_, &QTableWidget::cellActivated, this,
            [this](int row, int) { SymbolClick(row); });
    Pages_->addTab(Symbols_, QStringLiteral("Symbols"));

    Where_ = new QLabel(this);
    Where_->setObjectName(QStringLiteral("lblWhere"));
    column->addWidget(Where_);
}

void TfrmSource::SetLexer(QsciLexer* lexer) {
    Source_->setLexer(lexer);
}

void TfrmSource::SetSourceFont(const QFont& font) {
    if (QsciLexer* lexer = Source_->lexer()) lexer->setFont(font);
    Source_->setFont(font);
    Source_->setMarginsFont(font);
    // The new font can change digit widths, so the number margin is measured again.
    Source_->setMarginWidth(NumberMargin, QStringLiteral("00000"));
}

// ---- the program ---------------------------------------------------------------------

void TfrmSource::ProgramLoaded() {
    // Only marks the page. The reload waits for ShowState, which runs right away when the window
    // is visible and otherwise from Shown when it opens.
    Stale_ = true;
    if (isVisible()) ShowState();
}

void TfrmSource::LoadProgram() {
    const TDebugger& debugger = Controller_.Debugger();
    const TAssemblerState& assembler = debugger.Assembler;
    std::string text;
    for (std::size_t i = 0; i < assembler.SourceLines.size(); ++i) {
        // Lines are joined with a newline between them and none after the last, so page line N
        // (1-based) is SourceLines[N-1], matching the line numbers the map gives.
        if (i > 0) text += '\n';
        text += assembler.SourceLines[i];
    }
    Source_->setText(FromUtf8(text));
    Map_ = BuildSourceMap(assembler);
    const std::string& file = debugger.LastCompile.LastCompiledFile;
    // Keeps only the part after the last slash or backslash: "src/game.asm" gives "game.asm". With
    // neither, substr(0) keeps the whole name.
    FileName_ = FromUtf8(file.substr(
        file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1));
    setWindowTitle(FileName_.isEmpty() ? QStringLiteral("Source")
                                       : QStringLiteral("Source - ") + FileName_);
    FillSymbols();
    // The new text carries no markers, so the remembered highlight is cleared. Otherwise ShowState
    // could skip adding the pointer when PC maps to the same line number as before.
    Highlighted_ = -1;
    Stale_ = false;
}

void TfrmSource::FillSymbols() {
    const std::vector<TSymbol>& symbols = Controller_.Debugger().Symbols.Symbols();
    // Sorting is off while filling, because with it on a setItem can re-sort the table and move
    // rows under the loop's row index.
    Symbols_->setSortingEnabled(false);
    Symbols_->setRowCount(int(symbols.size()));
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        auto* name = new QTableWidgetItem(FromUtf8(symbols[i].Name));
        auto* address = new QTableWidgetItem(QString::fromStdString(HexWord(symbols[i].Address)));
        // Equal addresses stay in source order under the sort.
        address->setData(Qt::UserRole, int(i));
        Symbols_->setItem(int(i), 0, name);
        Symbols_->setItem(int(i), 1, address);
    }
    Symbols_->setSortingEnabled(true);
}

// ---- following the debugger ----------------------------------------------------------

void TfrmSource::ShowState() {
    const TDebugger& debugger = Controller_.Debugger();
    const TMachineState& m = debugger.Machine;
    // Does nothing while hidden, outside debug mode or while the debugger is busy. A pending
    // reload waits as well.
    if (!isVisible() || !m.DebugModeActive || m.DebuggerBusy != 0) return;
    if (Stale_) LoadProgram();

    const uint16_t pc = m.Registers.PC;
    const uint32_t line = Map_.LineAt(pc);
    const int shown = line >= 1 && int(line) <= Source_->lines() ? int(line) - 1 : -1;
    // The PC markers are only moved when the line changes, so repeated steps on one line don't
    // delete and re-add them.
    if (shown != Highlighted_) {
        Source_->markerDeleteAll(PointerMarker);
        Source_->markerDeleteAll(PcLineMarker);
        if (shown >= 0) {
            Source_->markerAdd(shown, PointerMarker);
            Source_->markerAdd(shown, PcLineMarker);
        }
        Highlighted_ = shown;
    }
    // Runs on every call, so the PC line scrolls back into view even if the user scrolled away.
    if (shown >= 0) Source_->ensureLineVisible(shown);

    // The breakpoint dots are rebuilt from scratch on each call, since breakpoints may have been
    // added, removed or toggled elsewhere since the last one.
    Source_->markerDeleteAll(EnabledMarker);
    Source_->markerDeleteAll(DisabledMarker);
    if (debugger.Listing.Allocated()) {
        for (const TBreakpoint& bp : m.Breakpoints) {
            if (bp.LineIndex > debugger.Listing.LastLine()) continue;
            const uint32_t at = Map_.LineAt(debugger.Listing.Line(bp.LineIndex).Address);
            // An address no page line placed (0), or a line beyond the text, gets no dot.
            if (at == 0 || int(at) > Source_->lines()) continue;
            Source_->markerAdd(int(at) - 1, bp.Enabled ? EnabledMarker : DisabledMarker);
        }
    }

    const QString where = QStringLiteral("PC ") + QString::fromStdString(HexWord(pc));
    ShowWhere(shown >= 0 ? where + QStringLiteral("   line %1").arg(shown + 1)
                         : where + QStringLiteral("   placed by no line of this page"));
}

void TfrmSource::ShowWhere(const QString& text) {
    Where_->setText(text);
}

int TfrmSource::BreakpointMark(int line) const {
    // When two breakpoints map to one source line, both markers can be present. Enabled wins:
    // marks 4|8 = 12 returns 1.
    const unsigned marks = Source_->markersAtLine(line);
    if (marks & (1u << EnabledMarker)) return 1;
    if (marks & (1u << DisabledMarker)) return 2;
    return 0;
}

// ---- clicks --------------------------------------------------------------------------

void TfrmSource::MarginClick(int line) {
    TDebugger& debugger = Controller_.Debugger();
    // Breakpoints can't be changed at the moment, so the click only beeps.
    if (!debugger.BreakpointActionsEnabled()) {
        QApplication::beep();
        return;
    }
    // The 0-based click becomes the map's 1-based line. An empty result means that line emitted no
    // bytes.
    const auto address = Map_.FirstAddressOf(uint32_t(line + 1));
    if (!address) {
        QApplication::beep();
        ShowWhere(QStringLiteral("Line %1 placed no bytes: no breakpoint there").arg(line + 1));
        return;
    }
    const std::string hex = HexWord(*address);
    if (!debugger.LineStartingAt(*address)) {
        // The disassembly reads the bytes before it as a longer instruction.
        QApplication::beep();
        ShowWhere(QStringLiteral("No listing line starts at %1: no breakpoint there")
                      .arg(QString::fromStdString(hex)));
        return;
    }
    // The debug screen shows the line as Goto Address puts it.
    const TPane pane = debugger.View.ActivePane;
    // Goto Address is aimed at the code pane by switching the active pane for this one call, and
    // the user's pane is restored before the toggle.
    debugger.View.ActivePane = pnCode;
    // HexWord's digits get an H suffix, the same form SymbolClick passes.
    debugger.GotoAddress(hex + "H");
    debugger.View.ActivePane = pane;
    // Toggled after the move, so the debug screen already shows the line whose breakpoint changes.
    Controller_.ToggleBreakpointAt(*address);
}

void TfrmSource::SymbolClick(int row) {
    TDebugger& debugger = Controller_.Debugger();
    QTableWidgetItem* item = Symbols_->item(row, 1);
    // A row without an address item, or a moment when the debug screen takes no input, ends the
    // click quietly.
    if (!item || !debugger.ScreenInputAllowed()) return;
    // Goto Address: the memory pane shows the address when it has the keyboard, else the
    // code pane.
    debugger.GotoAddress(item->text().toStdString() + "H");
    // The debug screen is redrawn so the new address shows. With no screen, nothing is drawn.
    if (TDebugScreen* screen = Controller_.Screen()) screen->RedrawDebugScreen();
}

// ---- the window ----------------------------------------------------------------------

void TfrmSource::Shown() {
    // Each showing refreshes the page, and that is where a stale program gets loaded for a window
    // that was hidden.
    ShowState();
}

} // namespace vantrix::debugui
