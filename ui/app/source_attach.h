#pragma once
// Plugs the Source window into the main window: "Show &Source" in the Project menu, the
// window following the debugger, the editor's colouring and font, and the debug keys
// typed into the window.

namespace vantrix::shell {
class TfrmVantrix;
}

namespace vantrix::debugui {
class TfrmSource;
}

namespace vantrix::app {

// After AttachDebugger; nullptr without a debugger. The window is the main window's child.
debugui::TfrmSource* AttachSourceWindow(shell::TfrmVantrix& window);

} // namespace vantrix::app
