// The debug screen, its keys and clicks, the run pump and the ports window, driven through
// the controller over a bare window.

#include "common/widgets.h"
#include "debugger_harness.h"
#include "ports_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtMath>
#include <QtTest>

using namespace vantrix;
using namespace vantrix::testing;

namespace {

const char* const Steps = R"(
        MVI A,05H       ; 2000
        MVI B,02H       ; 2002
        XRA A           ; 2004  A = 0: Z and P set, F = 44h
loop:   DCR B           ; 2005
        JNZ loop        ; 2006
        HLT             ; 2009
)";

const char* const Forever = R"(
loop:   INR C
        JMP loop
)";

} // namespace

class DebuggerScreenTest : public QObject {
    Q_OBJECT
private slots:
    void EntryDrawsCursorBarsPointerAndFlagBox();
    void StepMarksChangedRegistersAndFlags();
    void BreakpointLinesAndInactiveBars();
    void KeysMoveCursorsAndShowHints();
    void GotoAddressReasksAfterAnError();
    void MemoryPaneTakesTheGridAndItsKeys();
    void EditsThroughInputBoxes();
    void ClicksAndMouseHints();
    void RunStopsOnBreakKeysAndKeepsTheWindowAlive();
    void StopCommandAndUndoDuringARun();
    void TerminateDuringARunExecutesNothingMore();
    void UndoRestoresTheStepAndTheView();
    void PortsWindowWithAllPortsOutputs();
    void InputBitToggleIsReadByIn();
    void OutputLedsAndValueLabels();
    void OtherPortsAsLatchesAreListedAndGivenValues();
    void ColoursAndScaleAreTheScreensOwn();
};

void DebuggerScreenTest::EntryDrawsCursorBarsPointerAndFlagBox() {
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    const QImage& canvas = h.Canvas();
    // The PC line sits in row 1 with the active (navy) bar and the pointer.
    QCOMPARE(h.Debugger().View.CursorRow, 1u);
    QCOMPARE(canvas.pixelColor(6 + 460, 32 + 16 + 8), Navy);
    QVERIFY(CountColor(canvas, CodeRow(1), White) > 20);
    QCOMPARE(canvas.pixelColor(6 + 18 + 9, 32 + 16 + 8), QColor(255, 220, 0));
    QCOMPARE(CountColor(canvas, CodeRow(2), QColor(255, 220, 0)), 0);
    // Inactive panes: silver bars (register row 0, stack row 5).
    QCOMPARE(canvas.pixelColor(481 + 100, 32 + 8), Silver);
    QCOMPARE(canvas.pixelColor(481 + 140, 201 + 16 * 5 + 10), Silver);
    // Flag box: navy frame, silver fill, "00" in the default font colour; the PC row aqua.
    QCOMPARE(canvas.pixelColor(593 + 3, 32 + 147), Navy);
    QCOMPARE(canvas.pixelColor(593 + 6, 32 + 147), Silver);
    const QRect box(593 + 5, 32 + 142, 24, 12);
    QCOMPARE(CountColor(canvas, box, Aqua), 0);
    QVERIFY(CountColor(canvas, RegisterRow(9), Aqua) > 10);
    QCOMPARE(CountColor(canvas, RegisterRow(0), Aqua), 0);
    QCOMPARE(h.Status, QString());
}

void DebuggerScreenTest::StepMarksChangedRegistersAndFlags() {
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    h.Controller->DebugTraceIntoCmdExecute(); // MVI A,05
    QCOMPARE(h.Machine.Registers.A, 5);
    QVERIFY(CountColor(h.Canvas(), RegisterRow(0), Aqua) > 10);
    QCOMPARE(CountColor(h.Canvas(), RegisterRow(1), Aqua), 0);
    h.Controller->DebugTraceIntoCmdExecute(); // MVI B,02: A is no longer marked
    QCOMPARE(CountColor(h.Canvas(), RegisterRow(0), Aqua), 0);
    QVERIFY(CountColor(h.Canvas(), RegisterRow(1), Aqua) > 10);
    const QRect box(593 + 5, 32 + 142, 24, 12);
    QCOMPARE(CountColor(h.Canvas(), box, Aqua), 0);
    h.Controller->DebugTraceIntoCmdExecute(); // XRA A sets Z and P
    QCOMPARE(h.Machine.Registers.F, 0x44);
    QVERIFY(CountColor(h.Canvas(), box, Aqua) > 5);
    // The cursor follows PC: the DCR line in row 4 (entry row 1 + three steps).
    QCOMPARE(h.CursorAddress(), 0x2005);
    QCOMPARE(h.Canvas().pixelColor(6 + 18 + 9, 32 + 16 * 4 + 8), QColor(255, 220, 0));
    QCOMPARE(h.Status, QString());
}

