#pragma once
// Vantrix put together: the shell's start-up with the debugger, the options dialogs and the
// Tools and Help menus attached to the main window.

namespace vantrix::shell {
class TfrmVantrix;
}
namespace vantrix::tools {
struct TToolsSettings;
}
namespace vantrix::ui {
class TSettingsFile;
}

namespace vantrix::app {

// Section Tools of the settings file into the Tools menu's settings; a missing key keeps its
// default. The section is edited by hand: Vantrix does not write it.
void LoadToolsSettings(tools::TToolsSettings& values, const ui::TSettingsFile& file);

// Every part plugged into the main window in the program's order, then the menus built: the
// window as the user gets it. The settings file's path is set before.
void AttachParts(shell::TfrmVantrix& window);

// argc/argv as main received them; returns the exit code.
int RunVantrix(int argc, char** argv);

} // namespace vantrix::app
