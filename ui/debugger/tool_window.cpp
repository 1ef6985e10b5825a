#include "tool_window.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vantrix::debugui {

TDebugToolWindow::TDebugToolWindow(QWidget* mainWindow, Qt::WindowFlags flags)
    : QWidget(mainWindow, flags), MainWindow_(mainWindow) {}

void TDebugToolWindow::showEvent(QShowEvent* event) {
    if (!Placed_ && MainWindow_) {
        PlaceBesideMainWindow(*this, *MainWindow_);
        Placed_ = true;
    }
    Shown();
    QWidget::showEvent(event);
}

void TDebugToolWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (OnClosed) OnClosed();
}

void TDebugToolWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlaceBesideMainWindow(QWidget& tool, const QWidget& mainWindow) {
    const QRect main = mainWindow.frameGeometry();
    const QRect area = mainWindow.screen() ? mainWindow.screen()->availableGeometry() : QRect();
    const QSize size = tool.frameGeometry().size();
    QPoint at(main.right() + 4, main.top());
    if (area.isValid() && at.x() + size.width() > area.right()) {
        // Below the main window when it fits there, else over its right part.
        if (main.bottom() + 4 + size.height() <= area.bottom())
            at = QPoint(main.left(), main.bottom() + 4);
        else
            at = QPoint(std::max(area.left(), main.right() - size.width() - 30), main.top() + 60);
    }
    // Below any other tool window already open there.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QWidget* other : mainWindow.findChildren<QWidget*>()) {
            if (other == &tool || !other->isWindow() || !other->isVisible()) continue;
            const QRect taken = other->frameGeometry();
            if (taken.contains(at + QPoint(8, 8))) {
                at.setY(taken.bottom() + 4);
                moved = true;
            }
        }
    }
    if (area.isValid())
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - 80)));
    tool.move(at);
}

} // namespace vantrix::debugui
