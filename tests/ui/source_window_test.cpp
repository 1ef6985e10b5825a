// The Source window beside the debug screen: the line of PC through steps, Undo and runs,
// breakpoints from its margin, the symbol tab, Show Source in the Project menu; and the
// labels in the code pane.

#include "app/debug_attach.h"
#include "app/source_attach.h"
#include "app/vantrix_app.h"
#include "debug_colors.h"
#include "debug_pictures.h"
#include "debugger_harness.h"
#include "shell/editor.h"
#include "shell/main_window.h"
#include "shell_test_support.h"
#include "source_window.h"

#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <Qsci/qsciscintilla.h>

#include <fstream>
#include <sstream>

using namespace vantrix;
using namespace vantrix::testing;

namespace {

std::string Fixture() {
    std::ifstream in(std::string(VANTRIX_FIXTURES) + "/source_view.asm");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture's lines (1-based) by what they hold.
constexpr int LineStart = 3, LineLxiHl = 4, LineMvi = 5, LineCallSum = 6, LineSum = 10,
              LineNext = 11, LineInx = 12, LineDcr = 13, LineJnz = 14, LineRet = 15, LineTable = 16,
              LineOrg2 = 19, LineDouble = 20;

// The harness with a Source window beside its debug screen.
struct TSourceHarness : TDebugHarness {
    debugui::TfrmSource* Source = nullptr;
    TSourceHarness() {
        Source = new debugui::TfrmSource(*Controller, &Window);
        QObject::connect(Controller, &debugui::TDebugController::ProgramLoaded, Source,
                         &debugui::TfrmSource::ProgramLoaded);
        QObject::connect(Controller, &debugui::TDebugController::StateShown, Source,
                         &debugui::TfrmSource::ShowState);
    }
    // The highlighted line, 1-based (0: none).
    int Highlighted() const { return Source->HighlightedLine() + 1; }
};

// Until the assembler keeps where its lines went, the map is empty.
// The arrow as the screen draws it at (x, y): its fully opaque pixels, rendered at the canvas's
// own scale, must all be on the canvas.
bool ArrowDrawnAt(const QImage& canvas, int x, int y) {
    const QImage& arrow = debugui::Pictures().ArrowDown;
    const qreal ratio = canvas.devicePixelRatio();
    const QSizeF logical = arrow.deviceIndependentSize();
    QImage drawn((logical * ratio).toSize(), QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        p.drawImage(0, 0, arrow);
    }
    const QPoint origin = (QPointF(x, y) * ratio).toPoint();
    int opaque = 0;
    for (int py = 0; py < drawn.height(); ++py)
        for (int px = 0; px < drawn.width(); ++px) {
            const QColor c = drawn.pixelColor(px, py);
            if (c.alpha() < 255) continue;
            ++opaque;
            if (canvas.pixelColor(origin.x() + px, origin.y() + py).rgb() != c.rgb()) return false;
        }
    return opaque > 0;
}

} // namespace

class SourceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { shell::InstallFontSubstitutions(); }
    void HighlightFollowsStepsUndoAndRuns();
    void MarginClickSetsAndClearsBreakpoints();
    void SymbolTabGoesToTheAddress();
    void ShowSourceInTheProjectMenu();
    void LabelsInTheCodePane();
};

