/*
 * Places, shows and hides the debugger's tool windows relative to the main window. showEvent
 * places a window on each non-spontaneous showing. It goes back to the saved offset from the main
 * window when that frame still fits the screen, and otherwise goes through PlaceToolWindow with
 * the screen area, the debug screen's panes and the other tool windows' frames. hideEvent saves
 * the current offset for the next showing. A user close clears WantedOpen_ and calls OnClosed,
 * while a plain hide keeps it.
 */
#include "tool_window.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace vantrix::debugui {

namespace {

TPlaceRect ToPlace(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

std::vector<TPlaceRect> ToPlaces(const std::vector<QRect>& rects) {
    std::vector<TPlaceRect> places;
    for (const QRect& rect : rects)
        places.push_back(ToPlace(rect));
    return places;
}

QMargins MarginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // Frame thickness per side, as the difference between the frame and client rectangles. It is
    // all zeros while the window system has not framed the window.
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

} // namespace

TDebugToolWindow::TDebugToolWindow(QWidget* mainWindow, Qt::WindowFlags flags, TToolWindow kind)
    : QWidget(mainWindow, flags), MainWindow_(mainWindow), Kind_(kind) {}

void TDebugToolWindow::Reopen() {
    if (isVisible()) return;
    // The window is shown without activation so the debug screen keeps the keyboard. The attribute
    // is cleared right after, so a later showing by the user activates as usual.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

QMargins TDebugToolWindow::FrameMargins() const {
    const QMargins own = MarginsOf(*this);
    // Before the first showing the window's own margins are null, so the main window's frame
    // stands in.
    if (!own.isNull() || !MainWindow_) return own;
    return MarginsOf(*MainWindow_);
}

std::optional<TToolWindowPlace> TDebugToolWindow::CurrentPlace() const {
    if (!MainWindow_) return std::nullopt;
    // Offset of this frame's corner from the main window's frame corner, plus the client size.
    // With the main window at (100,50) and the tool at (900,50), the result is Dx 800, Dy 0.
    const QPoint offset = frameGeometry().topLeft() - MainWindow_->frameGeometry().topLeft();
    return TToolWindowPlace{offset.x(), offset.y(), width(), height()};
}

std::optional<TToolWindowPlace> TDebugToolWindow::Place() const {
    return isVisible() ? CurrentPlace() : Place_;
}

void TDebugToolWindow::PlaceOnShow() {
    if (!MainWindow_) return;
    const QScreen* screen = MainWindow_->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect main = MainWindow_->frameGeometry();
    const QMargins margins = FrameMargins();
    const auto frameSize = [&margins](QSize client) { return client.grownBy(margins); };
    // The frame's corner at `at`, by placing the client area inside it: whether the window
    // manager knows the frame yet (not before the first showing, not always while hidden)
    // does not matter then.
    const auto placeFrame = [&](QPoint at, QSize client) {
        setGeometry(QRect(at + QPoint(margins.left(), margins.top()), client));
    };

    // Where it was, while that is still on the screen.
    if (Place_) {
        // A window that keeps its size ignores the saved size. A resizable one takes it, grown to
        // at least SmallestSize.
        const QSize client =
            Resizable() ? QSize(Place_->Width, Place_->Height).expandedTo(SmallestSize()) : size();
        const QRect frame(main.topLeft() + QPoint(Place_->Dx, Place_->Dy), frameSize(client));
        // The saved place is used only when the whole frame lies in the screen's available area;
        // otherwise the window is placed afresh.
        if (area.contains(frame)) {
            placeFrame(frame.topLeft(), client);
            return;
        }
    }
    const QSize wanted =
        frameSize(Place_ && Resizable() ? QSize(Place_->Width, Place_->Height) : size());
    // The smallest acceptable frame never exceeds the wanted one.
    const QSize smallest = frameSize(SmallestSize()).boundedTo(wanted);
    const std::vector<TPlaceRect> panes = ToPlaces(PaneRects ? PaneRects() : std::vector<QRect>());
    const std::vector<TPlaceRect> taken = ToPlaces(OtherToolWindows(*this, *MainWindow_));
    const TPlaceRect at =
        PlaceToolWindow(ToPlace(area), ToPlace(main), panes, taken,
                        {wanted.width(), wanted.height(), smallest.width(), smallest.height()});
    // PlaceToolWindow returns a frame rectangle, so the client size is recovered by removing the
    // margins.
    placeFrame(QPoint(at.X, at.Y), QSize(at.Width, at.Height).shrunkBy(margins));
}

void TDebugToolWindow::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system and leave the window where it is. Only a show
    // by the program places it and marks it wanted open.
    if (!event->spontaneous()) {
        PlaceOnShow();
        WantedOpen_ = true;
    }
    Shown();
    QWidget::showEvent(event);
}

void TDebugToolWindow::hideEvent(QHideEvent* event) {
    // As with showing, only a hide by the program records the place.
    if (!event->spontaneous()) Place_ = CurrentPlace();
    QWidget::hideEvent(event);
}

void TDebugToolWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A plain hide never reaches closeEvent, so a window hidden at Terminate keeps WantedOpen_.
    WantedOpen_ = false;
    if (OnClosed) OnClosed();
}

void TDebugToolWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::vector<QRect> OtherToolWindows(const QWidget& tool, const QWidget& mainWindow) {
    std::vector<QRect> taken;
    // Each visible top-level Tool window under the main window, other than this one, counts as
    // taken.
    for (const QWidget* other : mainWindow.findChildren<QWidget*>()) {
        if (other == &tool || !other->isWindow() || !other->isVisible()) continue;
        if (other->windowType() != Qt::Tool) continue; // dialogs come and go
        // A window shown a moment ago may have no frame yet: it will have one like the main
        // window's.
        QRect frame = other->frameGeometry();
        if (frame == other->geometry()) frame = frame.marginsAdded(MarginsOf(mainWindow));
        taken.push_back(frame);
    }
    return taken;
}

} // namespace vantrix::debugui
