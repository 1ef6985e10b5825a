#pragma once
// TDebugToolWindow: what the debugging tool windows (Source, Timing, Interrupts) share. Each
// opens beside the main window the first time, shows the debugger's state whenever it is
// shown, closes with Esc, and tells the main window when it was closed.

#include <QWidget>

#include <functional>

namespace vantrix::debugui {

class TDebugToolWindow : public QWidget {
    Q_OBJECT
public:
    TDebugToolWindow(QWidget* mainWindow, Qt::WindowFlags flags);

    // The window was closed: the main window unchecks its menu item.
    std::function<void()> OnClosed;

protected:
    // The window is being shown: bring what it shows up to date.
    virtual void Shown() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* MainWindow_;
    bool Placed_ = false;
};

// Right of the main window where the screen has room, else below it, else over its right part;
// below any other of its tool windows already there.
void PlaceBesideMainWindow(QWidget& tool, const QWidget& mainWindow);

} // namespace vantrix::debugui
