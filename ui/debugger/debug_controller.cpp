/*
 * Connects the debugger core to the Qt window. Each debugger reply (TReply) becomes status text, a
 * redraw, a message, a beep or a text prompt, and a run happens in slices inside a pump that keeps
 * handling events between them. The Host callbacks let the main window supply its own status bar,
 * message boxes and menu checks; every callback is tested for null before it is called. The
 * controller owns the debug screen and the ports, timing and interrupts windows. An event filter
 * on the whole application sees every key first: during a run break keys go to RequestBreak, and
 * otherwise keys go to the debugger when the screen is their target.
 */
#include "debug_controller.h"

#include "common/action_names.h"

#include "debug_colors.h"

#include "common/services.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace vantrix::debugui {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// X11 turns Ctrl+Pause into the Break keysym, which Qt passes on without a key code.
constexpr quint32 XkBreak = 0xff6b;

// Alt+Break, and the keys that stand in for it on keyboards without Pause/Break.
bool IsBreakKey(const QKeyEvent& event, bool onScreen) {
    // Pause, Cancel and the X11 Break keysym (which has no Qt key code) always count as break
    // keys. Esc counts only when onScreen, that is, in a program window.
    const int key = event.key();
    return key == Qt::Key_Pause || key == Qt::Key_Cancel ||
           ((key == 0 || key == Qt::Key_unknown) && event.nativeVirtualKey() == XkBreak) ||
           (onScreen && key == Qt::Key_Escape);
}

} // namespace

// Keys with no case here keep the TKeyEvent default Key. Plus and Minus count only from the
// keypad. Letters map from Qt's upper-case key codes, so Shift+C and C both give 'C', with Shift
// recorded separately.
TKeyEvent ToDebugKey(const QKeyEvent& event) {
    TKeyEvent key;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    key.Shift = modifiers & Qt::ShiftModifier;
    key.Ctrl = modifiers & Qt::ControlModifier;
    key.Alt = modifiers & Qt::AltModifier;
    const bool keypad = modifiers & Qt::KeypadModifier;
    const int code = event.key();
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key.Key = TKey::kyEnter; break;
    case Qt::Key_Up: key.Key = TKey::kyUp; break;
    case Qt::Key_Down: key.Key = TKey::kyDown; break;
    case Qt::Key_Left: key.Key = TKey::kyLeft; break;
    case Qt::Key_Right: key.Key = TKey::kyRight; break;
    case Qt::Key_PageUp: key.Key = TKey::kyPageUp; break;
    case Qt::Key_PageDown: key.Key = TKey::kyPageDown; break;
    case Qt::Key_Home: key.Key = TKey::kyHome; break;
    case Qt::Key_End: key.Key = TKey::kyEnd; break;
    case Qt::Key_F6: key.Key = TKey::kyF6; break;
    case Qt::Key_Insert: key.Key = TKey::kyInsert; break;
    case Qt::Key_Delete: key.Key = TKey::kyDelete; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: key.Key = TKey::kyTab; break;
    case Qt::Key_Shift: key.Key = TKey::kyShift; break;
    case Qt::Key_Control: key.Key = TKey::kyControl; break;
    case Qt::Key_Plus:
        if (keypad) key.Key = TKey::kyNumPlus;
        break;
    case Qt::Key_Minus:
        if (keypad) key.Key = TKey::kyNumMinus;
        break;
    default:
        if (code >= Qt::Key_A && code <= Qt::Key_Z) {
            key.Key = TKey::kyLetter;
            key.Letter = char('A' + (code - Qt::Key_A));
        }
        break;
    }
    return key;
}

