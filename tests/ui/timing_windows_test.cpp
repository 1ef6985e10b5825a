// The Timing and Interrupts windows, and paced runs of the run pump, through the controller
// over a bare window.

#include "debugger_harness.h"
#include "interrupts_window.h"
#include "timing_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace vantrix;
using namespace vantrix::testing;
using vantrix::debugui::TfrmInterrupts;
using vantrix::debugui::TfrmTiming;

namespace {

// Two instructions with known costs: MVI takes 7 T-states and the taken JNZ 10, so the count after
// two steps is 17.
const char* const TwoSteps = R"(
        MVI A,05H       ; 2000  7 T-states
        JNZ 2000H       ; 2002  Z = 0: taken, 10
        HLT
)";

// Sets up a stack, runs SIM with A=08H, enables interrupts and waits in a NOP/JMP loop; the
// routine at 003CH counts each interrupt in B, re-enables interrupts and returns.
const char* const Counter = R"(
        LXI SP,3000H    ; 2000
        MVI A,08H       ; 2003
        SIM             ; 2005
        EI              ; 2006
wait:   NOP             ; 2007
        JMP wait        ; 2008
        Org 003CH
        INR B
        EI
        RET
)";

// Endless loop that writes a rising B to port 21H, so both the output port and the screen change
// while the run goes on.
const char* const Blink = R"(
loop:   INR B
        MOV A,B
        OUT 21H
        JMP loop
)";

QString Text(QLabel* label) {
    return label->text();
}

} // namespace

class TimingWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void TimingWindowCountsResetsAndUndoes();
    void ToolWindowsFollowTheirMenuItemsAndTerminate();
    void InterruptButtonsRaiseAndTheStepTakesThem();
    void PacedRunShowsItselfAndNeverRunsAhead();
    void EveryStopKeyEndsASlowRun();
    void TheInterruptLabCountsEveryClickInOneRun();
    void ToolWindowsStayOffThePanesAndComeBackWhereTheyWere();
};

// Tracks the T-state counter through steps, undo, the window's Reset button and Reload.
void TimingWindowsTest::TimingWindowCountsResetsAndUndoes() {
    TDebugHarness h;
    QVERIFY(h.Enter(TwoSteps));
    h.Controller->ShowTiming1Click();
    TfrmTiming* timing = h.Controller->Timing();
    QVERIFY(timing->isVisible());
    QCOMPARE(Text(timing->lblTStates), QStringLiteral("0"));
    QCOMPARE(Text(timing->lblClock), QStringLiteral("3.072 MHz"));
    h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(Text(timing->lblTStates), QStringLiteral("7"));
    QCOMPARE(Text(timing->lblLast), QStringLiteral("7 T-states"));
    // The time is the T-states over the clock: 7 / 3.072 MHz = 2.2786 microseconds, shown as
    // 2.279.
    QCOMPARE(Text(timing->lblTime), QStringLiteral("2.279 \u00B5s"));
    h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(Text(timing->lblTStates), QStringLiteral("17"));
    QCOMPARE(Text(timing->lblLast), QStringLiteral("10 T-states"));
    // Undo takes back the cost of the JNZ, leaving 7.
    h.Controller->DebugUndoCmdExecute();
    QCOMPARE(Text(timing->lblTStates), QStringLiteral("7"));
    h.Controller->DebugTraceIntoCmdExecute();
    // Reset comes after the JNZ has been traced again (17), and brings the counter to 0.
    timing->btnReset->click();
    QCOMPARE(Text(timing->lblTStates), QStringLiteral("0"));
    h.Controller->DebugTraceIntoCmdExecute(); // MVI again: 7 after the reset
    QCOMPARE(Text(timing->lblTStates), QStringLiteral("7"));
    h.Controller->DebugUndoCmdExecute();
    // The first undo takes back the post-reset MVI (7 to 0); the second undoes the JNZ traced
    // before the reset, whose cost is not subtracted again, so the count stays at 0 rather than
    // going below it.
    h.Controller->DebugUndoCmdExecute(); // a step from before the reset: stays at 0
    QCOMPARE(Text(timing->lblTStates), QStringLiteral("0"));
    // Reload counts afresh.
    h.Controller->DebugTraceIntoCmdExecute();
    h.Controller->DebugReloadCmdExecute();
    // Reload clears the machine's own T-state count, not only the window's display.
    QCOMPARE(h.Machine.TStates, 0u);
}

