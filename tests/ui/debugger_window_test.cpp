// The debugger in the main window: the run actions through their shortcuts, the status
// bar, the Stop button, Terminate and the close query.

#include "app/debug_attach.h"
#include "app/source_attach.h"
#include "app/vantrix_app.h"
#include "debug_controller.h"
#include "shell/editor.h"
#include "shell/main_window.h"
#include "shell_test_support.h"
#include "source_window.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace vantrix;
using namespace vantrix::shell;

namespace {

const char* const Program = R"(
        MVI A,05H       ; 2000
        CALL sub        ; 2002
        MVI C,01H       ; 2005
        HLT             ; 2007
sub:    MVI B,07H       ; 2008
        RET             ; 200A
)";

// Each test builds one main window with all parts attached, with the program already in an unnamed
// editor page; Ctrl+F10 then takes that page into debug mode.
struct TWindow {
    // Declared before Window, so the directory is created first and removed only after the window
    // is destroyed. The window's settings file lives inside it for the whole test.
    QTemporaryDir Dir;
    TfrmVantrix Window;
    // Stays null until the constructor looks the controller up, which it can do only after
    // AttachParts has run.
    debugui::TDebugController* Debug = nullptr;

    // The order matters: the settings path is set before the parts attach, DebuggerOf is called
    // only after AttachParts, and the window must be active before any QTest key is sent. If the
    // wait fails, QVERIFY returns from the constructor before the editor page is opened.
    explicit TWindow(const char* program) {
        Window.Settings.File.SetPath(Dir.filePath(QStringLiteral("Vantrix.ini")));
        app::AttachParts(Window);
        Debug = debugui::DebuggerOf(Window);
        Window.show();
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        TEditor* page = Window.OpenEditorPage(QString(), false);
        page->setText(QString::fromLatin1(program));
    }
    // Sends the key to whatever has the focus, as a user's keystroke would, so shortcuts and
    // screen keys take their real route. It falls back to the window itself when no widget has the
    // focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &Window, key, modifiers);
    }
    uint16_t PC() const { return Window.Machine.Registers.PC; }
    // Calls UpdateAll first, so the answer reflects the machine state after the last key rather
    // than whatever an earlier update left.
    bool Enabled(const char* name) {
        Window.Actions().UpdateAll();
        return Window.Actions()[QString::fromLatin1(name)]->isEnabled();
    }
};

} // namespace

class DebuggerWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test builds a window. The status bar width check depends on the fonts
    // these substitutions pick.
    void initTestCase() { InstallFontSubstitutions(); }
    void ShortcutsDriveTheDebugger();
    void StopButtonAndCloseDuringARun();
    void UndoKeyBelongsToTheEditorOutsideDebugMode();
    void ToolBarButtonsAndHotRescueDropDown();
    void KeyHintsFitTheStatusBar();
    void ScreenKeysReachItWhereverTheFocusIs();
    void EscInThePortsWindowStopsARun();
};

