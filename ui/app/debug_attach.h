#pragma once
// Plugs the debugger into the main window: the debug screen as the window's debug page, the
// debug actions' handlers and enabling rules, the Stop button, the ports window and the
// close query that leaves debug mode first.

namespace vantrix::shell {
class TfrmVantrix;
}

namespace vantrix::debugui {

class TDebugController;

// The controller lives as long as the window (it is the window's child).
TDebugController* AttachDebugger(shell::TfrmVantrix& window);

// The window's controller, or nullptr before AttachDebugger.
TDebugController* DebuggerOf(shell::TfrmVantrix& window);

} // namespace vantrix::debugui
