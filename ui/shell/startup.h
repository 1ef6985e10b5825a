#pragma once
// The program's start: the file argument, the hand-over to a running copy, the splash,
// the windows in their order, and the message loop.

#include <QString>

namespace vantrix::shell {

// The first of (a) the argument, (b) the program folder + argument, (c) the current
// directory + argument that names an existing file; empty when none does.
QString ResolveCommandLineFile(const QString& argument, const QString& programFolder,
                               const QString& currentDirectory);

// Runs Vantrix; argc/argv as main received them. Returns the exit code.
int RunVantrix(int argc, char** argv);

} // namespace vantrix::shell