void TimingWindowsTest::ToolWindowsFollowTheirMenuItemsAndTerminate() {
    TDebugHarness h;
    std::vector<std::pair<QString, bool>> checks;
    // Records every check-state change the controller reports to the host, in order, for the
    // comparison at the end.
    h.Controller->Host.SetWindowChecked = [&](const QString& action, bool on) {
        checks.push_back({action, on});
    };
    // Outside debug mode nothing opens.
    h.Controller->ShowInterrupts1Click();
    QVERIFY(!h.Controller->Interrupts()->isVisible());
    QVERIFY(h.Enter(TwoSteps));
    h.Controller->ShowTiming1Click();
    h.Controller->ShowInterrupts1Click();
    QVERIFY(h.Controller->Timing()->isVisible());
    QVERIFY(h.Controller->Interrupts()->isVisible());
    h.Controller->ShowTiming1Click(); // a second click closes it
    QVERIFY(!h.Controller->Timing()->isVisible());
    QVERIFY(!h.Controller->ShowTimingChecked());
    // Terminate closes the Interrupts window and reports it unchecked; Timing, already closed, is
    // not reported a second time, which keeps the list at four entries.
    h.Controller->DebugTerminateCmdExecute();
    QVERIFY(!h.Controller->Interrupts()->isVisible());
    const std::vector<std::pair<QString, bool>> expected = {{"ShowTiming1", true},
                                                            {"ShowInterrupts1", true},
                                                            {"ShowTiming1", false},
                                                            {"ShowInterrupts1", false}};
    QCOMPARE(checks, expected);
}

// Raises interrupts from the Interrupts window's buttons and follows them through RIM bits, a step
// that takes them, and undo.
void TimingWindowsTest::InterruptButtonsRaiseAndTheStepTakesThem() {
    TDebugHarness h;
    QVERIFY(h.Enter(Counter));
    h.Controller->ShowInterrupts1Click();
    TfrmInterrupts* w = h.Controller->Interrupts();
    // Five steps run LXI, MVI, SIM, EI and NOP, leaving PC at 2008H.
    for (int i = 0; i < 5; ++i) // to the NOP after EI
        h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(h.Machine.Registers.PC, uint16_t(0x2008));
    QCOMPARE(Text(w->RimBits[4]), QStringLiteral("1")); // IE

    QPushButton* rst75 = w->Button(TInterruptKind::ikRst75);
    rst75->click();
    QVERIFY(rst75->isChecked());
    QCOMPARE(Text(w->RimBits[1]), QStringLiteral("1")); // I7.5
    QVERIFY(Text(w->lblState).contains(QStringLiteral("next: RST 7.5")));
    // The raised RST 7.5 is taken on this step: PC goes to 003CH, the button is released and
    // interrupts are disabled.
    h.Controller->DebugTraceIntoCmdExecute();
    QCOMPARE(h.Machine.Registers.PC, uint16_t(0x003C));
    QVERIFY(!rst75->isChecked());
    QCOMPARE(Text(w->RimBits[1]), QStringLiteral("0"));
    QCOMPARE(Text(w->RimBits[4]), QStringLiteral("0")); // IE cleared by taking it
    // Undo restores both the PC and the pending RST 7.5, so the button shows checked again.
    h.Controller->DebugUndoCmdExecute();
    QCOMPARE(h.Machine.Registers.PC, uint16_t(0x2008));
    QVERIFY(rst75->isChecked());

    // A level raised and taken back before the processor looked is never taken.
    h.Controller->DebugTraceIntoCmdExecute(); // RST 7.5 taken again
    QPushButton* rst65 = w->Button(TInterruptKind::ikRst65);
    // Raising and then lowering RST 6.5 before a step leaves no pending bit: unlike RST 7.5, it is
    // not held once lowered.
    rst65->click();
    QVERIFY(rst65->isChecked());
    rst65->click();
    QVERIFY(!rst65->isChecked());
    QCOMPARE(Text(w->RimBits[2]), QStringLiteral("0"));

    // INTR with the restart chosen in the box; SID and SOD.
    w->cbxIntrOpcode->setCurrentIndex(2);
    w->chkSid->click();
    QVERIFY(h.Machine.Interrupts.Sid);
    QCOMPARE(Text(w->RimBits[0]), QStringLiteral("1"));
    // RIM reads 80 hex: only the top bit, SID, is set, because interrupts were disabled by the
    // earlier RST 7.5 and nothing is pending.
    QCOMPARE(Text(w->lblRim), QStringLiteral("= 80")); // SID; IE off, nothing pending
    w->Button(TInterruptKind::ikIntr)->click();
    QCOMPARE(h.Machine.Interrupts.IntrOpcode, uint8_t(0xD7));
}

