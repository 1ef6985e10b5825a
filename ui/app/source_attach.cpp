/*
 * Creates the Source window for the debug controller and wires it into the main window: colouring
 * and font from the editor, a checkable Project menu action, and updates on each program load and
 * state shown. TDebugKeys filters key events in the window, so the debug shortcuts still work
 * while it has the keyboard. F5 becomes a breakpoint toggle at the caret line.
 */
#include "app/source_attach.h"

#include "app/debug_attach.h"
#include "debugger/debug_controller.h"
#include "debugger/source_window.h"
#include "shell/editor.h"
#include "shell/highlighter.h"
#include "shell/main_window.h"

#include <QKeyEvent>

namespace vantrix::app {

namespace {

// The debug keys (F4, F7, F8, F9, Ctrl+Backspace, ...) reach the main window's actions also
// while the Source window has the keyboard; F5 there belongs to the page's caret line.
class TDebugKeys : public QObject {
public:
    TDebugKeys(shell::TfrmVantrix& window, debugui::TfrmSource* source)
        : QObject(source), Window_(window), Source_(source) {
        // The filter is installed on the window and on the children that exist now. A widget added
        // later is not filtered.
        source->installEventFilter(this);
        for (QWidget* child : source->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            // F5 is also the window's Breakpoint shortcut, which would mark the code pane's
            // line: claimed here, it arrives as a key press below.
            auto* key = static_cast<QKeyEvent*>(event);
            if (QKeySequence(key->keyCombination()) != QKeySequence(Qt::Key_F5)) return false;
            // Accepting the override stops Qt from firing the window's F5 shortcut and delivers
            // the key as a KeyPress instead.
            key->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence typed(key->keyCombination());
        if (typed == QKeySequence(Qt::Key_F5)) {
            int line = 0, index = 0;
            Source_->Source()->getCursorPosition(&line, &index);
            // The caret's line is handled as a click in the margin of that line.
            Source_->MarginClick(line);
            return true;
        }
        shell::TActionRegistry& a = Window_.Actions();
        using namespace shell::act;
        for (const char* name :
             {DebugRunHereCmd, DebugTraceIntoCmd, DebugStepOverCmd, DebugRunCmd, DebugUndoCmd,
              DebugReloadCmd, DebugTerminateCmd, DebugBreakpointStateCmd, ShowSource1}) {
            QAction* action = a.Action(QString::fromLatin1(name));
            // The match is against the action's own shortcut, so a shortcut changed elsewhere is
            // followed without editing this list.
            if (action->shortcut() != typed) continue;
            // Enabled states are brought up to date before the check. A matching key is consumed
            // even when its action is disabled.
            a.UpdateAll();
            if (action->isEnabled()) action->trigger();
            return true;
        }
        return false;
    }

private:
    shell::TfrmVantrix& Window_;
    debugui::TfrmSource* Source_;
};

} // namespace

debugui::TfrmSource* AttachSourceWindow(shell::TfrmVantrix& window) {
    debugui::TDebugController* controller = debugui::DebuggerOf(window);
    // No controller means no Source window, and the caller gets nullptr.
    if (!controller) return nullptr;
    auto* source = new debugui::TfrmSource(*controller, &window);
    if (shell::TSyn8085AsmSyn* shared = window.Highlighter())
        source->SetLexer(new shell::TSyn8085Lexer(*shared, source));
    const auto applyFont = [source, &window] {
        const QFont font = shell::EditorFont(window.Settings.Editor);
        if (auto* lexer = dynamic_cast<shell::TSyn8085Lexer*>(source->Source()->lexer()))
            lexer->SetBaseFont(font);
        source->SetSourceFont(font);
    };
    // The font is applied once now, then again each time the editor settings are applied.
    applyFont();
    QObject::connect(&window, &shell::TfrmVantrix::EditorSettingsApplied, source, applyFont);

    shell::TActionRegistry& a = window.Actions();
    // After Run, before the list and object file entries.
    QAction* show = a.Add(
        {shell::menus::Project, shell::act::DebugRunCmd}, shell::act::ShowSource1,
        QStringLiteral("Show &Source"), QKeySequence(QStringLiteral("Ctrl+Alt+U")),
        QStringLiteral("Show the compiled source with the line of PC"),
        [source, &window, &a] {
            // Outside debug mode the action does nothing.
            if (!window.Machine.DebugModeActive) return;
            if (source->isVisible()) {
                source->close();
            } else {
                source->show();
                source->raise();
            }
            // The check mark follows the window's actual visibility after the toggle.
            a.Action(shell::act::ShowSource1)->setChecked(source->isVisible());
        },
        [source, &window] {
            // Enabled only in debug mode, and checked while the window is visible.
            return shell::TActionUpdate{window.Machine.DebugModeActive, source->isVisible()};
        });
    show->setCheckable(true);
    // Starts disabled until the update function first reports debug mode.
    show->setEnabled(false);
    // Closing the window by its own frame also clears the check mark.
    source->OnClosed = [&a] { a.Action(shell::act::ShowSource1)->setChecked(false); };

    QObject::connect(controller, &debugui::TDebugController::ProgramLoaded, source,
                     &debugui::TfrmSource::ProgramLoaded);
    QObject::connect(controller, &debugui::TDebugController::StateShown, source, [source, &window] {
        // Terminate hides the window; the next Debug Mode shows it again.
        if (source->isVisible() && window.Machine.DebugModeActive) source->ShowState();
    });
    // The controller can now show, hide and place the window with the other tool windows.
    controller->RegisterToolWindow(source);
    // The filter's parent is the Source window, which owns and deletes it.
    new TDebugKeys(window, source);
    return source;
}

} // namespace vantrix::app
