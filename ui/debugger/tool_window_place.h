#pragma once
// Where a debugging tool window (Source, Timing, Interrupts) first opens: beside the main
// window, so it covers neither the debug screen nor the other tool windows.

class QWidget;

namespace vantrix::debugui {

// Right of the main window where the screen has room, else below it, else over its right part;
// below any other of its tool windows already there.
void PlaceBesideMainWindow(QWidget& tool, const QWidget& mainWindow);

} // namespace vantrix::debugui
