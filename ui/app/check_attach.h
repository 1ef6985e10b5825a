#pragma once
// Plugs Check Program into the main window: "Chec&k Program" in the Project menu runs the
// teacher's test file against the active page's text, off the window's thread, and lists one
// line per case in the message window.

namespace vantrix::shell {
class TfrmVantrix;
}

namespace vantrix::app {

void AttachProgramCheck(shell::TfrmVantrix& window);

} // namespace vantrix::app
