#pragma once
// The program's start: the file argument, the hand-over to a running copy, the splash,
// the windows in their order, and the message loop.

#include <QString>

#include <functional>

namespace vantrix::shell {

class TfrmVantrix;

// The first of (a) the argument, (b) the program folder + argument, (c) the current
// directory + argument that names an existing file; empty when none does.
QString ResolveCommandLineFile(const QString& argument, const QString& programFolder,
                               const QString& currentDirectory);

class TSingleInstanceServer;

// The running copy's answers come from the main window, and only while it is shown: a copy
// whose window is gone or not yet there never takes a file. Closing the window ends the
// program, whatever else is still on the screen (the splash in its first seconds). The
// function returned tells whether that happened.
std::function<bool()> ServeAndEndWithMainWindow(TfrmVantrix& window, TSingleInstanceServer& server);

// Runs Vantrix; argc/argv as main received them. windowCreated runs once the main window
// exists, before it shows: the parts plug in there and then build the menus (BuildMenus);
// without it the window builds its own. Returns the exit code.
int RunVantrix(int argc, char** argv, const std::function<void(TfrmVantrix&)>& windowCreated = {});

} // namespace vantrix::shell
