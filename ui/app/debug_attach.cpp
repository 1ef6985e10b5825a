/*
 * Creates the debugger controller as a child of the main window and connects it in both
 * directions. Its host callbacks let the controller read the active page, show compile results,
 * swap the pages for the debug screen and refresh the window's actions. The registry's debug
 * actions then receive the controller's handlers and enabling rules, and a Stop action with its
 * tool button is added, followed by the Timing and Interrupts commands and the run-speed
 * drop-down. DebuggerOf finds the controller again among the window's direct children by the
 * object name "DebugController", and returns null until such a child exists.
 */
#include "app/debug_attach.h"

#include "common/services.h"
#include "debugger/debug_colors.h"
#include "debugger/debug_controller.h"
#include "shell/icons.h"
#include "shell/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace vantrix::debugui {

namespace {

// -1 is what the plain commands pass; 0 and 1 are passed only by the two Hot Rescue choices below,
// which check one and clear the other.
shell::TActionUpdate When(bool enabled, int checked = -1) {
    return {enabled, checked};
}

// Closing the window ends debug mode before the pages are asked about, also in a run.
class TCloseGuard : public QObject {
public:
    // The guard's parent is the controller, so the filter lives exactly as long as the controller
    // it calls.
    TCloseGuard(TDebugController* controller, QWidget* window)
        : QObject(controller), Controller_(controller) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets the close event go on to the window, which asks about the pages
        // only after debug mode has ended here.
        if (event->type() == QEvent::Close) Controller_->TerminateForClose();
        return false;
    }

private:
    TDebugController* Controller_;
};

// Tools menu: the Timing and Interrupts windows after Show Ports. Tool bar: the Run button's
// drop-down chooses the run speed.
void AddTimingCommands(shell::TfrmVantrix& window, TDebugController& controller) {
    shell::TActionRegistry& a = window.Actions();
    TDebugController* c = &controller;
    // Each new item is placed after the one named first, which gives Show Ports, Show Timing, Show
    // Interrupts in the Tools menu; both follow the same enabling rule as Show Ports.
    QAction* timing = a.Add(
        {shell::menus::Tools, shell::act::ShowPorts1}, shell::act::ShowTiming1,
        QStringLiteral("Show &Timing"), QKeySequence(QStringLiteral("Ctrl+Alt+T")),
        QStringLiteral("Show the T-state counter"), [c] { c->ShowTiming1Click(); },
        [c] { return When(c->ShowPortsEnabled()); });
    QAction* interrupts = a.Add(
        {shell::menus::Tools, shell::act::ShowTiming1}, shell::act::ShowInterrupts1,
        QStringLiteral("Show &Interrupts"), QKeySequence(QStringLiteral("Ctrl+Alt+I")),
        QStringLiteral("Show the interrupts window"), [c] { c->ShowInterrupts1Click(); },
        [c] { return When(c->ShowPortsEnabled()); });
    for (QAction* item : {timing, interrupts})
        item->setCheckable(true);

    auto* speeds = new QMenu(&window);
    speeds->setObjectName(QStringLiteral("RunSpeedMenu"));
    auto* group = new QActionGroup(speeds);
    // One checkable item per speed, all in one exclusive group; the separator after index 1 sets
    // the first two speeds apart from the rest.
    for (int i = 0; i < RunSpeedCount; ++i) {
        const TRunSpeed speed = TRunSpeed(i);
        QAction* item = speeds->addAction(
            QString::fromUtf8(RunSpeedName(speed).data(), qsizetype(RunSpeedName(speed).size())));
        item->setObjectName(QStringLiteral("RunSpeed%1").arg(i));
        item->setCheckable(true);
        item->setActionGroup(group);
        // The controller is the connection's context, so the item stops calling it once the
        // controller is destroyed.
        QObject::connect(item, &QAction::triggered, c, [c, speed] { c->SetRunSpeed(speed); });
        if (i == 1) speeds->addSeparator();
    }
    // The check mark is taken again from the debugger's RunSpeed each time the menu opens, matched
    // through the "RunSpeed%1" object name, because SetRunSpeed can also be called from outside
    // this menu.
    QObject::connect(speeds, &QMenu::aboutToShow, speeds, [speeds, c] {
        const int current = int(c->Debugger().RunSpeed);
        for (QAction* item : speeds->actions())
            if (item->objectName() == QStringLiteral("RunSpeed%1").arg(current))
                item->setChecked(true);
    });
    // Without a "tbtnRun" button the speed menu is still built but reachable nowhere.
    if (auto* run = window.findChild<QToolButton*>(QStringLiteral("tbtnRun"))) {
        run->setMenu(speeds);
        run->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The tool bar is full at the window's 630 pixels: the three drop-down buttons (Open, Run,
    // Hot Rescue) take narrower arrows, so the Run button's costs no room and Exit stays.
    if (auto* bar = window.findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
        bar->setStyleSheet(
            bar->styleSheet() +
            QStringLiteral(" QToolButton::menu-button { width: 8px; border: none; }"));
        // Every split button on the bar gets the same 33x24 size, not only the Run button.
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            if (button->popupMode() == QToolButton::MenuButtonPopup) button->setFixedSize(33, 24);
    }
}

} // namespace