TDebugController::TDebugController(TMachineState& machine, TAssemblerState& assembler,
                                   QWidget* window)
    : QObject(window), Debugger_(machine, assembler), Window_(window) {
    setObjectName(QStringLiteral("DebugController"));
    // The screen is created without a parent, which is why the destructor deletes it through the
    // QPointer.
    Screen_ = new TDebugScreen(Debugger_);
    Screen_->OnHint = [this](const QString& text) { SetStatus(text); };
    Screen_->OnPaneClick = [this] { UpdateActions(); };

    Ports_ = new TfrmPorts(machine, window);
    // Closing the ports window clears the flag and the host's menu check so the menu toggle stays
    // in step. It also redraws the screen if debug mode is still active.
    Ports_->OnClosed = [this] {
        ShowPortsChecked_ = false;
        if (Host.SetShowPortsChecked) Host.SetShowPortsChecked(false);
        if (Debugger_.Machine.DebugModeActive && Screen_) Screen_->RedrawDebugScreen();
    };
    // The debugger reports port activity to this observer. The destructor removes it before the
    // ports window can go away.
    Debugger_.SetPortsObserver(&Ports_->Observer());

    Timing_ = new TfrmTiming(Debugger_, window);
    Timing_->OnClosed = [this] {
        ShowTimingChecked_ = false;
        if (Host.SetWindowChecked) Host.SetWindowChecked(shell::act::ShowTiming1, false);
    };
    Interrupts_ = new TfrmInterrupts(machine, window);
    Interrupts_->OnClosed = [this] {
        ShowInterruptsChecked_ = false;
        if (Host.SetWindowChecked) Host.SetWindowChecked(shell::act::ShowInterrupts1, false);
    };
    RegisterToolWindow(Timing_, &ShowTimingChecked_, shell::act::ShowTiming1);
    RegisterToolWindow(Interrupts_, &ShowInterruptsChecked_, shell::act::ShowInterrupts1);
    Debugger_.SetMessageBoxHook([this](const TMessage& message) { ShowMessage(message); });

    TListingHooks& hooks = Debugger_.Listing.Hooks;
    hooks.ListingRegenerated = [this] {
        if (Screen_ && Debugger_.Machine.DebugModeActive) Screen_->RedrawDebugScreen();
    };
    // User input is excluded so that keys and clicks cannot start actions while the listing is
    // being regenerated; painting and timers still run.
    hooks.LetMessagesThrough = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.SetStatusText = [this](const std::string& text) { SetStatus(FromUtf8(text)); };

    // Fires every 100 ms while started (from PumpRun until the run ends) to animate the status
    // text and refresh the tool windows.
    ExecTimer_ = new QTimer(this);
    ExecTimer_->setObjectName(QStringLiteral("ExecTimer"));
    ExecTimer_->setInterval(100);
    connect(ExecTimer_, &QTimer::timeout, this, [this] { ExecTimerTimer(); });
    // No slot is connected: its only job is to wake the event loop when WaitForEvents sleeps until
    // a paced due time.
    PaceTimer_ = new QTimer(this);
    PaceTimer_->setSingleShot(true);
    PaceTimer_->setTimerType(Qt::PreciseTimer);

    // Filters keys for every object in the application, so break keys work from any window of the
    // program.
    qApp->installEventFilter(this);
}

TDebugController::~TDebugController() {
    // The filter, the ports observer and the listing hooks are removed first, so that the core and
    // Qt no longer call into a half-destroyed controller.
    qApp->removeEventFilter(this);
    Debugger_.SetPortsObserver(nullptr);
    Debugger_.Listing.Hooks = {};
    delete Screen_.data(); // not yet handed to a parent, or still owned by the window
}

// ---- what the replies ask for ------------------------------------------------------------

void TDebugController::SetStatus(const QString& text) {
    if (Host.SetSimpleText) Host.SetSimpleText(text);
}

void TDebugController::ShowMessage(const TMessage& message) {
    // A host that shows messages itself takes them all; otherwise a message box is chosen by kind,
    // with every kind other than error and warning shown as information.
    if (Host.ShowMessage) {
        Host.ShowMessage(message);
        return;
    }
    const QString text = FromUtf8(message.Text);
    switch (message.Kind) {
    case TMessageKind::mkError: QMessageBox::critical(Window_, QString(), text); break;
    case TMessageKind::mkWarning: QMessageBox::warning(Window_, QString(), text); break;
    default: QMessageBox::information(Window_, QString(), text); break;
    }
}

