/*
 * Attaches each part to the main window in a fixed order and builds the menus last. The debugger
 * comes first because the Source window and the options dialogs look it up through DebuggerOf.
 */
#include "app/vantrix_app.h"

#include "app/check_attach.h"
#include "app/debug_attach.h"
#include "app/options_attach.h"
#include "app/source_attach.h"
#include "shell/find_replace.h"
#include "shell/main_window.h"
#include "shell/print_commands.h"
#include "shell/recovery.h"
#include "shell/startup.h"
#include "tools/tools_attach.h"

namespace vantrix::app {

void LoadToolsSettings(tools::TToolsSettings& values, const ui::TSettingsFile& file) {
    // Delegates to the settings file's Load for this section.
    file.Load(values);
}

void AttachParts(shell::TfrmVantrix& window) {
    debugui::AttachDebugger(window);
    AttachSourceWindow(window);
    shell::AttachFindReplace(window);
    AttachOptionsDialogs(window);
    shell::AttachPrinting(window);
    shell::AttachExport(window);
    tools::TToolsController* tools = tools::AttachTools(window);
    // Uses the tools controller returned by the line above.
    LoadToolsSettings(tools->Settings, window.Settings.File);
    shell::AttachRecovery(window);
    AttachProgramCheck(window);
    // Built last, so every action the parts added appears in the menus.
    window.BuildMenus();
}

int RunVantrix(int argc, char** argv) {
    return shell::RunVantrix(argc, argv, AttachParts);
}

} // namespace vantrix::app
