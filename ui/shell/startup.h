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

// Runs Vantrix; argc/argv as main received them. windowCreated runs once the main window
// exists, before it shows: the parts plug in there and then build the menus (BuildMenus);
// without it the window builds its own. Returns the exit code.
int RunVantrix(int argc, char** argv, const std::function<void(TfrmVantrix&)>& windowCreated = {});

} // namespace vantrix::shell
