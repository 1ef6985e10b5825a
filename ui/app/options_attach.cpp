/*
 * Creates the editor options dialog and then, when a debugger is attached, the debugger options
 * dialog and the lab setup that needs both. Each dialog's menu action shows it, and each registers
 * a settings saver with the window. The debugger's tool-window layout is loaded into the
 * controller here and saved through a further saver.
 */
#include "app/options_attach.h"

#include "app/debug_attach.h"
#include "app/lab_setup.h"
#include "debugger/debug_controller.h"
#include "debugger/debugger_options_dialog.h"
#include "shell/editor_options.h"
#include "shell/main_window.h"

namespace vantrix::app {

void AttachOptionsDialogs(shell::TfrmVantrix& window) {
    // A read-only settings file is said once, where the status bar shows text now.
    window.Settings.File.SetNotice([&window](const QString& text) {
        // With pages open, the notice goes to panel 4. Otherwise it goes to the bar's simple text.
        if (window.PageCount() > 0)
            window.SetPanelText(4, text);
        else
            window.SetSimpleText(text);
    });
    auto* editorOptions = new shell::TfrmEditorOptions(window);
    window.Actions().SetExecute(shell::act::EditorOptions1,
                                [editorOptions] { editorOptions->exec(); });
    window.AddSettingsSaver([editorOptions] { return editorOptions->SaveEditorSettings(); });

    debugui::TDebugController* controller = debugui::DebuggerOf(window);
    // Without a controller, only the editor options exist. The debugger options, lab setup and
    // tool-window settings are left out.
    if (!controller) return;
    auto* debuggerOptions =
        new debugui::TfrmDebuggerOptions(*controller, window.Settings.File, &window);
    window.Actions().SetExecute(shell::act::DebuggerOptions1,
                                [debuggerOptions] { debuggerOptions->exec(); });
    window.AddSettingsSaver([debuggerOptions] { return debuggerOptions->SaveDebuggerSettings(); });
    // Runs only here, because it takes both dialogs.
    AttachLabSetup(window, *editorOptions, *debuggerOptions);

    // The tool windows of debug mode: open or not, and where, from the last run.
    TToolWindowSettings toolWindows;
    window.Settings.File.Load(toolWindows);
    // The loaded layout is handed to the controller now. The saver below reads the controller's
    // current layout at exit.
    controller->SetToolWindowSettings(toolWindows);
    window.AddSettingsSaver([controller, &window] {
        return window.Settings.File.Save(
            [controller](ui::TSectionWriter& out) { out.Save(controller->ToolWindowSettings()); });
    });
}

} // namespace vantrix::app