void DebuggerWindowTest::ShortcutsDriveTheDebugger() {
    TScriptedPrompts prompts;
    TWindow w(Program);
    // Before debug mode, trace and stop are both off.
    QVERIFY(!w.Enabled("DebugTraceIntoCmd"));
    QVERIFY(!w.Enabled("DebugStopCmd"));

    // Ctrl+F10 enters debug mode. The debug screen becomes the window's screen and the status bar
    // switches to its simple text.
    w.Key(Qt::Key_F10, Qt::ControlModifier);
    QVERIFY(w.Window.Machine.DebugModeActive);
    QCOMPARE(w.Window.DebugScreen(), static_cast<QWidget*>(w.Debug->Screen()));
    QVERIFY(w.Debug->Screen()->isVisible());
    QVERIFY(w.Window.SimpleMode());
    // While stopped, every listed action is on; Stop is on only while a run goes on.
    for (const char* name : {"DebugTraceIntoCmd", "DebugStepOverCmd", "DebugRunCmd",
                             "DebugRunHereCmd", "DebugTerminateCmd", "DebugReloadCmd",
                             "DebugHotRescueCmd", "DebugBreakpointCmd", "ShowPorts1"})
        QVERIFY2(w.Enabled(name), name);
    QVERIFY(!w.Enabled("DebugStopCmd"));

    // MVI is two bytes, so PC goes from 2000 to 2002.
    w.Key(Qt::Key_F7); // MVI A,05
    QCOMPARE(w.Window.Machine.Registers.A, 5);
    QCOMPARE(w.PC(), 0x2002);
    QCOMPARE(w.Window.SimpleText(), QString());
    // CALL is three bytes: sub runs in full, setting B to 7, and PC lands on the return address
    // 2002 + 3 = 2005.
    w.Key(Qt::Key_F8); // CALL sub, stepped over
    QCOMPARE(w.PC(), 0x2005);
    QCOMPARE(w.Window.Machine.Registers.B, 7);

    // The cursor follows PC onto the line at 2005.
    QCOMPARE(w.Debug->Debugger().Listing.Line(w.Debug->Debugger().CursorLine()).Address, 0x2005);
    // Run Here to the HLT line, then undo its step.
    w.Key(Qt::Key_Down);
    QCOMPARE(w.Debug->Debugger().Listing.Line(w.Debug->Debugger().CursorLine()).Address, 0x2007);
    // F4 runs to the cursor line at 2007. On the way it executes MVI C,01, which gives C = 1.
    w.Key(Qt::Key_F4);
    QCOMPARE(w.PC(), 0x2007);
    QCOMPARE(w.Window.Machine.Registers.C, 1);
    // Undo restores the state before Run Here: PC 2005 and C 0.
    w.Key(Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(w.PC(), 0x2005);
    QCOMPARE(w.Window.Machine.Registers.C, 0);

    // A breakpoint on the PC line: F9 stops at once, Ctrl+F5 switches it.
    w.Key(Qt::Key_F5);
    // F5 on the cursor line, which undo has put back on 2005, adds one breakpoint. Ctrl+F5 then
    // disables it and enables it again.
    QCOMPARE(w.Window.Machine.Breakpoints.size(), std::size_t(1));
    w.Key(Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(!w.Window.Machine.Breakpoints[0].Enabled);
    w.Key(Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(w.Window.Machine.Breakpoints[0].Enabled);
    // The breakpoint sits on the PC line, so the run stops before executing anything. No prompt is
    // shown for a breakpoint stop.
    w.Key(Qt::Key_F9);
    QCOMPARE(w.PC(), 0x2005);
    QCOMPARE(w.Window.SimpleText(), QStringLiteral("  Execution stopped due to breakpoint ..."));
    QVERIFY(prompts.Shown.isEmpty());
    // The second F9 leaves the breakpoint, executes MVI C and stops on HLT at 2007. That stop
    // raises one information message.
    w.Key(Qt::Key_F9); // on to the HLT
    QCOMPARE(w.PC(), 0x2007);
    QCOMPARE(w.Window.SimpleText(), QStringLiteral("Execution is terminated ..."));
    QCOMPARE(prompts.Shown.size(), 1);
    QCOMPARE(prompts.Shown[0].Text,
             QStringLiteral("Execution is terminated due to \"HLT\" instruction"));
    QCOMPARE(prompts.Shown[0].Kind, TMessageKind::mkInformation);

    // Navigation keys reach the screen through the window.
    w.Key(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(w.Debug->Debugger().View.ActivePane, pnRegisters);
    QVERIFY(!w.Enabled("DebugRunHereCmd"));
    w.Key(Qt::Key_Left, Qt::ControlModifier);
    QVERIFY(w.Enabled("DebugRunHereCmd"));

    // Show Ports toggles the window.
    w.Key(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(w.Debug->Ports()->isVisible());
    QVERIFY(w.Window.Actions()[QStringLiteral("ShowPorts1")]->isChecked());

    // Terminate: the editor comes back with the focus; the ports window closes.
    w.Window.activateWindow();
    w.Key(Qt::Key_F2, Qt::ControlModifier);
    QVERIFY(!w.Window.Machine.DebugModeActive);
    QVERIFY(!w.Debug->Ports()->isVisible());
    QVERIFY(!w.Window.Actions()[QStringLiteral("ShowPorts1")]->isChecked());
    QVERIFY(!w.Window.SimpleMode());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Window.ActiveEditor()));
    QVERIFY(!w.Enabled("DebugTraceIntoCmd"));
    // After Terminate, entering debug mode is offered again.
    QVERIFY(w.Enabled("DebugMode1"));
}

void DebuggerWindowTest::StopButtonAndCloseDuringARun() {
    TScriptedPrompts prompts;
    TWindow w("loop:   INR C\n        JMP loop\n");
    auto* stop = w.Window.findChild<QToolButton*>(QStringLiteral("tbtnStop"));
    QVERIFY(stop);
    w.Key(Qt::Key_F10, Qt::ControlModifier);
    // Stop is off until a run starts.
    QVERIFY(!stop->isEnabled());
    bool stopEnabled = false, traceEnabled = true;
    // This fires only because the run lets events through. F9 below returns only once the run has
    // stopped, so the flags are read afterwards.
    QTimer::singleShot(150, [&] {
        w.Window.Actions().UpdateAll();
        stopEnabled = stop->isEnabled();
        traceEnabled = w.Window.Actions()[QStringLiteral("DebugTraceIntoCmd")]->isEnabled();
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    w.Key(Qt::Key_F9);
    QVERIFY(stopEnabled);
    QVERIFY(!traceEnabled);
    // The Stop button reports the same status text as Alt+Break.
    QCOMPARE(w.Window.SimpleText(), QStringLiteral("  Execution stopped due to  Alt+Break ..."));
    QVERIFY(w.Window.Machine.DebugModeActive);

    // Closing the window in the middle of a run ends debug mode; nothing runs afterwards.
    uint8_t counted = 0;
    // C is read at the moment of the close. If it is unchanged after F9 returns, no instruction
    // ran after the close.
    QTimer::singleShot(150, [&] {
        w.Window.close();
        counted = w.Window.Machine.Registers.C;
    });
    // Queued before the run, because the close asks whether to save the modified page while F9 is
    // still blocking.
    prompts.Answers.enqueue(QMessageBox::No); // the modified page is not saved
    w.Key(Qt::Key_F9);
    QVERIFY(!w.Window.Machine.DebugModeActive);
    QVERIFY(!w.Window.Machine.Executing);
    QCOMPARE(w.Window.Machine.Registers.C, counted);
    QCOMPARE(w.Debug->Debugger().LastStopReason(), TStopReason::stTerminated);
}

// A traced step survives Terminate (A stays 5). Outside debug mode Ctrl+Backspace does not undo
// that step, and Undo is off.
void DebuggerWindowTest::UndoKeyBelongsToTheEditorOutsideDebugMode() {
    TWindow w(Program);
    w.Key(Qt::Key_F10, Qt::ControlModifier);
    w.Key(Qt::Key_F7);
    w.Key(Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(w.Window.Machine.Registers.A, 5);
    QVERIFY(!w.Enabled("DebugUndoCmd"));
    w.Key(Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(w.Window.Machine.Registers.A, 5);
    QCOMPARE(w.PC(), 0x2002);
}

void DebuggerWindowTest::ToolBarButtonsAndHotRescueDropDown() {
    TWindow w(Program);
    struct TButton {
        const char* Name;
        const char* Hint;
    };
    const TButton buttons[] = {
        {"tbtnStepInto", "Trace into any call instruction"},
        {"tbtnStepOver", "Step over any call instruction"},
        {"tbtnRun", "Run program"},
        {"tbtnRunHere", "Run program till the current line"},
        {"tbtnTerminate", "Terminate debug mode"},
        {"tbtnReload", "Reload the file into debug mode"},
        {"ToolButton29", "Regenerate the screen lines"},
    };
    // The buttons keep their own hints after their actions change (enabling on entry).
    w.Key(Qt::Key_F10, Qt::ControlModifier);
    QVERIFY(w.Enabled("DebugTraceIntoCmd"));
    // Checked after entering debug mode, when the actions have just changed their enabled state.
    for (const TButton& b : buttons) {
        auto* button = w.Window.findChild<QToolButton*>(QString::fromLatin1(b.Name));
        QVERIFY2(button, b.Name);
        QVERIFY2(button->isEnabled(), b.Name);
        QCOMPARE(button->toolTip(), QString::fromLatin1(b.Hint));
        QCOMPARE(button->statusTip(), QString::fromLatin1(b.Hint));
    }
    // The Stop button sits after Run Here.
    auto* bar = w.Window.findChild<QToolBar*>(QStringLiteral("ToolBar"));
    const QList<QAction*> items = bar->actions();
    // Positions are found through each action's widget; actions without a widget are skipped.
    qsizetype runHere = -1, stop = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QWidget* widget = bar->widgetForAction(items[i]);
        if (!widget) continue;
        if (widget->objectName() == QStringLiteral("tbtnRunHere")) runHere = i;
        if (widget->objectName() == QStringLiteral("tbtnStop")) stop = i;
    }
    QVERIFY(runHere >= 0);
    QCOMPARE(stop, runHere + 1);

    // Hot Rescue's drop-down: a click inverts the clicked item, the other takes its old state.
    QAction* from0000 = w.Window.Actions()[QStringLiteral("MenuItem00")];
    QAction* fromPC = w.Window.Actions()[QStringLiteral("MenuItemPC")];
    QVERIFY(!from0000->isChecked() && fromPC->isChecked());
    fromPC->trigger();
    QVERIFY(from0000->isChecked() && !fromPC->isChecked());
    QVERIFY(!w.Debug->HotRescueFromPC());
    from0000->trigger();
    QVERIFY(!from0000->isChecked() && fromPC->isChecked());
    QVERIFY(w.Debug->HotRescueFromPC());
}

// After a visit to the memory pane the arrows and the pane keys still work, and the
// keyboard never lands on a tool button.
void DebuggerWindowTest::ScreenKeysReachItWhereverTheFocusIs() {
    TScriptedPrompts prompts;
    TWindow w(Program);
    w.Key(Qt::Key_F10, Qt::ControlModifier);
    TDebugger& debugger = w.Debug->Debugger();
    struct TVisit {
        Qt::Key There;
        Qt::KeyboardModifiers ThereModifiers;
        Qt::Key Back;
        Qt::KeyboardModifiers BackModifiers;
    };
    const TVisit visits[] = {
        {Qt::Key_Left, Qt::ControlModifier, Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_F6, Qt::ShiftModifier, Qt::Key_F6, Qt::NoModifier},
        {Qt::Key_Left, Qt::ControlModifier, Qt::Key_F7, Qt::NoModifier}};
    for (const TVisit& visit : visits) {
        // Each visit starts from the code pane, whatever the previous visit left.
        debugger.View.ActivePane = pnCode;
        // Ctrl+Left and Shift+F6 both reach the memory pane from the code pane.
        w.Key(visit.There, visit.ThereModifiers);
        QCOMPARE(debugger.View.ActivePane, pnMemory);
        const auto row = debugger.View.GridRow;
        w.Key(Qt::Key_Down);
        QCOMPARE(debugger.View.GridRow, row + 1);
        // The way back differs per visit. After each one the arrows and Ctrl+Left/Right must still
        // reach the screen.
        w.Key(visit.Back, visit.BackModifiers); // F7: a step puts the code pane in front
        QCOMPARE(debugger.View.ActivePane, pnCode);
        QVERIFY(!qobject_cast<QToolButton*>(QApplication::focusWidget()));
        const uint32_t line = debugger.CursorLine();
        w.Key(Qt::Key_Down);
        QCOMPARE(debugger.CursorLine(), line + 1);
        w.Key(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(debugger.View.ActivePane, pnRegisters);
        w.Key(Qt::Key_Left, Qt::ControlModifier);
    }
    // A key sent to a tool button still reaches the screen.
    auto* button = w.Window.findChild<QToolButton*>(QStringLiteral("tbtnRun"));
    // The button never takes the focus. A key sent straight to it must still move the screen's
    // pane.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(button, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(debugger.View.ActivePane, pnRegisters);
}

// Esc in any window of the program during a run stops the run and leaves the window open
// (the ports, source, timing and interrupts windows alike); Ctrl+Break there does the same.
void DebuggerWindowTest::EscInThePortsWindowStopsARun() {
    TScriptedPrompts prompts;
    TWindow w("loop:   INR C\n        JMP loop\n");
    auto* source = w.Window.findChild<debugui::TfrmSource*>();
    w.Key(Qt::Key_F10, Qt::ControlModifier);
    // All four tool windows are opened, so each one can receive the break keys.
    for (const char* show : {"ShowPorts1", "ShowSource1", "ShowTiming1", "ShowInterrupts1"})
        w.Window.Actions()[QString::fromLatin1(show)]->trigger();
    const QList<QWidget*> windows{w.Debug->Ports(), source, w.Debug->Timing(),
                                  w.Debug->Interrupts()};
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    };
    for (QWidget* window : windows) {
        QVERIFY(window && window->isVisible());
        // Esc and Ctrl+Break (Key_Cancel) are each tried in every window.
        for (const TKey key :
             {TKey{Qt::Key_Escape, Qt::NoModifier}, TKey{Qt::Key_Cancel, Qt::ControlModifier}}) {
            bool running = false;
            // The key arrives while the run loop lets events through.
            QTimer::singleShot(0, [&] {
                running = w.Debug->Debugger().Running();
                QKeyEvent press(QEvent::KeyPress, key.Key, key.Modifiers);
                QApplication::sendEvent(window, &press);
            });
            QTimer net; // only against a hang, should the key miss the run
            net.setSingleShot(true);
            QObject::connect(&net, &QTimer::timeout, [&] { w.Debug->DebugStopCmdExecute(); });
            net.start(30000);
            // Blocks until the key, or the safety net, stops the loop.
            w.Key(Qt::Key_F9);
            QVERIFY2(running, qPrintable(window->objectName()));
            QCOMPARE(w.Window.SimpleText(),
                     QStringLiteral("  Execution stopped due to  Alt+Break ..."));
            // During a run, Esc stops the run and leaves the window open.
            QVERIFY2(window->isVisible(), qPrintable(window->objectName()));
            QVERIFY(w.Window.Machine.DebugModeActive);
        }
    }
    // Outside a run Esc closes the tool windows as before.
    for (QWidget* window : windows) {
        // With no run going, the same key closes the window.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
}

// The moc include must follow the Q_OBJECT class. Member definitions may still follow it, as
// KeyHintsFitTheStatusBar does below.
QTEST_MAIN(DebuggerWindowTest)
#include "debugger_window_test.moc"

void DebuggerWindowTest::KeyHintsFitTheStatusBar() {
    TScriptedPrompts prompts;
    TWindow w(Program);
    w.Key(Qt::Key_F10, Qt::ControlModifier);
    QVERIFY(w.Window.Machine.DebugModeActive);
    // Also after a run, which swaps the status font and back.
    w.Key(Qt::Key_F9);
    for (Qt::Key modifier : {Qt::Key_Shift, Qt::Key_Control}) {
        // Processing events lets the hint reach its status label before it is read.
        QTest::keyPress(w.Debug->Screen(), modifier);
        QApplication::processEvents();
        const QString hint = w.Window.SimpleText();
        QVERIFY(hint.startsWith(QStringLiteral("[")));
        QLabel* label = nullptr;
        // The hint is looked for in the visible status bar label that shows exactly that text.
        for (QLabel* l : w.Window.statusBar()->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == hint) label = l;
        QVERIFY(label);
        // The text's pixel width must not exceed the label's content width, or the hint would be
        // cut off.
        QVERIFY2(label->fontMetrics().horizontalAdvance(hint) <= label->contentsRect().width(),
                 qPrintable(hint));
        QTest::keyRelease(w.Debug->Screen(), modifier);
    }
}
