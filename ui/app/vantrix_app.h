#pragma once
// Vantrix put together: the shell's start-up with the debugger and the options dialogs
// attached to the main window.

namespace vantrix::app {

// argc/argv as main received them; returns the exit code.
int RunVantrix(int argc, char** argv);

} // namespace vantrix::app
