#pragma once
// "Print Preview": the engine's pages on screen, page by page, with zoom, printing and the
// page number in the status bar. Made for one preview and destroyed when it closes.

#include <QDialog>
#include <QWidget>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPrinter;
class QScrollArea;

namespace vantrix::shell {

class TPrintEngine;

// The shown page, drawn by the engine at the preview's scale.
class TPreviewPage : public QWidget {
    Q_OBJECT
public:
    TPreviewPage(const TPrintEngine& engine, QWidget* parent);
    void SetView(int page, double scale);
    QSize sizeHint() const override;

signals:
    void Clicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const TPrintEngine& Engine_;
    int Page_ = 0;
    double Scale_ = 1; // screen pixels per paper pixel
};

class TfrmPrintPreview : public QDialog {
    Q_OBJECT
public:
    enum TZoomMode { zmWholePage, zmPageWidth, zmPercent };

    // The engine must be laid out for the printer's paper already.
    TfrmPrintPreview(TPrintEngine& engine, QPrinter& printer, QWidget* parent = nullptr);

    void GoToPage(int page); // 0-based, clipped
    int Page() const { return Page_; }
    void SetZoom(TZoomMode mode, int percent = 100);
    TZoomMode ZoomMode() const { return Mode_; }
    // The scale in per cent of the paper's real size (also in the fitting modes).
    int ScalePercent() const;
    // The mouse's zoom rules on the page.
    void PageClicked(Qt::MouseButton button);
    QString PanelText(int panel) const;
    // The checked item of the zoom drop-down, or an empty text.
    QString CheckedZoomItem() const;
    // Prints the previewed document on the printer.
    void PrintDocument();

    QAction* actFirst = nullptr;
    QAction* actPrevious = nullptr;
    QAction* actNext = nullptr;
    QAction* actLast = nullptr;
    QAction* actZoom = nullptr;
    QAction* actPrint = nullptr;
    QAction* actClose = nullptr;
    QMenu* ZoomMenu = nullptr;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateView();
    void CheckZoomItem();
    double ScreenPixelsPerPaperPixel(int percent) const;
    double FitScale(bool wholePage) const;

    TPrintEngine& Engine_;
    QPrinter& Printer_;
    TPreviewPage* PageView_ = nullptr;
    QScrollArea* Scroll_ = nullptr;
    QActionGroup* ZoomItems_ = nullptr;
    QLabel* Panels_[2] = {nullptr, nullptr};
    int Page_ = 0;
    TZoomMode Mode_ = zmPageWidth;
    int Percent_ = 100;
};

} // namespace vantrix::shell