void SourceWindowTest::HighlightFollowsStepsUndoAndRuns() {
    TSourceHarness h;
    h.Source->show();
    QVERIFY(h.Enter(Fixture()));
    QCOMPARE(h.Source->Source()->lines(), 23);
    QCOMPARE(h.Highlighted(), LineStart);
    QCOMPARE(h.Source->windowTitle(), QStringLiteral("Source - test.asm"));

    // Twelve steps: into the subroutine and twice round its loop.
    const int expected[12] = {LineLxiHl, LineMvi, LineCallSum, LineSum, LineNext, LineInx,
                              LineDcr,   LineJnz, LineNext,    LineInx, LineDcr,  LineJnz};
    for (int step = 0; step < 12; ++step) {
        h.Controller->DebugTraceIntoCmdExecute();
        QVERIFY2(h.Highlighted() == expected[step], qPrintable(QString::number(step)));
    }
    QCOMPARE(h.Source->Where()->text(), QStringLiteral("PC 2016   line 14"));

    h.Controller->DebugUndoCmdExecute();
    QCOMPARE(h.Highlighted(), LineDcr);

    // Run Here on the RET line, then a run to a breakpoint in the second region.
    h.Debugger().GotoAddress("2019H");
    h.Controller->DebugRunHereCmdExecute();
    QCOMPARE(h.Machine.Registers.PC, 0x2019);
    QCOMPARE(h.Highlighted(), LineRet);
    h.Source->MarginClick(LineDouble - 1);
    QCOMPARE(h.Machine.Breakpoints.size(), std::size_t(1));
    h.Controller->DebugRunCmdExecute();
    QCOMPARE(h.Machine.Registers.PC, 0x2100);
    QCOMPARE(h.Highlighted(), LineDouble);

    // PC outside the program (New Origin on a restart vector): nothing highlighted.
    h.Debugger().GotoAddress("38H");
    h.Debugger().NewOrigin();
    h.Source->ShowState();
    QCOMPARE(h.Source->HighlightedLine(), -1);
    QCOMPARE(h.Source->Where()->text(), QStringLiteral("PC 0038   placed by no line of this page"));
}

void SourceWindowTest::MarginClickSetsAndClearsBreakpoints() {
    TSourceHarness h;
    h.Source->show();
    QVERIFY(h.Enter(Fixture()));
    h.Source->MarginClick(LineCallSum - 1);
    QCOMPARE(h.Machine.Breakpoints.size(), std::size_t(1));
    QCOMPARE(h.Machine.Breakpoints[0].LineIndex, uint16_t(h.LineAt(0x2008)));
    QCOMPARE(h.Source->BreakpointMark(LineCallSum - 1), 1);
    QCOMPARE(h.CursorAddress(), 0x2008); // as F5 on the code pane's cursor line

    // Ctrl+F5 on the debug screen shows as a disabled mark.
    h.Controller->DebugBreakpointStateCmdExecute();
    QCOMPARE(h.Source->BreakpointMark(LineCallSum - 1), 2);
    h.Source->MarginClick(LineCallSum - 1);
    QVERIFY(h.Machine.Breakpoints.empty());
    QCOMPARE(h.Source->BreakpointMark(LineCallSum - 1), 0);

    // Lines that placed nothing: a comment, an Org.
    for (int line : {1, LineOrg2}) {
        h.Source->MarginClick(line - 1);
        QVERIFY(h.Machine.Breakpoints.empty());
        QCOMPARE(h.Source->Where()->text(),
                 QStringLiteral("Line %1 placed no bytes: no breakpoint there").arg(line));
    }
    // Data lines take one where the disassembly starts a line: the table reads as LXI BC.
    h.Source->MarginClick(LineTable - 1);
    QCOMPARE(h.Machine.Breakpoints.size(), std::size_t(1));

    // A line whose first byte the disassembly reads as part of the instruction before it.
    h.Controller->DebugTerminateCmdExecute();
    QVERIFY(h.Enter("        Db 01H\n"
                    "        NOP\n"
                    "        HLT\n"));
    h.Source->MarginClick(1);
    QVERIFY(h.Machine.Breakpoints.empty());
    QCOMPARE(h.Source->Where()->text(),
             QStringLiteral("No listing line starts at 2001: no breakpoint there"));
}

void SourceWindowTest::SymbolTabGoesToTheAddress() {
    TSourceHarness h;
    h.Source->show();
    QVERIFY(h.Enter(Fixture()));
    QTableWidget* symbols = h.Source->Symbols();
    QCOMPARE(symbols->rowCount(), 6);
    // By address; each row names a label and its address.
    const char* names[6] = {"start", "sum", "next", "table", "result", "double"};
    const char* addresses[6] = {"2000", "2012", "2013", "201A", "201E", "2100"};
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(symbols->item(row, 0)->text(), QString::fromLatin1(names[row]));
        QCOMPARE(symbols->item(row, 1)->text(), QString::fromLatin1(addresses[row]));
    }

    h.Source->SymbolClick(5); // double, in the code pane
    QCOMPARE(h.CursorAddress(), 0x2100);
    QCOMPARE(h.Debugger().View.CursorRow, 1u);

    h.Debugger().SwitchPane(pnMemory); // result, in the memory grid
    h.Source->SymbolClick(4);
    QCOMPARE(h.Debugger().View.DataTop, 0x201E);
}

