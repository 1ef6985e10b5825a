/*
 * Shows the engine's laid-out pages in a scrolling dialog, one page at a time. TPreviewPage maps
 * paper pixels to screen pixels and lets the engine paint the page. TfrmPrintPreview keeps the
 * page index and zoom mode. Every change goes through GoToPage or SetZoom into UpdateView, which
 * works out the scale, hands it to the page widget and enables the page buttons. Page clicks come
 * back through PageClicked as percent zooms, and the dialog's status-tip events fill the left
 * status panel.
 */
#include "shell/print_preview.h"

#include "common/services.h"
#include "shell/icons.h"
#include "shell/print_engine.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantrix::shell {

namespace {

// Added on every side of the page, both in sizeHint and when FitScale measures the free room.
const int PageGap = 12; // screen pixels around the page

// Small pictures of the page buttons: a triangle, doubled by a bar at the outer end.
QIcon PageIcon(bool forward, bool bar) {
    // 16 by 16 to match the toolbar's icon size set below.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 60, 150));
    QPainterPath triangle;
    if (forward) {
        triangle.moveTo(4, 3);
        triangle.lineTo(11, 8);
        triangle.lineTo(4, 13);
    } else {
        triangle.moveTo(12, 3);
        triangle.lineTo(5, 8);
        triangle.lineTo(12, 13);
    }
    triangle.closeSubpath();
    p.drawPath(triangle);
    // The bar sits just past the triangle's tip: at x 11.5 for forward (tip at 11) and at x 2.5
    // for backward (tip at 5).
    if (bar) p.drawRect(forward ? QRectF(11.5, 3, 2, 10) : QRectF(2.5, 3, 2, 10));
    return QIcon(pixmap);
}

QIcon ZoomIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    p.setBrush(QColor(215, 235, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(QColor(90, 60, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(pixmap);
}

// "short|long" hints: the tool tip shows the short part, the status bar the long one.
void SetHint(QAction* action, const QString& hint) {
    // "First|Go to first page" gives the tool tip "First" and the status tip "Go to first page"; a
    // hint without '|' leaves the status tip empty.
    action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    action->setStatusTip(hint.section(QLatin1Char('|'), 1));
}

} // namespace

// ---- the page ---------------------------------------------------------------------------------

TPreviewPage::TPreviewPage(const TPrintEngine& engine, QWidget* parent)
    : QWidget(parent), Engine_(engine) {
    setObjectName(QStringLiteral("PreviewPage"));
    // paintEvent fills the whole widget itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewPage::SetView(int page, double scale) {
    Page_ = page;
    Scale_ = scale;
    // Resizing to sizeHint makes the scroll area's scroll bars follow the scaled paper; update
    // repaints even when the size stays the same.
    resize(sizeHint());
    update();
}

QSize TPreviewPage::sizeHint() const {
    const QSizeF paper = Engine_.PaperSize() * Scale_;
    // Rounding up keeps the last fractional pixel of paper inside the widget, e.g. 2480 x 3508
    // paper at scale 0.3 gives 744 + 24 by 1053 + 24.
    return QSize(int(std::ceil(paper.width())) + 2 * PageGap,
                 int(std::ceil(paper.height())) + 2 * PageGap);
}

void TPreviewPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QSizeF paper = Engine_.PaperSize() * Scale_;
    const QRectF page(PageGap, PageGap, paper.width(), paper.height());
    // Offset 3 pixels down and right, and drawn before the page so the page lies over it.
    painter.fillRect(page.translated(3, 3), QColor(60, 60, 60)); // shadow
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Translate before scaling so the gap stays in unscaled screen pixels while the engine draws
    // in paper pixels.
    painter.translate(page.topLeft());
    painter.scale(Scale_, Scale_);
    // The clip is given in paper pixels after the transform, so nothing the engine draws spills
    // into the gap.
    painter.setClipRect(QRectF(QPointF(0, 0), Engine_.PaperSize()));
    Engine_.PaintPage(painter, Page_);
}

void TPreviewPage::mousePressEvent(QMouseEvent* event) {
    // Every button is reported; PageClicked ignores all but left and right.
    emit Clicked(event->button());
}

// ---- the window -------------------------------------------------------------------------------

TfrmPrintPreview::TfrmPrintPreview(TPrintEngine& engine, QPrinter& printer, QWidget* parent)
    : QDialog(parent), Engine_(engine), Printer_(printer) {
    setObjectName(QStringLiteral("TfrmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Closing does not delete the dialog; whoever created it keeps it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Actions are added to the dialog itself, so their window-wide shortcuts work anywhere in the
    // preview, not only through the toolbar.
    const auto action = [this](const char* name, const QString& caption, const char* keys,
                               const QString& hint, const QIcon& icon) {
        auto* a = new QAction(icon, caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        a->setShortcutContext(Qt::WindowShortcut);
        SetHint(a, hint);
        addAction(a);
        return a;
    };
    actFirst = action("FirstCmd", QStringLiteral("First"), "Alt+F",
                      QStringLiteral("First|Go to first page"), PageIcon(false, true));
    actPrevious = action("PrevCmd", QStringLiteral("Previous"), "Alt+P",
                         QStringLiteral("Previous|Go to previous page"), PageIcon(false, false));
    actNext = action("NextCmd", QStringLiteral("Next"), "Alt+N",
                     QStringLiteral("Next|Go to next page"), PageIcon(true, false));
    actLast = action("LastCmd", QStringLiteral("Last"), "Alt+L",
                     QStringLiteral("Last|Go to last page"), PageIcon(true, true));
    actZoom = action("ZoomCmd", QStringLiteral("Zoom"), "Alt+Z", QStringLiteral("Zoom|Zoom In/Out"),
                     ZoomIcon());
    actPrint =
        action("PrintCmd", QStringLiteral("Print"), "Ctrl+P",
               QStringLiteral("Print|Print the document"), ToolIcon(QStringLiteral("Print")));
    actClose =
        action("CloseCmd", QStringLiteral("Close"), "Alt+C",
               QStringLiteral("Close|Close Print Preview"), ToolIcon(QStringLiteral("Exit")));
    connect(actFirst, &QAction::triggered, this, [this] { GoToPage(0); });
    connect(actPrevious, &QAction::triggered, this, [this] { GoToPage(Page_ - 1); });
    connect(actNext, &QAction::triggered, this, [this] { GoToPage(Page_ + 1); });
    connect(actLast, &QAction::triggered, this, [this] { GoToPage(Engine_.PageCount() - 1); });
    // The button's main part always returns to page width; the other modes come from its
    // drop-down.
    connect(actZoom, &QAction::triggered, this, [this] { SetZoom(zmPageWidth); });
    connect(actPrint, &QAction::triggered, this, [this] { PrintDocument(); });
    connect(actClose, &QAction::triggered, this, &QDialog::accept);

    ZoomMenu = new QMenu(this);
    ZoomMenu->setObjectName(QStringLiteral("ZoomMenu"));
    ZoomItems_ = new QActionGroup(this);
    // At most one item is checked, and none is when a click zoom such as 146% matches no menu
    // entry.
    ZoomItems_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto zoomItem = [this](const QString& caption, TZoomMode mode, int percent) {
        QAction* item = ZoomMenu->addAction(caption);
        item->setCheckable(true);
        // Percent items store their percent, and fitting modes store -mode-1 (whole page -1, page
        // width -2), so the keys never collide; CheckZoomItem builds the same key.
        item->setData(mode == zmPercent ? percent : -int(mode) - 1);
        ZoomItems_->addAction(item);
        connect(item, &QAction::triggered, this, [this, mode, percent] { SetZoom(mode, percent); });
    };
    zoomItem(QStringLiteral("Whole page"), zmWholePage, 0);
    zoomItem(QStringLiteral("Page width"), zmPageWidth, 0);
    for (int percent : {25, 50, 100, 200, 400})
        zoomItem(QStringLiteral("%1%").arg(percent), zmPercent, percent);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction* a : {actFirst, actPrevious, actNext, actLast})
        bar->addAction(a);
    bar->addSeparator();
    auto* zoomButton = new QToolButton(bar);
    zoomButton->setObjectName(QStringLiteral("tbtnZoom"));
    zoomButton->setDefaultAction(actZoom);
    zoomButton->setMenu(ZoomMenu);
    // Clicking the button's body fires actZoom, and its arrow opens ZoomMenu.
    zoomButton->setPopupMode(QToolButton::MenuButtonPopup);
    zoomButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(zoomButton);
    bar->addSeparator();
    bar->addAction(actPrint);
    bar->addSeparator();
    bar->addAction(actClose);

    Scroll_ = new QScrollArea(this);
    Scroll_->setObjectName(QStringLiteral("PreviewArea"));
    Scroll_->setAlignment(Qt::AlignCenter);
    Scroll_->setBackgroundRole(QPalette::Dark);
    PageView_ = new TPreviewPage(Engine_, Scroll_);
    Scroll_->setWidget(PageView_);
    connect(PageView_, &TPreviewPage::Clicked, this, &TfrmPrintPreview::PageClicked);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // Panel 0 shows status tips (see event) and panel 1 the page number.
    for (int i = 0; i < 2; ++i) {
        Panels_[i] = new QLabel(status);
        Panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        Panels_[i]->setFrameShape(QFrame::Panel);
        Panels_[i]->setFrameShadow(QFrame::Sunken);
        Panels_[i]->setFixedWidth(i == 0 ? 400 : 100);
        status->addWidget(Panels_[i]);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(Scroll_, 1);
    column->addWidget(status);

    // A selected printer names itself in the Print hint.
    const QString printerName = Printer_.printerName();
    // With no printer name, the plain Print hint stays.
    if (!printerName.isEmpty())
        SetHint(actPrint, QStringLiteral("Print (") + printerName +
                              QStringLiteral(")|Print the document on ") + printerName);
    resize(900, 700);
    // The 900 x 700 size is what the window restores to from maximized.
    setWindowState(Qt::WindowMaximized);
    ui::ApplyNormalCursor(this);
    // Without -1, GoToPage(0) would match the default page 0, return early and leave the page
    // panel empty.
    Page_ = -1;
    GoToPage(0);
    SetZoom(zmPageWidth);
}

double TfrmPrintPreview::ScreenPixelsPerPaperPixel(int percent) const {
    // Maps a percent of the paper's real size to a scale, e.g. 600 dpi paper on a 96 dpi screen at
    // 100% gives 96 / 600 = 0.16.
    return logicalDpiX() / Engine_.Dpi() * percent / 100.0;
}

double TfrmPrintPreview::FitScale(bool wholePage) const {
    const QSizeF paper = Engine_.PaperSize();
    // No layout means no paper, and returning 1 avoids dividing by zero below.
    if (paper.isEmpty()) return 1;
    // The free room is the viewport minus the gap on both sides and 4 more pixels.
    const QSize room = Scroll_->viewport()->size() - QSize(2 * PageGap + 4, 2 * PageGap + 4);
    // Page width leaves room for the vertical scroll bar the long page brings.
    const double width =
        room.width() - (wholePage ? 0 : Scroll_->verticalScrollBar()->sizeHint().width());
    // The floor of 1 keeps the scale positive when the viewport is smaller than its gaps.
    const double byWidth = std::max(1.0, width) / paper.width();
    if (!wholePage) return byWidth;
    // Whole page takes the smaller ratio, e.g. room 800 x 600 and paper 2480 x 3508 give
    // min(0.323, 0.171) = 0.171.
    return std::min(byWidth, std::max(1, room.height()) / paper.height());
}

int TfrmPrintPreview::ScalePercent() const {
    if (Mode_ == zmPercent) return Percent_;
    // Turns a fitting scale back into a percent: a fit of 0.08 at 0.16 per 100% reads as 50.
    return int(std::lround(FitScale(Mode_ == zmWholePage) / ScreenPixelsPerPaperPixel(100) * 100));
}

void TfrmPrintPreview::SetZoom(TZoomMode mode, int percent) {
    Mode_ = mode;
    // The fitting modes pass the default 100, and they don't use Percent_.
    Percent_ = std::clamp(percent, 1, 400);
    CheckZoomItem();
    UpdateView();
}

void TfrmPrintPreview::CheckZoomItem() {
    const int wanted = Mode_ == zmPercent ? Percent_ : -int(Mode_) - 1;
    for (QAction* item : ZoomItems_->actions())
        item->setChecked(item->data().toInt() == wanted);
}

QString TfrmPrintPreview::CheckedZoomItem() const {
    QAction* item = ZoomItems_->checkedAction();
    return item ? item->text() : QString();
}

void TfrmPrintPreview::PageClicked(Qt::MouseButton button) {
    int scale = ScalePercent();
    // Left click takes whole page to 100% and otherwise doubles up to 400; right click halves down
    // to 25. For example, a page width at 73% goes to 146 or 36.
    if (button == Qt::LeftButton)
        scale = Mode_ == zmWholePage ? 100 : std::min(scale * 2, 400);
    else if (button == Qt::RightButton)
        scale = std::max(scale / 2, 25);
    else
        return;
    SetZoom(zmPercent, scale);
}

void TfrmPrintPreview::GoToPage(int page) {
    // The max keeps the upper bound at least 0 when the engine has no pages, so the page becomes
    // 0.
    page = std::clamp(page, 0, std::max(0, Engine_.PageCount() - 1));
    // An unchanged page skips the panel and view update.
    if (page == Page_) return;
    Page_ = page;
    Panels_[1]->setText(QStringLiteral(" Page: %1").arg(page + 1));
    UpdateView();
}

void TfrmPrintPreview::UpdateView() {
    const double scale =
        Mode_ == zmPercent ? ScreenPixelsPerPaperPixel(Percent_) : FitScale(Mode_ == zmWholePage);
    PageView_->SetView(Page_, scale);
    actFirst->setEnabled(Page_ > 0);
    actPrevious->setEnabled(Page_ > 0);
    // With no pages, PageCount() - 1 is -1, so Next and Last stay disabled.
    actNext->setEnabled(Page_ < Engine_.PageCount() - 1);
    actLast->setEnabled(Page_ < Engine_.PageCount() - 1);
}

void TfrmPrintPreview::PrintDocument() {
    // The busy cursor lasts until this method returns.
    ui::TBusyCursor busy;
    QString error;
    if (!Engine_.Print(Printer_, &error)) ui::ShowMessageBox(error, TMessageKind::mkError, true);
    // The view and the page buttons are refreshed from the engine after printing.
    UpdateView();
}

QString TfrmPrintPreview::PanelText(int panel) const {
    return Panels_[panel]->text();
}

bool TfrmPrintPreview::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // Actions send their status tips here when hovered, so the long hint part appears in panel
        // 0. An empty tip leaves just the two spaces, and returning true ends the event.
        Panels_[0]->setText(QStringLiteral("  ") + static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TfrmPrintPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only the fitting modes depend on the viewport's size, so a fixed percent keeps its scale.
    if (Mode_ != zmPercent) UpdateView();
}

void TfrmPrintPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing starts again at the first page in page-width zoom; SetZoom refreshes the view
    // even when GoToPage returns early.
    GoToPage(0);
    SetZoom(zmPageWidth);
}

} // namespace vantrix::shell