void DebuggerScreenTest::BreakpointLinesAndInactiveBars() {
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    h.Key(Qt::Key_Down); // cursor on 2002 (row 2)
    QCOMPARE(h.CursorAddress(), 0x2002);
    h.Controller->DebugBreakpointCmdExecute();
    // Cursor bar on an enabled breakpoint: navy with red text, and the dot.
    QCOMPARE(h.Canvas().pixelColor(6 + 460, 32 + 32 + 8), Navy);
    QVERIFY(CountColor(h.Canvas(), CodeRow(2), Red) > 20);
    QVERIFY(CountColor(h.Canvas(), QRect(6, 64, 16, 16), QColor(200, 0, 0)) > 10);
    h.Key(Qt::Key_Down);
    // Off the cursor: a red line with white text.
    QCOMPARE(h.Canvas().pixelColor(6 + 460, 32 + 32 + 8), Red);
    QVERIFY(CountColor(h.Canvas(), CodeRow(2), White) > 20);
    h.Key(Qt::Key_Up);
    h.Controller->DebugBreakpointStateCmdExecute(); // disabled
    QVERIFY(!h.Machine.Breakpoints.at(0).Enabled);
    QVERIFY(CountColor(h.Canvas(), CodeRow(2), Silver) > 20); // text in colour 9 on navy
    h.Key(Qt::Key_Down);
    QCOMPARE(h.Canvas().pixelColor(6 + 460, 32 + 32 + 8), Silver); // silver line
    QVERIFY(CountColor(h.Canvas(), CodeRow(2), Red) > 20);         // red text
    // Another pane takes the keyboard: the code bar turns silver with navy text.
    h.Key(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(h.Debugger().View.ActivePane, pnRegisters);
    QCOMPARE(h.Canvas().pixelColor(6 + 460, 32 + 48 + 8), Silver);
    QVERIFY(CountColor(h.Canvas(), CodeRow(3), Navy) > 20);
    QCOMPARE(h.Canvas().pixelColor(481 + 100, 32 + 8), Navy);
    QVERIFY(!h.Controller->RunHereEnabled());
}

void DebuggerScreenTest::KeysMoveCursorsAndShowHints() {
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    QTest::keyPress(&h.Screen(), Qt::Key_Shift);
    QCOMPARE(h.Status, QString::fromUtf8(texts::HintShiftCode));
    QTest::keyRelease(&h.Screen(), Qt::Key_Shift);
    QCOMPARE(h.Status, QString());
    QTest::keyPress(&h.Screen(), Qt::Key_Control);
    QCOMPARE(h.Status, QString::fromUtf8(texts::HintCtrlCode));
    QTest::keyRelease(&h.Screen(), Qt::Key_Control);

    const uint32_t top = h.Debugger().Listing.TopLine;
    h.Key(Qt::Key_PageDown);
    QCOMPARE(h.Debugger().Listing.TopLine, top + 15);
    h.Key(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(h.Debugger().Listing.TopLine, top + 15 - 60);
    h.Key(Qt::Key_Home);
    QCOMPARE(h.Debugger().Listing.TopLine, 0u);
    h.Key(Qt::Key_End);
    QCOMPARE(h.Debugger().Listing.TopLine, h.Debugger().Listing.LastLine() - 15);
    h.Key(Qt::Key_O, Qt::ShiftModifier); // Goto Origin
    QCOMPARE(h.CursorAddress(), 0x2000);
    QCOMPARE(h.Debugger().View.CursorRow, 1u);

    // Register pane: Up wraps from A to PC; F6 walks on; Shift+F6 walks back.
    h.Key(Qt::Key_F6);
    QCOMPARE(h.Debugger().View.ActivePane, pnRegisters);
    h.Key(Qt::Key_Up);
    QCOMPARE(h.Debugger().View.RegisterRow, 9);
    h.Key(Qt::Key_F6);
    h.Key(Qt::Key_Down);
    QCOMPARE(h.Debugger().View.FlagRow, 1);
    h.Key(Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(h.Debugger().View.ActivePane, pnRegisters);
    // In the register pane Shift leaves the text alone.
    h.Status = QStringLiteral("kept");
    QTest::keyPress(&h.Screen(), Qt::Key_Shift);
    QCOMPARE(h.Status, QStringLiteral("kept"));
    QTest::keyRelease(&h.Screen(), Qt::Key_Shift);

    // Insert answers with its notice.
    h.Key(Qt::Key_Insert);
    QCOMPARE(h.Messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(h.Messages[0].Text),
             QStringLiteral("This function is temporary disabled until next version!"));
}

void DebuggerScreenTest::GotoAddressReasksAfterAnError() {
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    h.Answers = {QStringLiteral("12G"), QStringLiteral("2004H")};
    h.Key(Qt::Key_A, Qt::ShiftModifier);
    QCOMPARE(h.Asked.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(h.Asked[0].Caption), QStringLiteral("Goto Address ..."));
    QCOMPARE(QString::fromStdString(h.Asked[0].Prompt), QStringLiteral("Enter Address :"));
    QCOMPARE(QString::fromStdString(h.Asked[1].Text), QStringLiteral("12G"));
    QCOMPARE(h.Messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(h.Messages[0].Text),
             QString::fromUtf8("Error in entrance :\r\n\n\u00BB Invalid address value ..."));
    QCOMPARE(h.CursorAddress(), 0x2004);

    // Search: a quoted text and a hexadecimal one; Cancel leaves the view.
    h.Answers = {QStringLiteral("05 04")};
    h.Key(Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(QString::fromStdString(h.Messages.back().Text),
             QStringLiteral("All the bytes must be hexadecimal.!\r\n(without any space)"));
    QCOMPARE(QString::fromStdString(h.Asked.back().Text), QStringLiteral("05 04"));
    h.Answers = {QStringLiteral("0602")};
    h.Key(Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(h.CursorAddress(), 0x2002); // 06 02 = MVI B,02
}

void DebuggerScreenTest::MemoryPaneTakesTheGridAndItsKeys() {
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    QTableWidget* grid = h.Screen().DataGrid();
    QVERIFY(grid->isVisible());
    QVERIFY(!grid->isEnabled());
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("2000"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("3E"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("05"));
    QCOMPARE(grid->columnWidth(0), 47);
    QCOMPARE(grid->columnWidth(9), 54);
    QCOMPARE(grid->columnWidth(17), 12);
    QCOMPARE(grid->geometry(), QRect(54, 299, 370, 80));

    h.Key(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(h.Debugger().View.ActivePane, pnMemory);
    QVERIFY(grid->isEnabled());
    QCOMPARE(QApplication::focusWidget(), grid);
    // Active pane border in navy around the grid.
    QCOMPARE(h.Canvas().pixelColor(7, 340), Navy);
    QTest::keyPress(grid, Qt::Key_Shift);
    QCOMPARE(h.Status, QString::fromUtf8(texts::HintShiftMemory));
    QTest::keyRelease(grid, Qt::Key_Shift);

    // Keys reach the screen while the grid has the focus; the grid never moves by itself.
    h.Key(Qt::Key_Down);
    QCOMPARE(h.Debugger().View.GridRow, 1);
    QCOMPARE(grid->currentRow(), 1);
    h.Key(Qt::Key_Tab);
    QCOMPARE(h.Debugger().View.GridColumn, 10);
    QCOMPARE(grid->currentColumn(), 10);
    QCOMPARE(QApplication::focusWidget(), grid);
    h.Key(Qt::Key_PageDown);
    QCOMPARE(h.Debugger().View.DataTop, 0x2020);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("2020"));
    h.Key(Qt::Key_End);
    QCOMPARE(h.Debugger().View.DataTop, 0xFFD8);
    QCOMPARE(grid->item(4, 0)->text(), QStringLiteral("FFF8"));

    // Ctrl+Right leaves for the code pane: grid disabled, focus back on the screen.
    h.Key(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(h.Debugger().View.ActivePane, pnCode);
    QVERIFY(!grid->isEnabled());
    QCOMPARE(QApplication::focusWidget(), &h.Screen());
    QVERIFY(h.Controller->RunHereEnabled());
}

void DebuggerScreenTest::EditsThroughInputBoxes() {
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    // Register A: the box offers the value; 41H sets it.
    h.Key(Qt::Key_F6);
    h.Answers = {QStringLiteral("41H")};
    h.Key(Qt::Key_Return);
    QCOMPARE(QString::fromStdString(h.Asked.back().Caption),
             QStringLiteral("register value change ..."));
    QCOMPARE(QString::fromStdString(h.Asked.back().Prompt),
             QStringLiteral("enter new reg \"A\" value"));
    QCOMPARE(h.Machine.Registers.A, 0x41);
    // Numeric-pad minus on B = 00h gives FFh.
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(h.Machine.Registers.B, 0xFF);

    // Memory: a quoted text from the selected cell on.
    h.Key(Qt::Key_Right, Qt::ControlModifier);
    h.Key(Qt::Key_Right, Qt::ControlModifier);
    h.Key(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(h.Debugger().View.ActivePane, pnMemory);
    h.Answers = {QStringLiteral("\"AB\"")};
    h.Key(Qt::Key_Return);
    QCOMPARE(QString::fromStdString(h.Asked.back().Caption), QStringLiteral("data change ..."));
    QCOMPARE(h.Machine.Memory[0x2000], 0x41);
    QCOMPARE(h.Machine.Memory[0x2001], 0x42);
    QCOMPARE(h.Screen().DataGrid()->item(0, 1)->text(), QStringLiteral("41"));

    // Code: an instruction that the assembler refuses reopens the box with the text.
    h.Key(Qt::Key_Right, Qt::ControlModifier);
    h.Key(Qt::Key_O, Qt::ShiftModifier);
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_Down);
    QCOMPARE(h.CursorAddress(), 0x2002);
    h.Answers = {QStringLiteral("\"MOV A,Q\""), QStringLiteral("\"NOP\"")};
    h.Key(Qt::Key_Return);
    QCOMPARE(QString::fromStdString(h.Asked[h.Asked.size() - 2].Text),
             QStringLiteral("\"MVI B,02H\""));
    QCOMPARE(QString::fromStdString(h.Asked.back().Text), QStringLiteral("\"MOV A,Q\""));
    QVERIFY(QString::fromStdString(h.Messages.back().Text).startsWith("Error in instruction.!"));
    QCOMPARE(h.Machine.Memory[0x2002], 0x00);
    QCOMPARE(h.Machine.Memory[0x2003], 0xAF); // XRA A moved down by one
}

void DebuggerScreenTest::ClicksAndMouseHints() {
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    QTest::mouseMove(&h.Screen(), QPoint(600, 100));
    QCOMPARE(h.Status, QStringLiteral(" Enter : flags toggle"));
    QTest::mouseMove(&h.Screen(), QPoint(300, 350));
    QCOMPARE(h.Status, QStringLiteral(" Enter : change data   Insert : insert byte(s) or string"));
    QTest::mouseMove(&h.Screen(), QPoint(2, 2));
    QCOMPARE(h.Status, QString());

    QTest::mouseClick(&h.Screen(), Qt::LeftButton, {}, QPoint(500, 32 + 3 * 16 + 5));
    QCOMPARE(h.Debugger().View.ActivePane, pnRegisters);
    QCOMPARE(h.Debugger().View.RegisterRow, 3);
    QVERIFY(!h.Controller->RunHereEnabled());
    QCOMPARE(h.Canvas().pixelColor(481 + 100, 32 + 3 * 16 + 8), Navy);
    // Between the AC and P rows of the flag pane: the pane, not the row.
    QTest::mouseClick(&h.Screen(), Qt::LeftButton, {}, QPoint(610, 110));
    QCOMPARE(h.Debugger().View.ActivePane, pnFlags);
    QCOMPARE(h.Debugger().View.FlagRow, 0);
    // A click on a grid cell activates the memory pane and selects the cell.
    QTableWidget* grid = h.Screen().DataGrid();
    QTest::mouseClick(&h.Screen(), Qt::LeftButton, {}, QPoint(20, 340));
    QCOMPARE(h.Debugger().View.ActivePane, pnMemory);
    const QRect cell = grid->visualItemRect(grid->item(2, 12));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(h.Debugger().View.GridRow, 2);
    QCOMPARE(h.Debugger().View.GridColumn, 12);
    // Back to the code pane on row 5.
    QTest::mouseClick(&h.Screen(), Qt::LeftButton, {}, QPoint(200, 32 + 5 * 16 + 3));
    QCOMPARE(h.Debugger().View.ActivePane, pnCode);
    QCOMPARE(h.Debugger().View.CursorRow, 5u);
    QVERIFY(h.Controller->RunHereEnabled());
}

void DebuggerScreenTest::RunStopsOnBreakKeysAndKeepsTheWindowAlive() {
    struct TCase {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        quint32 NativeKey = 0;
    };
    // Ctrl+Break comes as Key_Cancel on Windows and as the bare Break keysym on X11.
    const TCase cases[] = {{Qt::Key_Pause, Qt::AltModifier},
                           {Qt::Key_Cancel, Qt::ControlModifier},
                           {0, Qt::ControlModifier, 0xff6b},
                           {Qt::Key_Escape, Qt::NoModifier}};
    for (const TCase& c : cases) {
        TDebugHarness h;
        QVERIFY(h.Enter(Forever));
        int ticks = 0;
        QTimer fifty;
        fifty.setInterval(50);
        QObject::connect(&fifty, &QTimer::timeout, [&] { ++ticks; });
        fifty.start();
        bool enabledDuringRun = true;
        QTimer::singleShot(260, [&] {
            enabledDuringRun = h.Controller->RunActionsEnabled();
            QVERIFY(h.Controller->StopEnabled());
            QVERIFY(h.Controller->ExecTimer()->isActive());
            QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers, 0, c.NativeKey, 0);
            QApplication::sendEvent(&h.Screen(), &press);
        });
        // A key that is not taken for a break must fail the case, not hang the test.
        bool ignored = false;
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [&] {
            ignored = h.Debugger().Running();
            h.Controller->DebugStopCmdExecute();
        });
        fallback.start(3000);
        h.Controller->DebugRunCmdExecute();
        QVERIFY2(!ignored, qPrintable(QStringLiteral("key %1 did not stop the run").arg(c.Key)));
        QVERIFY(!enabledDuringRun);
        QCOMPARE(h.Debugger().LastStopReason(), TStopReason::stBreak);
        QCOMPARE(h.Status, QStringLiteral("  Execution stopped due to  Alt+Break ..."));
        QVERIFY(h.Debugger().RunSteps() > 1000);
        QVERIFY(ticks >= 3);
        // ExecTimer animated the status bar while the run went on.
        bool animated = false;
        for (const QString& text : h.StatusHistory)
            animated |= text.startsWith(QString::fromUtf8("  Executing ...   \u00BB"));
        QVERIFY(animated);
        QVERIFY(!h.Controller->ExecTimer()->isActive());
        QVERIFY(h.Controller->RunActionsEnabled());
        QVERIFY(!h.Controller->StopEnabled());
        QVERIFY(h.Messages.empty());
        // Letting go of the modifier held for the break keeps the stop message up.
        for (Qt::Key modifier : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt}) {
            if (!(c.Modifiers & (modifier == Qt::Key_Control ? Qt::ControlModifier
                                 : modifier == Qt::Key_Shift ? Qt::ShiftModifier
                                                             : Qt::AltModifier)))
                continue;
            QKeyEvent release(QEvent::KeyRelease, modifier, Qt::NoModifier);
            QApplication::sendEvent(&h.Screen(), &release);
            QCOMPARE(h.Status, QStringLiteral("  Execution stopped due to  Alt+Break ..."));
        }
    }
}

void DebuggerScreenTest::StopCommandAndUndoDuringARun() {
    TDebugHarness h;
    QVERIFY(h.Enter(Forever));
    QTimer::singleShot(80, [&] { h.Controller->DebugUndoCmdExecute(); });
    // Releasing Shift clears the status text, also while the run animates it.
    QString beforeRelease = QStringLiteral("unset"), afterRelease = QStringLiteral("unset");
    QTimer::singleShot(130, [&] {
        beforeRelease = h.Status;
        QTest::keyRelease(&h.Screen(), Qt::Key_Shift);
        afterRelease = h.Status;
    });
    QTimer::singleShot(150, [&] { h.Controller->DebugStopCmdExecute(); });
    h.Controller->DebugRunCmdExecute();
    QVERIFY(beforeRelease.startsWith(QStringLiteral("  Executing ...")));
    QCOMPARE(afterRelease, QString());
    QCOMPARE(h.Debugger().LastStopReason(), TStopReason::stBreak);
    QVERIFY(h.Machine.DebugModeActive);
    QCOMPARE(h.Machine.DebuggerBusy, 0);
}

void DebuggerScreenTest::TerminateDuringARunExecutesNothingMore() {
    TDebugHarness h;
    QVERIFY(h.Enter(Forever));
    uint8_t counted = 0;
    QTimer::singleShot(100, [&] {
        h.Controller->TerminateForClose();
        counted = h.Machine.Registers.C;
    });
    h.Controller->DebugRunCmdExecute();
    QCOMPARE(h.Debugger().LastStopReason(), TStopReason::stTerminated);
    QVERIFY(!h.Machine.DebugModeActive);
    QVERIFY(!h.Machine.Executing);
    QCOMPARE(h.Machine.Registers.C, counted);
    QVERIFY(!h.Screen().isVisible());
    QVERIFY(h.Messages.empty());
}

void DebuggerScreenTest::UndoRestoresTheStepAndTheView() {
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    h.Controller->DebugTraceIntoCmdExecute();
    h.Key(Qt::Key_F6); // registers active
    h.Controller->DebugUndoCmdExecute();
    QCOMPARE(h.Machine.Registers.A, 0);
    QCOMPARE(h.Machine.Registers.PC, 0x2000);
    QCOMPARE(h.Debugger().View.ActivePane, pnCode);
    QCOMPARE(h.CursorAddress(), 0x2000);
    QCOMPARE(CountColor(h.Canvas(), RegisterRow(0), Aqua), 0);
    QCOMPARE(h.Canvas().pixelColor(6 + 460, 32 + 16 + 8), Navy);
}

void DebuggerScreenTest::PortsWindowWithAllPortsOutputs() {
    TDebugHarness h;
    h.Machine.EntryPoints.PortBIsInput = false;
    QVERIFY(h.Enter(Steps));
    h.Controller->ShowPorts1Click();
    debugui::TfrmPorts* ports = h.Controller->Ports();
    QVERIFY(ports->isVisible());
    QVERIFY(h.ShowPortsChecked);
    QCOMPARE(ports->windowTitle(), QStringLiteral("Ports"));
    QVERIFY(ports->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(ports->size(), QSize(297, 126));
    for (int port = 0; port < 3; ++port) {
        QVERIFY(!ports->InputRadio(port)->isEnabled());
        QVERIFY(ports->OutputRadio(port)->isEnabled());
    }
    QVERIFY(ports->OutputRadio(0)->isChecked());
    for (int bit = 0; bit < 8; ++bit) {
        QVERIFY(!ports->InputBit(bit)->isEnabled());
        QVERIFY(!ports->InputBitShowsOn(bit));
        QVERIFY(ports->OutputBit(bit)->isEnabled());
    }
    QCOMPARE(ports->lbCW->text(), QStringLiteral("Control Word : 0F"));
    // Esc closes it and unchecks Show Ports.
    QTest::keyClick(ports, Qt::Key_Escape);
    QVERIFY(!ports->isVisible());
    QVERIFY(!h.ShowPortsChecked);
}

void DebuggerScreenTest::InputBitToggleIsReadByIn() {
    TDebugHarness h;
    QVERIFY(h.Enter("        IN 22H\n        HLT\n"));
    h.Controller->ShowPorts1Click();
    debugui::TfrmPorts* ports = h.Controller->Ports();
    QVERIFY(ports->InputRadio(1)->isChecked()); // B is the only input
    QTest::mouseClick(ports->InputBit(0), Qt::LeftButton);
    QTest::mouseClick(ports->InputBit(7), Qt::LeftButton);
    QCOMPARE(h.Machine.Ports.LatchB, 0x81);
    QVERIFY(ports->InputBitShowsOn(0));
    QCOMPARE(ports->lblInputHex->text(), QStringLiteral("81"));
    QCOMPARE(ports->lblInputDec->text(), QStringLiteral("129"));
    QCOMPARE(ports->lblInputOct->text(), QStringLiteral("201"));
    h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(h.Machine.Registers.A, 0x81);
    // Show Ports again closes the window.
    h.Controller->ShowPorts1Click();
    QVERIFY(!ports->isVisible());
    QVERIFY(!h.ShowPortsChecked);
}

void DebuggerScreenTest::OutputLedsAndValueLabels() {
    TDebugHarness h;
    QVERIFY(h.Enter("        MVI A,3DH\n        OUT 21H\n        OUT 25H\n        HLT\n"));
    h.Controller->ShowPorts1Click();
    debugui::TfrmPorts* ports = h.Controller->Ports();
    h.Controller->DebugTraceIntoCmdExecute();
    h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(ports->lblOutputHex->text(), QStringLiteral("3D"));
    QCOMPARE(ports->lblOutputDec->text(), QStringLiteral("061"));
    QCOMPARE(ports->lblOutputOct->text(), QStringLiteral("075"));
    for (int bit = 0; bit < 8; ++bit)
        QCOMPARE(ports->OutputBitLit(bit), bool(0x3D >> bit & 1));
    // The labels are rewritten only when the hexadecimal text changes.
    ports->lblOutputDec->setText(QStringLiteral("kept"));
    ports->ShowOutputPort();
    QCOMPARE(ports->lblOutputDec->text(), QStringLiteral("kept"));
    // An LED click toggles the selected output latch.
    QTest::mouseClick(ports->OutputBit(1), Qt::LeftButton);
    QCOMPARE(h.Machine.Ports.LatchA, 0x3F);
    QCOMPARE(ports->lblOutputHex->text(), QStringLiteral("3F"));
    QCOMPARE(ports->lblOutputDec->text(), QStringLiteral("063"));
    // Undo of the OUT puts the latch back and refreshes the values.
    h.Controller->DebugUndoCmdExecute();
    QCOMPARE(h.Machine.Ports.LatchA, 0x00);
    QCOMPARE(ports->lblOutputHex->text(), QStringLiteral("00"));
    QVERIFY(!ports->OutputBitLit(0));
    // A port error in a trace step is reported as the run reports it.
    h.Controller->DebugTraceIntoCmdExecute();
    h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(QString::fromStdString(h.Messages.back().Text),
             QStringLiteral("Output port is undefined !"));
}

// "Other ports" on Latches: the window grows a list of the ports outside the block that are
// in use, and takes a value for the next IN from one of them.
void DebuggerScreenTest::OtherPortsAsLatchesAreListedAndGivenValues() {
    TDebugHarness h;
    TDebuggerOptions options = h.Debugger().CurrentOptions();
    options.OtherPorts = TOtherPorts::opLatches;
    h.Debugger().ApplyOptions(options);
    QVERIFY(h.Enter("        MVI A,5AH\n        OUT 80H\n        IN 81H\n        HLT\n"));
    h.Controller->ShowPorts1Click();
    debugui::TfrmPorts* ports = h.Controller->Ports();
    QCOMPARE(ports->size(), QSize(297, 126 + debugui::TfrmPorts::OtherPortsHeight));
    QVERIFY(ports->OtherPorts->isVisible());
    QTreeWidget* list = ports->lstOtherPorts;
    QCOMPARE(list->topLevelItemCount(), 0);
    const auto row = [list](int k) {
        QTreeWidgetItem* item = list->topLevelItem(k);
        return item ? item->text(0) + ' ' + item->text(1) + ' ' + item->text(2) : QString();
    };

    // A value typed for 81H is what IN reads; a block port takes none.
    QTest::keyClicks(ports->edOtherPort, QStringLiteral("81"));
    QTest::keyClicks(ports->edOtherValue, QStringLiteral("3c"));
    QTest::mouseClick(ports->btnOtherSet, Qt::LeftButton);
    QCOMPARE(row(0), QStringLiteral("81 3C given"));
    h.Controller->DebugTraceIntoCmdExecute();
    h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(row(0), QStringLiteral("80 5A written"));
    h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(h.Machine.Registers.A, 0x3C);
    QCOMPARE(row(1), QStringLiteral("81 3C read, given"));
    ports->edOtherPort->clear();
    QTest::keyClicks(ports->edOtherPort, QStringLiteral("22"));
    QVERIFY(!ports->SetOtherPortClick());

    // Undo takes the IN's mark and the OUT's byte back; the list follows.
    h.Controller->DebugUndoCmdExecute();
    QCOMPARE(row(1), QStringLiteral("81 3C given"));
    h.Controller->DebugUndoCmdExecute();
    QCOMPARE(h.Machine.Latches.Value[0x80], 0x00);
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(row(0), QStringLiteral("81 3C given"));
    // A click on a line puts its port and value into the boxes.
    list->setCurrentItem(list->topLevelItem(0));
    QCOMPARE(ports->edOtherPort->text(), QStringLiteral("81"));
    QCOMPARE(ports->edOtherValue->text(), QStringLiteral("3C"));

    // Back on Error the window is the block's alone, and OUT 80H stops as specified.
    options.OtherPorts = TOtherPorts::opError;
    h.Debugger().ApplyOptions(options);
    ports->RefreshPortsWindow();
    QCOMPARE(ports->size(), QSize(297, 126));
    QVERIFY(!ports->OtherPorts->isVisible());
    QCOMPARE(h.Machine.Registers.PC, 0x2002);
    h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(QString::fromStdString(h.Messages.back().Text),
             QStringLiteral("Output port is undefined !"));
}

// Under a dark desktop theme the screen keeps its own colours; on a scaled screen its
// picture has one pixel per device pixel (run once more with QT_SCALE_FACTOR=1.5).
void DebuggerScreenTest::ColoursAndScaleAreTheScreensOwn() {
    const QPalette saved = QApplication::palette();
    QPalette dark(QColor(48, 48, 48), QColor(48, 48, 48));
    dark.setColor(QPalette::WindowText, QColor(224, 224, 224));
    dark.setColor(QPalette::ButtonText, QColor(224, 224, 224));
    dark.setColor(QPalette::Text, QColor(224, 224, 224));
    QApplication::setPalette(dark);
    TDebugHarness h;
    QVERIFY(h.Enter(Steps));
    const qreal ratio = h.Screen().devicePixelRatioF();
    const auto device = [ratio](const QRect& r) {
        return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    const QColor face(0xF0, 0xF0, 0xF0), light(224, 224, 224), black(0, 0, 0);
    QVERIFY(CountColor(h.Canvas(), device(QRect(0, 0, 3, 20)), face) > 0);
    const QRect box(593 + 5, 32 + 142, 24, 12);
    QCOMPARE(CountColor(h.Canvas(), device(box), light), 0);
    QVERIFY(CountColor(h.Canvas(), device(box), black) > 5); // "00" in the default font colour
    QCOMPARE(h.Controller->Ports()->palette().color(QPalette::WindowText), black);
    QApplication::setPalette(saved);

    QCOMPARE(h.Canvas().devicePixelRatio(), ratio);
    QCOMPARE(h.Canvas().width(), qCeil(632 * ratio));
    QCOMPARE(h.Canvas().height(), qCeil(388 * ratio));
}

QTEST_MAIN(DebuggerScreenTest)
#include "debugger_screen_test.moc"
