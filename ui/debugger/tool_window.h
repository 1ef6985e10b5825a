#pragma once
// TDebugToolWindow: what the debugging tool windows (Source, Timing, Interrupts) share. Each
// opens beside the main window where the screen has room, else where the debug screen's
// panes are not; it keeps its place (relative to the main window) and whether it is open, so
// Terminate only hides it and the next Debug Mode brings it back where it was. It shows the
// debugger's state whenever it is shown, closes with Esc, and tells the main window when the
// user closed it.

#include "core/debugger/tool_window_place.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vantrix::debugui {

class TDebugToolWindow : public QWidget {
    Q_OBJECT
public:
    TDebugToolWindow(QWidget* mainWindow, Qt::WindowFlags flags, TToolWindow kind);

    TToolWindow Kind() const { return Kind_; }

    // The user closed the window: the main window unchecks its menu item.
    std::function<void()> OnClosed;
    // The debug screen's panes in screen coordinates: a window that opens stays off them.
    std::function<std::vector<QRect>()> PaneRects;

    // Open in debug mode: shown by the user and not closed by him since. Hiding it at
    // Terminate keeps this, so Reopen brings it back.
    bool WantedOpen() const { return WantedOpen_; }
    void SetWantedOpen(bool open) { WantedOpen_ = open; }
    // Shown again for Debug Mode, without taking the keyboard from the debug screen.
    void Reopen();

    // Where the window is (or was last) relative to the main window; nothing before it was
    // ever placed.
    std::optional<TToolWindowPlace> Place() const;
    // A place from the settings file, taken the next time the window opens (where it fits
    // the screen).
    void SetPlace(std::optional<TToolWindowPlace> place) { Place_ = place; }

protected:
    // The window is being shown: bring what it shows up to date.
    virtual void Shown() {}
    // The smallest size the placing may give it; its size as it is for a window that keeps
    // its size.
    virtual QSize SmallestSize() const { return size(); }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceOnShow();
    std::optional<TToolWindowPlace> CurrentPlace() const;
    // The frame around the client area: the window's own once shown, else the main window's.
    QMargins FrameMargins() const;
    bool Resizable() const { return SmallestSize() != size(); }

    QWidget* MainWindow_;
    TToolWindow Kind_;
    bool WantedOpen_ = false;
    std::optional<TToolWindowPlace> Place_;
};

// The frame rectangles of the main window's other visible tool windows (the ports window too).
std::vector<QRect> OtherToolWindows(const QWidget& tool, const QWidget& mainWindow);

} // namespace vantrix::debugui