std::optional<QString> TDebugController::AskText(const TInputRequest& request) {
    if (Host.AskText) return Host.AskText(request);
    QInputDialog box(Window_);
    box.setWindowTitle(FromUtf8(request.Caption));
    box.setLabelText(FromUtf8(request.Prompt));
    box.setTextValue(FromUtf8(request.Text));
    ui::WidenForCaption(box);
    ui::KeepAboveToolWindows(box);
    // A cancelled dialog gives nullopt, which ends the HandleReply loop without answering.
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue();
}

void TDebugController::UpdateActions() {
    if (Host.UpdateActions) Host.UpdateActions();
}

void TDebugController::SetCanvasBusy(bool busy) {
    if (!Screen_) return;
    if (busy)
        Screen_->setCursor(Qt::BusyCursor);
    else
        Screen_->unsetCursor();
}

// Each reply may ask for text. The answer goes to Debugger_.Answer, and the new reply is handled
// the same way until there is no request, the user cancels, or a run begins. A run hands over to
// PumpRun, which calls HandleReply again with the reply that ends the run, so UpdateActions and
// StateShown are reached from that call.
void TDebugController::HandleReply(TReply reply) {
    for (;;) {
        if (reply.StatusText) SetStatus(FromUtf8(*reply.StatusText));
        if (Screen_) Screen_->RedrawDebugScreen();
        RefreshToolWindows();
        if (reply.Message) ShowMessage(*reply.Message);
        if (reply.WarningBeep) QApplication::beep();
        if (reply.Running) {
            PumpRun();
            return;
        }
        if (!reply.Input) break;
        const TInputRequest request = *reply.Input;
        const std::optional<QString> text = AskText(request);
        if (!text) break;
        reply = Debugger_.Answer(request, text->toStdString());
    }
    UpdateActions();
    emit StateShown();
}

// ---- the run pump ------------------------------------------------------------------------