// At the 100x slower speed the run must show progress on screen, in the Timing window and in the
// Ports window while it goes, and must never get ahead of its paced clock.
void TimingWindowsTest::PacedRunShowsItselfAndNeverRunsAhead() {
    TDebugHarness h;
    QVERIFY(h.Enter(Blink));
    h.Controller->ShowPorts1Click();
    h.Controller->ShowTiming1Click();
    // 3.072 MHz divided by 100 gives 30,720 T-states a second.
    h.Controller->SetRunSpeed(TRunSpeed::rsSlow100); // 30,720 T-states a second
    const QImage before = h.Canvas().copy();
    QString timingDuringRun, portsDuringRun;
    bool screenChanged = false;
    QElapsedTimer clock;
    // DebugRunCmdExecute does not return until the run stops, so the samples and the stop come
    // from a timer that fires inside the run, 400 ms in.
    QTimer::singleShot(400, [&] {
        timingDuringRun = Text(h.Controller->Timing()->lblTStates);
        portsDuringRun = Text(h.Controller->Ports()->lblOutputHex);
        screenChanged = h.Canvas() != before;
        h.Controller->DebugStopCmdExecute();
    });
    clock.start();
    h.Controller->DebugRunCmdExecute();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // A stop asked for by the user ends with stBreak.
    QCOMPARE(h.Debugger().LastStopReason(), TStopReason::stBreak);
    QVERIFY(screenChanged);
    QVERIFY(timingDuringRun != QStringLiteral("0"));
    QVERIFY(portsDuringRun != QStringLiteral("00"));
    // Never ahead of its clock (one instruction of slack), and it did run.
    QVERIFY2(double(h.Machine.TStates) <= seconds * 30720 + 20,
             qPrintable(QStringLiteral("%1 T-states in %2 s").arg(h.Machine.TStates).arg(seconds)));
    QVERIFY(h.Machine.TStates > 0);
}

// Alt+Pause and Escape must each stop a run at the 1000x slower speed. Each key gets a fresh
// harness.
void TimingWindowsTest::EveryStopKeyEndsASlowRun() {
    const int keys[] = {Qt::Key_Pause, Qt::Key_Escape};
    for (int key : keys) {
        TDebugHarness h;
        QVERIFY(h.Enter(Blink));
        h.Controller->SetRunSpeed(TRunSpeed::rsSlow1000);
        bool ignored = false;
        // Sends the key to the screen 150 ms into the run, while the run is still going.
        QTimer::singleShot(150, [&] {
            QKeyEvent press(QEvent::KeyPress, key,
                            key == Qt::Key_Pause ? Qt::AltModifier : Qt::NoModifier);
            QApplication::sendEvent(&h.Screen(), &press);
        });
        // Backstop at 3 s: it records whether the key was ignored and stops the run, so the loop
        // can never hang.
        QTimer::singleShot(3000, [&] {
            ignored = h.Debugger().Running();
            h.Controller->DebugStopCmdExecute();
        });
        h.Controller->DebugRunCmdExecute();
        QVERIFY(!ignored);
        QCOMPARE(h.Debugger().LastStopReason(), TStopReason::stBreak);
    }
}

// Three RST 7.5 clicks made while one run is halted at HLT must all be counted in B, and no steps
// may be counted while the processor waits.
void TimingWindowsTest::TheInterruptLabCountsEveryClickInOneRun() {
    TDebugHarness h;
    QVERIFY(h.Enter(R"(
        MVI A,08H
        SIM
        EI
wait:   HLT
        JMP wait
        Org 003CH
        INR B
        EI
        RET
)"));
    // Opening the window marks interrupts as in use for this session.
    h.Controller->ShowInterrupts1Click(); // interrupts are in use from now on
    QPushButton* rst75 = h.Controller->Interrupts()->Button(TInterruptKind::ikRst75);
    const QString waiting = QString::fromLatin1(texts::StatusWaitingForInterrupt);
    int clicks = 0;
    bool sawWaiting = false;
    uint64_t stepsWhileWaiting = 0;
    // Each time the run waits at HLT with the last click counted: the next click, and after
    // three of them the stop key.
    QTimer poll;
    // Every 20 ms: act only while the run is waiting at HLT and B equals the clicks so far,
    // meaning the routine for the last click has finished.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!h.Debugger().Running()) return;
        if (!h.Debugger().WaitingForInterrupt() || h.Machine.Registers.B != clicks) return;
        if (h.Status == waiting) sawWaiting = true;
        if (clicks < 3) {
            // Records the step count just before each click, so the last value is the count before
            // the final wake-up.
            stepsWhileWaiting = h.Debugger().RunSteps();
            rst75->click();
            ++clicks;
        } else if (sawWaiting) {
            h.Controller->DebugStopCmdExecute();
        }
    });
    poll.start(20);
    h.Controller->DebugRunCmdExecute();
    QCOMPARE(h.Machine.Registers.B, uint8_t(3));
    QCOMPARE(h.Debugger().LastStopReason(), TStopReason::stBreak);
    QVERIFY(sawWaiting);
    // The run ends back at the HLT, four bytes after the start of the program.
    QCOMPARE(h.Machine.Registers.PC, uint16_t(0x2004));
    // The last wake-up ran the handler and the JMP back to the HLT, nothing while waiting.
    QCOMPARE(h.Debugger().RunSteps(), stepsWhileWaiting + 1 + 3 + 2);
}

