#pragma once
// TDebugScreen: the 632 x 388 debug screen of the main window in debug mode. Every pane is
// drawn from the debugger's state into one off-screen image (imAuxCanvas) that the widget
// shows; the memory pane's bytes sit in the string grid DataGrid on top of it. Clicks and
// mouse-over hints go to the debugger, which decides; keys arrive through the controller.

#include "core/debugger/debugger.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

class QTableWidget;

namespace vantrix::debugui {

class TDebugScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int ScreenWidth = 632;
    static constexpr int ScreenHeight = 388;

    explicit TDebugScreen(TDebugger& debugger, QWidget* parent = nullptr);

    // Each does nothing while the debugger is busy (a run or a listing regeneration).
    void RedrawDebugScreen();
    void DrawCodePane();
    void DrawRegisterPane();
    void DrawFlagPane();
    void DrawStackPane();
    void DrawMemoryPane();
    void FillMemoryGrid();
    // The five panes without the frames: after a single step and after Undo.
    void DrawPanes();
    // The whole screen whatever the busy state: the picture a run starts from.
    void RenderAll();
    // Entering debug mode: the canvas filled with the background colour, grid hidden.
    void ClearCanvas();

    // The five panes' frames in screen coordinates.
    std::vector<QRect> PaneRectsOnScreen() const;

    const QImage& Canvas() const { return Canvas_; }
    QTableWidget* DataGrid() const { return DataGrid_; }
    void SetGridFont(const QFont& font);

    // The status bar's simple text (mouse-over hints).
    std::function<void(const QString&)> OnHint;
    // A click changed the active pane or a row: the Run Here enabling follows.
    std::function<void()> OnPaneClick;

    QSize sizeHint() const override { return {ScreenWidth, ScreenHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rows of the empty band above the frames that a short widget leaves out, so the whole
    // screen fits under the main window's tool bar; positions stay those of the screen.
    int TopCut() const;
    QPoint ToScreen(const QPoint& widgetPoint) const { return widgetPoint + QPoint(0, TopCut()); }
    void UpdateScreenRect(const QRect& rect);
    bool Busy() const { return Debugger_.Machine.DebuggerBusy != 0; }
    QColor Color(uint8_t index) const;
    void MakeCanvas(qreal ratio);
    void PaintFrames();
    void PaintCodePane();
    int ArrowX(const TCodeRow& row) const;
    void PaintRegisterPane();
    void PaintFlagPane();
    void PaintStackPane();
    void PaintMemoryPane();
    void PaintMemoryFrame();
    void PaintGrid();
    void PaintRows(const QRect& pane, const TPaneRow* rows, int count);
    void TextOut(class QPainter& painter, int x, int y, const QString& text,
                 const QColor& textColor, const QColor& brush);
    void Hint(int x, int y);
    void ClickAt(int x, int y);

    TDebugger& Debugger_;
    QImage Canvas_;
    QFont Font_;
    int Ascent_ = 0;
    int TextHeight_ = 0;
    int CharWidth_ = 8;
    QTableWidget* DataGrid_ = nullptr;
};

} // namespace vantrix::debugui