void SourceWindowTest::ShowSourceInTheProjectMenu() {
    shell::TfrmVantrix window;
    app::AttachParts(window);
    debugui::TDebugController* debug = debugui::DebuggerOf(window);
    auto* source = window.findChild<debugui::TfrmSource*>();
    QVERIFY(source);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    shell::TEditor* page = window.OpenEditorPage(QString(), false);
    page->setText(QString::fromStdString(Fixture()));

    QAction* show = window.Actions()[QStringLiteral("ShowSource1")];
    QCOMPARE(show->text(), QStringLiteral("Show &Source"));
    QCOMPARE(show->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+U")));
    window.Actions().UpdateAll();
    QVERIFY(!show->isEnabled()); // debug mode only
    QMenu* project = nullptr;
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("&Project")) project = menu;
    QVERIFY(project);
    const QList<QAction*> items = project->actions();
    const qsizetype at = items.indexOf(show);
    QVERIFY(at > 0);
    QCOMPARE(items[at - 1], window.Actions()[QStringLiteral("DebugRunCmd")]);

    QTest::keyClick(&window, Qt::Key_F10, Qt::ControlModifier);
    QVERIFY(window.Machine.DebugModeActive);
    QTest::keyClick(&window, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(source->isVisible());
    QVERIFY(show->isChecked());
    QCOMPARE(source->HighlightedLine(), LineStart - 1);

    // Debug keys typed into the Source window reach the debugger; F5 there marks the line
    // of the caret.
    QTest::keyClick(source->Source(), Qt::Key_F7);
    QCOMPARE(window.Machine.Registers.PC, 0x2003);
    QCOMPARE(source->HighlightedLine(), LineLxiHl - 1);
    source->Source()->setCursorPosition(LineCallSum - 1, 0);
    QTest::keyClick(source->Source(), Qt::Key_F5);
    QCOMPARE(window.Machine.Breakpoints.size(), std::size_t(1));
    QTest::keyClick(source->Source(), Qt::Key_F9);
    QTRY_COMPARE(window.Machine.Registers.PC, 0x2008); // the run goes on between window events

    // Terminate closes it, as it closes the ports window.
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_F2, Qt::ControlModifier);
    QVERIFY(!window.Machine.DebugModeActive);
    QVERIFY(!source->isVisible());
    window.Actions().UpdateAll();
    QVERIFY(!show->isChecked());
    Q_UNUSED(debug);
}

void SourceWindowTest::LabelsInTheCodePane() {
    TDebugHarness h;
    QVERIFY(h.Enter("        JMP far_away_name\n"
                    "far_away_name: HLT\n"));
    h.Debugger().UpdateJumpArrows();
    h.Screen().RedrawDebugScreen();
    // Labels off (the default): the arrow of the taken JMP at x = 270 of the PC row.
    const int y = 32 + 16 * int(h.Debugger().View.CursorRow);
    QVERIFY(ArrowDrawnAt(h.Canvas(), 6 + 270, y));

    TDebuggerOptions options = h.Debugger().CurrentOptions();
    options.ShowLabels = true;
    h.Debugger().ApplyOptions(options);
    h.Screen().RedrawDebugScreen();
    // "2000  C30320     JMP far_away_name": the arrow moves right of the name's last column.
    const int width = QFontMetrics(debugui::PaneFont()).horizontalAdvance(QLatin1Char('0'));
    QVERIFY(!ArrowDrawnAt(h.Canvas(), 6 + 270, y));
    QVERIFY(ArrowDrawnAt(h.Canvas(), 6 + 50 + width * 34 + 2, y));
    // Row height, width and colours stay: the cursor bar still fills the whole row in navy.
    const qreal ratio = h.Canvas().devicePixelRatio();
    const QRect row((QPointF(6, y) * ratio).toPoint(), QSize(qRound(467 * ratio), 1));
    QVERIFY(CountColor(h.Canvas(), row, Navy) > 400 * ratio);
}

QTEST_MAIN(SourceWindowTest)
#include "source_window_test.moc"
