#pragma once
// The tool bar's small pictures, drawn by the program itself, each with a brighter
// variant shown while the mouse is over the button.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace vantrix::shell {

// Names: New Open Save SaveAll SaveAs Close Print Cut Copy Paste Undo Redo Find Replace
// TraceInto StepOver Run RunHere Terminate Reload HotRescue Exit Stop.
QIcon ToolIcon(const QString& name);

// A tab's modified mark: a small red dot, or an empty picture of the same size.
QIcon PageMarkIcon(bool modified);

// The pictures of the splash window and the About box.
QPixmap SplashPicture(int width, int height);
QPixmap AboutPicture(int width, int height);

} // namespace vantrix::shell
