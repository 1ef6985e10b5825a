#pragma once
// Starts a companion program of the Tools menu, or brings it forward when it already runs.

#include "tools/desktop_windows.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace vantrix::tools {

enum class TToolStart {
    tsNothing,    // neither a title nor a program nor a window of our own
    tsActivated,  // a running window was brought to the front
    tsRestored,   // a minimised window was restored
    tsStarted,    // the program was started
    tsOwnWindow,  // Vantrix's own window for the tool was opened
    tsNotStarted, // no program was found, or it could not be started
};

// $NAME, ${NAME} and a leading ~ replaced from the environment (an unknown name gives "").
QString ExpandEnvironment(const QString& text);

// The executable a tool setting names: a path (relative ones from the program folder), or a
// bare file name in the program folder and then on the search path. Empty when none is found.
QString FindToolProgram(const QString& program, const QString& programFolder);

// Numerra beside Vantrix, in its folder of the build tree, or on the search path.
QString FindNumerraProgram(const QString& programFolder);

// Vantrix's own window for a tool: made on first use, kept for the next choice.
struct TOwnToolWindow {
    QPointer<QWidget> Window;
    std::function<QWidget*()> Create;
};

class TToolLauncher {
public:
    explicit TToolLauncher(std::unique_ptr<TDesktopWindows> desktop = OpenDesktopWindows());

    QString ProgramFolder; // where tools are looked for first; the program's folder
    // Asks a running Numerra of this user to come forward; true when one answered.
    std::function<bool()> RaiseRunningNumerra;

    // The window titled title comes forward (with the information beep), else program is
    // started in workingFolder (empty: the current one), else own's window opens.
    TToolStart StartOrActivateTool(const QString& title, const QString& program,
                                   const QString& workingFolder, TOwnToolWindow* own = nullptr);
    // The running Numerra comes forward (with the beep), else Numerra is started.
    TToolStart StartOrActivateNumerra();

    TDesktopWindows& Desktop() { return *Desktop_; }
    void SetDesktop(std::unique_ptr<TDesktopWindows> desktop) { Desktop_ = std::move(desktop); }

private:
    std::unique_ptr<TDesktopWindows> Desktop_;
};

// Shows a window of this program: restored when minimised, else raised and activated.
TToolStart BringOwnWindowForward(QWidget* window);

} // namespace vantrix::tools