// Searching only direct children keeps a widget deeper in the tree that has the same name from
// being returned.
TDebugController* DebuggerOf(shell::TfrmVantrix& window) {
    return window.findChild<TDebugController*>(QStringLiteral("DebugController"),
                                               Qt::FindDirectChildrenOnly);
}

TDebugController* AttachDebugger(shell::TfrmVantrix& window) {
    auto* controller = new TDebugController(window.Machine, window.Assembler(), &window);
    window.SetDebugScreen(controller->Screen());
    ui::ApplyNormalCursor(controller->Ports());
    shell::TActionRegistry& a = window.Actions();

    TDebugHost& host = controller->Host;
    // Returns false with both outputs untouched when no page is active; otherwise it hands over
    // the page's current text, saved or not.
    host.ActiveSource = [&window](std::vector<std::string>& lines, std::string& fileName) {
        shell::TEditor* editor = window.ActiveEditor();
        if (!editor) return false;
        lines = editor->Utf8Lines();
        fileName = editor->FileName.toStdString();
        return true;
    };
    host.ShowCompileMessages = [&window](const TCompileResult& result) {
        window.ShowCompileResult(result);
    };
    // The status bar stays in simple mode while the debug screen is shown, and also when no page
    // is open; PageControlChange runs again only on the way back to the pages.
    host.ShowDebugScreen = [&window](bool on) {
        window.ShowDebugScreen(on);
        window.SetSimpleMode(on || window.PageCount() == 0);
        if (!on) window.PageControlChange();
    };
    host.SetSimpleText = [&window](const QString& text) { window.SetSimpleText(text); };
    // A run shows its status in the pane font, unbolded; any other state puts the window's
    // standard status-bar font back.
    host.SetRunFont = [&window](bool running) {
        if (running) {
            QFont font = PaneFont();
            font.setBold(false);
            window.statusBar()->setFont(font);
        } else {
            window.statusBar()->setFont(shell::TfrmVantrix::StatusBarFont());
        }
    };
    host.ShowMessage = [](const TMessage& message) { ui::ShowMessageBox(message); };
    host.UpdateActions = [&a] { a.UpdateAll(); };
    host.SetShowPortsChecked = [&a](bool checked) {
        a.Action(shell::act::ShowPorts1)->setChecked(checked);
    };
    // An action name the registry does not know is ignored.
    host.SetWindowChecked = [&a](const QString& action, bool checked) {
        if (QAction* item = a.Action(action)) item->setChecked(checked);
    };

    // Handlers.
    const struct {
        const char* Name;
        void (TDebugController::*Handler)();
    } handlers[] = {
        {shell::act::DebugMode1, &TDebugController::DebugMode1Click},
        {shell::act::DebugTerminateCmd, &TDebugController::DebugTerminateCmdExecute},
        {shell::act::DebugReloadCmd, &TDebugController::DebugReloadCmdExecute},
        {shell::act::DebugBreakpointCmd, &TDebugController::DebugBreakpointCmdExecute},
        {shell::act::DebugBreakpointStateCmd, &TDebugController::DebugBreakpointStateCmdExecute},
        {shell::act::DebugRunHereCmd, &TDebugController::DebugRunHereCmdExecute},
        {shell::act::DebugTraceIntoCmd, &TDebugController::DebugTraceIntoCmdExecute},
        {shell::act::DebugStepOverCmd, &TDebugController::DebugStepOverCmdExecute},
        {shell::act::DebugRunCmd, &TDebugController::DebugRunCmdExecute},
        {shell::act::DebugHotRescueCmd, &TDebugController::DebugHotRescueCmdExecute},
        {shell::act::DebugUndoCmd, &TDebugController::DebugUndoCmdExecute},
        {shell::act::ShowPorts1, &TDebugController::ShowPorts1Click},
        {shell::act::MenuItem00, &TDebugController::MenuItem00Click},
        {shell::act::MenuItemPC, &TDebugController::MenuItemPCClick},
    };
    // The member pointer is copied into each lambda, because the table is a local that goes away
    // when this function returns.
    for (const auto& h : handlers) {
        const auto handler = h.Handler;
        a.SetExecute(QString::fromLatin1(h.Name),
                     [controller, handler] { (controller->*handler)(); });
    }

    // Enabling: the run actions follow the debugger; Breakpoint and Breakpoint State keep the
    // Project menu's rule; Undo works in debug mode only, so the editor keeps Ctrl+Backspace.
    const auto runRule = [controller] { return When(controller->RunActionsEnabled()); };
    // The six run commands share a single rule object, so they are all enabled or all disabled
    // together.
    for (const char* name :
         {shell::act::DebugTerminateCmd, shell::act::DebugReloadCmd, shell::act::DebugTraceIntoCmd,
          shell::act::DebugStepOverCmd, shell::act::DebugRunCmd, shell::act::DebugHotRescueCmd})
        a.SetUpdate(QString::fromLatin1(name), runRule);
    a.SetUpdate(shell::act::DebugRunHereCmd,
                [controller] { return When(controller->RunHereEnabled()); });
    a.SetUpdate(shell::act::DebugUndoCmd, [controller] { return When(controller->UndoEnabled()); });
    // The two Hot Rescue items are checked as a pair: HotRescueFromPC true checks MenuItemPC and
    // clears MenuItem00, false does the reverse.
    a.SetUpdate(shell::act::MenuItem00,
                [controller] { return When(true, controller->HotRescueFromPC() ? 0 : 1); });
    a.SetUpdate(shell::act::MenuItemPC,
                [controller] { return When(true, controller->HotRescueFromPC() ? 1 : 0); });
    a.Action(shell::act::ShowPorts1)->setCheckable(true);

    // Stop: enabled only during a run.
    QAction* stop = a.Add(
        shell::act::DebugStopCmd, QStringLiteral("&Stop"), {},
        QStringLiteral("Stop the running program (Alt+Break, Ctrl+Break, Esc)"),
        [controller] { controller->DebugStopCmdExecute(); },
        [controller] { return When(controller->StopEnabled()); });
    stop->setIcon(shell::ToolIcon(QStringLiteral("Stop")));
    stop->setToolTip(stop->statusTip());
    // Stop starts out disabled; it becomes usable only once an update finds StopEnabled true.
    stop->setEnabled(false);
    // After Run Here.
    window.InsertToolButton(stop, shell::act::DebugRunHereCmd, QStringLiteral("tbtnStop"));

    AddTimingCommands(window, *controller);

    // No pointer is kept: the controller owns the guard through its parent link.
    new TCloseGuard(controller, &window);
    // A single refresh at the end applies every rule set above, so no action keeps its default
    // state until the first user event.
    a.UpdateAll();
    return controller;
}

} // namespace vantrix::debugui