// Tool windows first open clear of the screen's panes and of each other, keep their place relative
// to the main window across sessions, and are placed anew when the saved place is off the screen.
void TimingWindowsTest::ToolWindowsStayOffThePanesAndComeBackWhereTheyWere() {
    TDebugHarness h;
    h.Window.move(0, 0);
    QVERIFY(h.Enter(TwoSteps));
    h.Controller->ShowTiming1Click();
    h.Controller->ShowInterrupts1Click();
    TfrmTiming* timing = h.Controller->Timing();
    TfrmInterrupts* interrupts = h.Controller->Interrupts();
    const std::vector<QRect> panes = h.Screen().PaneRectsOnScreen();
    // The screen reports five pane rectangles, and neither tool window may touch any of them.
    QCOMPARE(panes.size(), std::size_t(5));
    for (QWidget* window : {static_cast<QWidget*>(timing), static_cast<QWidget*>(interrupts)})
        for (const QRect& pane : panes)
            QVERIFY2(!window->frameGeometry().intersects(pane), window->objectName().toLatin1());
    QVERIFY(!timing->frameGeometry().intersects(interrupts->frameGeometry()));

    // Put somewhere else by the user; Terminate hides both (their items unchecked), the next
    // Debug Mode shows both again where they were, beside the main window that moved meanwhile.
    const QRect area = timing->screen()->availableGeometry();
    // Puts the Timing window 20 pixels inside the bottom-right corner of the available area.
    const QPoint put = area.bottomRight() - QPoint(timing->width() + 20, timing->height() + 20);
    timing->move(put);
    h.Controller->DebugTerminateCmdExecute();
    QVERIFY(!timing->isVisible());
    QVERIFY(!interrupts->isVisible());
    QVERIFY(!h.Controller->ShowTimingChecked());
    // Terminate also clears the interrupts-in-use flag; it comes back only because the window
    // reopens in the next session.
    QVERIFY(!h.Debugger().InterruptsInUse);
    h.Window.move(0, 10);
    QVERIFY(h.Enter(TwoSteps));
    QVERIFY(timing->isVisible());
    QVERIFY(interrupts->isVisible());
    QVERIFY(h.Controller->ShowTimingChecked());
    QVERIFY(h.Controller->ShowInterruptsChecked());
    QVERIFY(h.Debugger().InterruptsInUse); // opened in this debug session
    // The main window moved down by 10, so the Timing window follows it by the same 10: its place
    // is kept relative to the main window.
    QCOMPARE(timing->pos(), put + QPoint(0, 10));

    // Closed by the user: stays closed at the next Debug Mode.
    interrupts->close();
    h.Controller->DebugTerminateCmdExecute();
    QVERIFY(h.Enter(TwoSteps));
    QVERIFY(timing->isVisible());
    QVERIFY(!interrupts->isVisible());

    // What the settings file keeps, and a new start from it.
    const TToolWindowSettings kept = h.Controller->ToolWindowSettings();
    // Three open flags: Timing at index 1 open, Interrupts at index 2 closed, index 0 never
    // opened.
    QCOMPARE(kept.Open, (std::array<bool, 3>{false, true, false}));
    const TToolWindowPlace place{put.x(), put.y(), timing->width(), timing->height()};
    // The kept place is the offset from the main window at (0, 10), which equals put, plus the
    // window's size.
    QCOMPARE(kept.Place[1], ToolWindowPlaceText(place));
    // Interrupts keeps a place once it has been placed, even though it is now closed.
    QVERIFY(!kept.Place[2].empty()); // placed once
    TDebugHarness next;
    next.Window.move(0, 0);
    next.Controller->SetToolWindowSettings(kept);
    QVERIFY(next.Enter(TwoSteps));
    QVERIFY(next.Controller->Timing()->isVisible());
    QVERIFY(!next.Controller->Interrupts()->isVisible());
    // With the new main window at (0, 0), the offset puts Timing exactly at put.
    QCOMPARE(next.Controller->Timing()->pos(), put);

    // A place that is off the screen now is placed anew.
    TToolWindowSettings away = kept;
    // A place outside the available area is not used; the window is placed again inside the area
    // and clear of every pane.
    away.Place[1] = "5000,5000,100,50";
    TDebugHarness third;
    third.Window.move(0, 0);
    third.Controller->SetToolWindowSettings(away);
    QVERIFY(third.Enter(TwoSteps));
    QVERIFY(area.contains(third.Controller->Timing()->frameGeometry()));
    for (const QRect& pane : third.Screen().PaneRectsOnScreen())
        QVERIFY(!third.Controller->Timing()->frameGeometry().intersects(pane));
}

QTEST_MAIN(TimingWindowsTest)
#include "timing_windows_test.moc"
