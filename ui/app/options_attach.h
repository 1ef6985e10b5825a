#pragma once
// Creates the two options dialogs on the main window, in the order of start-up: the editor
// options (loading the settings file, the file history and the editor settings) and then
// the debugger options (loading section Debugger). Their menu items show them and the
// window's exit saves through them.

namespace vantrix::shell {
class TfrmVantrix;
}

namespace vantrix::app {

// Needs the debugger attached first (AttachDebugger).
void AttachOptionsDialogs(shell::TfrmVantrix& window);

} // namespace vantrix::app
