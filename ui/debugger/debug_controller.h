#pragma once
// TDebugController: the debugger's side of the main window. It owns the debugger, the debug
// screen, the ports window and ExecTimer; it carries out the debug actions, pumps the
// window's events between the run's slices, previews the keys of the debug screen and shows
// what the debugger's replies ask for. The main window reaches it through TDebugHost.

#include "core/debugger/debugger.h"
#include "debug_screen.h"
#include "interrupts_window.h"
#include "ports_window.h"
#include "timing_window.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QKeyEvent;
class QTimer;

namespace vantrix::debugui {

// What the controller needs of the main window. Empty members fall back to plain Qt boxes
// or do nothing.
struct TDebugHost {
    // The active page's lines (UTF-8) and file name; false when no page is open.
    std::function<bool(std::vector<std::string>& lines, std::string& fileName)> ActiveSource;
    // A failed compilation's lines for the message window.
    std::function<void(const TCompileResult&)> ShowCompileMessages;
    // true: the debug screen replaces the pages; false: the pages come back, the editor
    // has the focus and the status bar shows its panels.
    std::function<void(bool on)> ShowDebugScreen;
    std::function<void(const QString&)> SetSimpleText;
    // The status bar's font during a run ("Courier New") and after it.
    std::function<void(bool running)> SetRunFont;
    std::function<void(const TMessage&)> ShowMessage;
    // An input box; nullopt for Cancel.
    std::function<std::optional<QString>(const TInputRequest&)> AskText;
    // The actions' enabling changed.
    std::function<void()> UpdateActions;
    // The check of "Show &Ports".
    std::function<void(bool checked)> SetShowPortsChecked;
    // The check of another menu item that shows a tool window ("ShowTiming1", ...).
    std::function<void(const QString& action, bool checked)> SetWindowChecked;
};

class TDebugController : public QObject {
    Q_OBJECT
public:
    // window: the main window; key presses inside it reach the debug screen first.
    TDebugController(TMachineState& machine, TAssemblerState& assembler, QWidget* window);
    ~TDebugController() override;

    TDebugHost Host;
    // Length of one run slice; the window's events are processed between two slices.
    std::chrono::microseconds SliceLength{4000};

    TDebugger& Debugger() { return Debugger_; }
    TDebugScreen* Screen() const { return Screen_; }
    TfrmPorts* Ports() const { return Ports_; }
    TfrmTiming* Timing() const { return Timing_; }
    TfrmInterrupts* Interrupts() const { return Interrupts_; }
    QTimer* ExecTimer() const { return ExecTimer_; }

    // ---- actions
    void DebugMode1Click();
    void DebugTerminateCmdExecute();
    void DebugReloadCmdExecute();
    void DebugBreakpointCmdExecute();
    // The breakpoint of the listing line that starts at the address on or off, as F5 there.
    void ToggleBreakpointAt(uint16_t address);
    void DebugBreakpointStateCmdExecute();
    void DebugRunHereCmdExecute();
    void DebugTraceIntoCmdExecute();
    void DebugStepOverCmdExecute();
    void DebugRunCmdExecute();
    void DebugHotRescueCmdExecute();
    void DebugUndoCmdExecute();
    // Stop (tool bar, Esc and Ctrl+Break on the debug screen): Alt+Break for keyboards
    // without a Pause/Break key.
    void DebugStopCmdExecute();
    void ShowPorts1Click();
    void ShowTiming1Click();
    void ShowInterrupts1Click();
    // The run speed drop-down; a run in progress keeps the speed it started with.
    void SetRunSpeed(TRunSpeed speed);
    void MenuItem00Click();
    void MenuItemPCClick();
    // The close query: debug mode ends first, also in the middle of a run.
    void TerminateForClose();

    // ---- enabling
    bool RunActionsEnabled() const { return Debugger_.RunActionsEnabled(); }
    bool RunHereEnabled() const { return Debugger_.RunHereEnabled(); }
    bool BreakpointActionsEnabled() const { return Debugger_.BreakpointActionsEnabled(); }
    bool StopEnabled() const { return Debugger_.Running(); }
    bool UndoEnabled() const { return Debugger_.Machine.DebugModeActive; }
    bool ShowPortsEnabled() const { return Debugger_.Machine.DebugModeActive; }
    bool ShowTimingChecked() const { return ShowTimingChecked_; }
    bool ShowInterruptsChecked() const { return ShowInterruptsChecked_; }
    bool HotRescueFromPC() const { return Debugger_.HotRescueFromPC; }

    // A tool window of debug mode (Source, Timing, Interrupts): it opens off the debug
    // screen's panes, Terminate hides it and the next Debug Mode shows it again where it was.
    // `action` is the menu item whose check the controller keeps (empty: the window's own).
    void RegisterToolWindow(TDebugToolWindow* window, bool* checked = nullptr,
                            const QString& action = QString());
    // Which tool windows are open in debug mode and where, for the settings file.
    TToolWindowSettings ToolWindowSettings() const;
    void SetToolWindowSettings(const TToolWindowSettings& values);

    // One key of the debug screen as the main window previews it; true when it was taken.
    bool PreviewKey(QKeyEvent* event, bool press);

signals:
    // Debug mode was entered or reloaded with a new compilation.
    void ProgramLoaded();
    // The debugger's state was shown anew: after a step, the end of a run, Undo, a
    // breakpoint change, an edit, and when debug mode ends.
    void StateShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnterOrReload(bool reload);
    void HandleReply(TReply reply);
    void PumpRun();
    // A paced run: the panes, the ports window and the tool windows as they are now.
    void LiveRefresh();
    void RefreshToolWindows();
    // Sleeps until `due`, letting window events through (they end the wait early).
    void WaitForEvents(std::chrono::steady_clock::time_point due);
    void ToggleToolWindow(QWidget* window, bool& checked, const QString& action);
    // Terminate, or a Debug Mode that failed: hidden, still open for the next Debug Mode.
    void HideToolWindows();
    void ReopenToolWindows();
    void ExecTimerTimer();
    void SetStatus(const QString& text);
    void ShowMessage(const TMessage& message);
    std::optional<QString> AskText(const TInputRequest& request);
    void UpdateActions();
    void SetCanvasBusy(bool busy);
    bool IsScreenKeyTarget(QObject* watched) const;
    bool InProgramWindow(QObject* watched) const;
    void TakeBreakKey(const QKeyEvent& event);

    TDebugger Debugger_;
    QPointer<QWidget> Window_;
    QPointer<TDebugScreen> Screen_;
    QPointer<TfrmPorts> Ports_;
    QPointer<TfrmTiming> Timing_;
    QPointer<TfrmInterrupts> Interrupts_;
    struct TToolEntry {
        QPointer<TDebugToolWindow> Window;
        bool* Checked;
        QString Action;
    };
    std::vector<TToolEntry> ToolWindows_;
    QTimer* PaceTimer_ = nullptr;
    bool ShowTimingChecked_ = false;
    bool ShowInterruptsChecked_ = false;
    QTimer* ExecTimer_ = nullptr;
    bool ShowPortsChecked_ = false;
    // Ctrl+Break: the Ctrl release that follows must not wipe the stop message.
    bool KeepStatusOnModifierRelease_ = false;
};

// The debugger's key for a Qt key event.
TKeyEvent ToDebugKey(const QKeyEvent& event);

} // namespace vantrix::debugui