void TDebugController::PumpRun() {
    // processEvents inside the loop can destroy the controller, for example when the window
    // closes. After that, alive is null and no member may be touched.
    QPointer<TDebugController> alive(this);
    SetCanvasBusy(true);
    if (Host.SetRunFont) Host.SetRunFont(true);
    ExecTimer_->start();
    UpdateActions();

    // Paced speeds sleep between slices until the clock lets the next instruction start,
    // and show the run about 20 times a second; full speed keeps the screen quiet.
    using TClock = std::chrono::steady_clock;
    constexpr auto RefreshPeriod = std::chrono::milliseconds(50);
    constexpr auto ShortestSleep = std::chrono::milliseconds(2);
    const TMachineState& m = Debugger_.Machine;
    // The pacer starts from the current time and T-state count, so its budget and due time measure
    // from the start of this run.
    TRunPacer pacer(Debugger_.ClockMHz, Debugger_.RunSpeed);
    pacer.Start(TClock::now(), m.TStates);
    TClock::time_point nextRefresh = TClock::now() + RefreshPeriod;

    std::optional<TReply> end;
    for (;;) {
        const TClock::time_point now = TClock::now();
        // A slice has no step limit and ends after SliceLength or when the pacer's budget is
        // spent. A returned reply means the run is over.
        end = Debugger_.RunSlice(std::numeric_limits<uint64_t>::max(), now + SliceLength,
                                 pacer.Budget(now, m.TStates));
        if (end) break;
        if (Debugger_.WaitingForInterrupt()) {
            // A HLT waiting for an interrupt: sleep until an event (a click in the Interrupts
            // window, a stop key) or the next refresh of the counter.
            if (TClock::now() >= nextRefresh) {
                if (pacer.Paced()) LiveRefresh();
                nextRefresh = TClock::now() + RefreshPeriod;
            }
            WaitForEvents(nextRefresh);
        } else if (pacer.Paced()) {
            if (TClock::now() >= nextRefresh) {
                LiveRefresh();
                nextRefresh = TClock::now() + RefreshPeriod;
            }
            // Sleeps at least 2 ms so a due time that has just passed does not spin the loop. For
            // example, a due time 0.5 ms away still waits 2 ms. The wait is cut short at the next
            // refresh.
            const TClock::time_point due =
                std::max(pacer.DueTime(m.TStates), TClock::now() + ShortestSleep);
            WaitForEvents(std::min(due, nextRefresh));
        } else {
            // Painting, timers, menus, the ports window and the break keys between two slices.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        // This check is made after every slice, because each branch above processes events.
        if (!alive) return;
    }

    ExecTimer_->stop();
    if (Host.SetRunFont) Host.SetRunFont(false);
    SetCanvasBusy(false);
    // A run ended by Terminate, or by leaving debug mode from an event, has no reply to show; only
    // the actions are updated.
    if (Debugger_.LastStopReason() == TStopReason::stTerminated ||
        !Debugger_.Machine.DebugModeActive) {
        UpdateActions();
        return;
    }
    HandleReply(*end);
}

void TDebugController::WaitForEvents(std::chrono::steady_clock::time_point due) {
    // Rounding up turns a 0.3 ms remainder into 1 ms instead of 0. A due time already past skips
    // the waiting call.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
    if (left.count() > 0) {
        PaceTimer_->start(int(left.count()));
        // Returns after the timer or any other event (a key, a click, painting).
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // A final pass without waiting handles what is already queued, including when no wait was
    // done.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TDebugController::LiveRefresh() {
    if (!Debugger_.Machine.DebugModeActive) return;
    Debugger_.UpdateChangeMarks();
    if (Screen_) Screen_->RenderAll();
    if (Ports_ && Ports_->isVisible()) {
        Ports_->ShowInputPort();
        Ports_->ShowOutputPort();
        Ports_->ShowBottomLabels();
    }
    RefreshToolWindows();
}

void TDebugController::RefreshToolWindows() {
    if (Timing_ && Timing_->isVisible()) Timing_->Refresh();
    if (Interrupts_ && Interrupts_->isVisible()) Interrupts_->Refresh();
}

// Stays idle unless a run is on. The status shows either the waiting-for-interrupt text or the
// next animation frame from the debugger.
void TDebugController::ExecTimerTimer() {
    if (!Debugger_.Running()) return;
    if (Debugger_.WaitingForInterrupt())
        SetStatus(QString::fromLatin1(texts::StatusWaitingForInterrupt));
    else
        SetStatus(FromUtf8(Debugger_.AnimationTick()));
    // The counter and the interrupt lines keep moving at full speed too; the debug screen
    // stays quiet.
    RefreshToolWindows();
}

// ---- actions -----------------------------------------------------------------------------

void TDebugController::DebugMode1Click() {
    if (Debugger_.Machine.DebugModeActive) return;
    EnterOrReload(false);
}

void TDebugController::DebugReloadCmdExecute() {
    if (!Debugger_.RunActionsEnabled()) return;
    EnterOrReload(true);
}

// The host supplies the active source's lines and file name. If there is no callback, or it
// returns false, nothing happens.
void TDebugController::EnterOrReload(bool reload) {
    std::vector<std::string> lines;
    std::string fileName;
    if (!Host.ActiveSource || !Host.ActiveSource(lines, fileName)) return;
    TReply reply;
    {
        // The busy cursor covers compilation and building the screen, which run without the event
        // loop.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        reply =
            reload ? Debugger_.Reload(lines, fileName) : Debugger_.EnterDebugMode(lines, fileName);
        QApplication::restoreOverrideCursor();
    }
    if (!Debugger_.Machine.DebugModeActive) {
        // The compilation failed (or building the screen did): the pages with the message
        // window come back, also after a Reload.
        if (Ports_) Ports_->close();
        HideToolWindows();
        if (Host.ShowDebugScreen) Host.ShowDebugScreen(false);
        if (Host.ShowCompileMessages && !Debugger_.LastCompile.CompileOK)
            Host.ShowCompileMessages(Debugger_.LastCompile);
        SetStatus(QString());
        if (reply.Message) ShowMessage(*reply.Message);
        UpdateActions();
        emit StateShown();
        return;
    }
    if (Host.ShowDebugScreen) Host.ShowDebugScreen(true);
    if (Screen_) {
        Screen_->ClearCanvas();
        Screen_->setFocus();
    }
    if (Ports_) Ports_->RefreshPortsWindow();
    emit ProgramLoaded();
    // Tool windows the user wanted open come back only when debug mode is entered, not on a
    // Reload.
    if (!reload) ReopenToolWindows();
    HandleReply(reply);
}

void TDebugController::DebugTerminateCmdExecute() {
    if (!Debugger_.Machine.DebugModeActive) return;
    const TReply reply = Debugger_.Terminate();
    // The pump's ExecTimer is stopped here, because Terminate can come through the pump's event
    // processing during a run.
    ExecTimer_->stop();
    if (Ports_ && Ports_->isVisible()) Ports_->close();
    HideToolWindows();
    if (Host.ShowDebugScreen) Host.ShowDebugScreen(false);
    if (reply.StatusText) SetStatus(FromUtf8(*reply.StatusText));
    UpdateActions();
    emit StateShown();
}

void TDebugController::TerminateForClose() {
    DebugTerminateCmdExecute();
}

void TDebugController::DebugBreakpointCmdExecute() {
    if (!Debugger_.BreakpointActionsEnabled()) return;
    Debugger_.ToggleBreakpoint();
    if (Screen_) Screen_->DrawCodePane();
    emit StateShown();
}

void TDebugController::ToggleBreakpointAt(uint16_t address) {
    // An existing breakpoint at the address is cleared; only if there was none is one set. When
    // both calls fail, nothing is redrawn.
    if (!Debugger_.ClearBreakpoint(address) && !Debugger_.SetBreakpoint(address)) return;
    if (Screen_) Screen_->DrawCodePane();
    emit StateShown();
}

void TDebugController::DebugBreakpointStateCmdExecute() {
    if (!Debugger_.BreakpointActionsEnabled()) return;
    Debugger_.ToggleBreakpointState();
    if (Screen_) Screen_->DrawCodePane();
    emit StateShown();
}

void TDebugController::DebugTraceIntoCmdExecute() {
    // Running() refuses these actions while a pump is on the stack, since its event processing can
    // deliver menu actions.
    if (!Debugger_.RunActionsEnabled() || Debugger_.Running()) return;
    SetCanvasBusy(true);
    SetStatus(QStringLiteral("  Executing ..."));
    const TReply reply = Debugger_.TraceInto();
    SetCanvasBusy(false);
    HandleReply(reply);
}

void TDebugController::DebugStepOverCmdExecute() {
    if (!Debugger_.RunActionsEnabled() || Debugger_.Running()) return;
    SetCanvasBusy(true);
    const TReply reply = Debugger_.StepOver();
    SetCanvasBusy(false);
    // The screen as the run starts from it (the debugger is busy from here on).
    if (reply.Running && Screen_) Screen_->RenderAll();
    HandleReply(reply);
}

void TDebugController::DebugRunCmdExecute() {
    if (!Debugger_.RunActionsEnabled() || Debugger_.Running()) return;
    const TReply reply = Debugger_.Run();
    if (reply.Running && Screen_) Screen_->RenderAll();
    HandleReply(reply);
}

void TDebugController::DebugRunHereCmdExecute() {
    if (!Debugger_.RunHereEnabled() || Debugger_.Running()) return;
    const TReply reply = Debugger_.RunHere();
    if (reply.Running && Screen_) Screen_->RenderAll();
    HandleReply(reply);
}

void TDebugController::DebugHotRescueCmdExecute() {
    if (!Debugger_.RunActionsEnabled()) return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const TReply reply = Debugger_.HotRescue();
    QApplication::restoreOverrideCursor();
    HandleReply(reply);
}

void TDebugController::DebugUndoCmdExecute() {
    if (!Debugger_.Machine.DebugModeActive) return;
    // Only the panes are redrawn; the tool windows and actions are refreshed because the restored
    // state can change them.
    Debugger_.Undo();
    // During a run the panes stay as they are; the run goes on from the restored state.
    if (Screen_) Screen_->DrawPanes();
    RefreshToolWindows();
    UpdateActions();
    emit StateShown();
}

void TDebugController::DebugStopCmdExecute() {
    if (Debugger_.Running()) Debugger_.RequestBreak();
}

void TDebugController::ShowPorts1Click() {
    if (!Debugger_.Machine.DebugModeActive || !Ports_) return;
    // The flag is cleared by OnClosed, not here, so closing the window by its frame has the same
    // effect.
    if (ShowPortsChecked_) {
        Ports_->close(); // FormClose unchecks
    } else {
        ShowPortsChecked_ = true;
        if (Host.SetShowPortsChecked) Host.SetShowPortsChecked(true);
        Ports_->show();
        Ports_->raise();
    }
}

// checked is the controller's own flag, passed by reference; OnClosed clears the same flag, which
// keeps both paths in step.
void TDebugController::ToggleToolWindow(QWidget* window, bool& checked, const QString& action) {
    if (!Debugger_.Machine.DebugModeActive || !window) return;
    if (checked) {
        window->close(); // its OnClosed unchecks
        return;
    }
    checked = true;
    if (Host.SetWindowChecked) Host.SetWindowChecked(action, true);
    window->show();
    window->raise();
}

void TDebugController::RegisterToolWindow(TDebugToolWindow* window, bool* checked,
                                          const QString& action) {
    window->PaneRects = [this] {
        // The window's layout first: on entering debug mode the screen may not have its
        // place yet.
        if (Window_ && Window_->layout()) Window_->layout()->activate();
        return Screen_ ? Screen_->PaneRectsOnScreen() : std::vector<QRect>();
    };
    ToolWindows_.push_back({window, checked, action});
}

// Uses hide(), not close(), so the windows' OnClosed handlers do not run; the flags and host menu
// checks are cleared here instead.
void TDebugController::HideToolWindows() {
    for (const TToolEntry& entry : ToolWindows_) {
        if (!entry.Window || !entry.Window->isVisible()) continue;
        entry.Window->hide();
        if (entry.Checked) *entry.Checked = false;
        if (!entry.Action.isEmpty() && Host.SetWindowChecked)
            Host.SetWindowChecked(entry.Action, false);
    }
}

void TDebugController::ReopenToolWindows() {
    for (const TToolEntry& entry : ToolWindows_) {
        if (!entry.Window || !entry.Window->WantedOpen() || entry.Window->isVisible()) continue;
        if (entry.Checked) *entry.Checked = true;
        if (!entry.Action.isEmpty() && Host.SetWindowChecked)
            Host.SetWindowChecked(entry.Action, true);
        entry.Window->Reopen();
        // The Interrupts window is open in this debug session: HLT waits as when it was
        // opened by hand.
        if (entry.Window == Interrupts_) Debugger_.InterruptsInUse = true;
    }
}

TToolWindowSettings TDebugController::ToolWindowSettings() const {
    TToolWindowSettings values;
    for (const TToolEntry& entry : ToolWindows_) {
        if (!entry.Window) continue;
        // The window's Kind is its slot in the Open and Place arrays of the settings.
        const std::size_t i = std::size_t(entry.Window->Kind());
        values.Open[i] = entry.Window->WantedOpen();
        // A window without a place leaves Place at its default in the returned settings.
        if (const auto place = entry.Window->Place()) values.Place[i] = ToolWindowPlaceText(*place);
    }
    return values;
}

void TDebugController::SetToolWindowSettings(const TToolWindowSettings& values) {
    for (const TToolEntry& entry : ToolWindows_) {
        if (!entry.Window) continue;
        const std::size_t i = std::size_t(entry.Window->Kind());
        entry.Window->SetWantedOpen(values.Open[i]);
        entry.Window->SetPlace(ParseToolWindowPlace(values.Place[i]));
    }
}

void TDebugController::ShowTiming1Click() {
    ToggleToolWindow(Timing_, ShowTimingChecked_, shell::act::ShowTiming1);
}

void TDebugController::ShowInterrupts1Click() {
    ToggleToolWindow(Interrupts_, ShowInterruptsChecked_, shell::act::ShowInterrupts1);
    // From now on in this debug session a HLT with IE on waits for an interrupt.
    if (ShowInterruptsChecked_) Debugger_.InterruptsInUse = true;
}

void TDebugController::SetRunSpeed(TRunSpeed speed) {
    Debugger_.RunSpeed = speed;
    UpdateActions();
}

void TDebugController::MenuItem00Click() {
    Debugger_.HotRescueMenuClick(false);
    UpdateActions();
}

void TDebugController::MenuItemPCClick() {
    Debugger_.HotRescueMenuClick(true);
    UpdateActions();
}

// ---- keys --------------------------------------------------------------------------------

bool TDebugController::IsScreenKeyTarget(QObject* watched) const {
    // Every key of the window goes to the debug screen first, whichever child has the
    // keyboard (the screen, its grid, a tool button).
    if (!Screen_ || !Screen_->isVisible() || !Debugger_.Machine.DebugModeActive) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The screen counts even when it sits in another window; any other widget counts only inside
    // the main window.
    return widget && Window_ && (widget == Screen_ || widget->window() == Window_);
}

bool TDebugController::InProgramWindow(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    QWidget* window = widget->window();
    if ((Window_ && window == Window_) || (Ports_ && window == Ports_) ||
        (Screen_ && window == Screen_->window()))
        return true;
    // The tool windows beside the main window (Source, Timing, Interrupts ...) too; a dialog
    // keeps Esc for itself.
    if (qobject_cast<QDialog*>(window)) return false;
    // Walks the parent chain, so a top-level tool window owned by the main window counts as part
    // of the program.
    for (QWidget* owner = window->parentWidget(); owner; owner = owner->parentWidget())
        if (owner == Window_) return true;
    return false;
}

bool TDebugController::PreviewKey(QKeyEvent* event, bool press) {
    const int code = event->key();
    const TKeyEvent key = ToDebugKey(*event);
    if (!press) {
        // After Ctrl+Break or Shift+Break, the release of that modifier is swallowed so KeyUp does
        // not clear the status text the break left.
        if (KeepStatusOnModifierRelease_ && IsModifierKey(code)) {
            // Taken, so the parents it would propagate to do not clear the text either.
            KeepStatusOnModifierRelease_ = false;
            return true;
        }
        // Releasing Shift or Ctrl clears the hint in debug mode, also during a run.
        const TReply reply = Debugger_.KeyUp(key);
        if (reply.StatusText) SetStatus(FromUtf8(*reply.StatusText));
        return false;
    }
    // During a run only break keys are taken; every other key goes on to its widget.
    if (Debugger_.Running()) {
        if (IsBreakKey(*event, true)) {
            TakeBreakKey(*event);
            return true;
        }
        return false;
    }
    // When the debugger refuses screen input, the key goes on to its widget untouched.
    if (!Debugger_.ScreenInputAllowed()) return false;
    const TReply reply = Debugger_.KeyDown(key);
    HandleReply(reply);
    // Modifiers pass on (menus, shortcuts); every other key belongs to the screen.
    return !IsModifierKey(code);
}

void TDebugController::TakeBreakKey(const QKeyEvent& event) {
    Debugger_.RequestBreak();
    // Remembers whether Ctrl or Shift was held, so the release handling in PreviewKey can keep the
    // status text.
    KeepStatusOnModifierRelease_ = event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
}

bool TDebugController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A break key stops a run from any window of the program; so does Esc in the main
    // window and the ports window (which then stays open).
    if (type == QEvent::KeyPress && Debugger_.Running() &&
        IsBreakKey(*key, InProgramWindow(watched))) {
        TakeBreakKey(*key);
        return true;
    }
    if (!IsScreenKeyTarget(watched)) return false;
    return PreviewKey(key, type == QEvent::KeyPress);
}

} // namespace vantrix::debugui
