/*
 * Renders the debug screen into an off-screen canvas image in fixed screen coordinates and copies
 * the damaged part of that image to the widget in paintEvent. Each pane is redrawn from the rows
 * the debugger returns for it, and the matching Draw method repaints only that pane's rectangle.
 * The memory pane's cells live in a borderless QTableWidget placed over the canvas; its keys are
 * swallowed and its clicks are passed to the debugger, which owns the selection. When the widget
 * is shorter than the screen, up to 28 pixels are cut off the top, and TopCut shifts painting,
 * updates, the grid and mouse positions by that amount.
 */
#include "debug_screen.h"

#include "debug_colors.h"
#include "debug_pictures.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QtMath>
#include <algorithm>

namespace vantrix::debugui {

namespace {

// Where the pictures of the four picture panes go, and the memory pane's area.
const QRect CodeRect(6, 32, 467, 256);
const QRect RegisterRect(481, 32, 104, 160);
const QRect FlagRect(593, 32, 34, 160);
const QRect StackRect(481, 201, 146, 183);
const QRect MemoryRect(6, 296, 467, 88);
const QRect MemoryInner(9, 299, 461, 82);
// Lies inside MemoryInner. The column widths below add up to 365 (47 + 8×21 + 54 + 8×12), which
// fits the 370-pixel width.
const QRect GridRect(54, 299, 370, 80);

// Every pane's row pitch; the code pane's 256-pixel height holds 16 rows at y = 0, 16, …, 240.
constexpr int RowHeight = 16;
constexpr int GridColumnWidths[TViewState::GridColumns] = {47, 21, 21, 21, 21, 21, 21, 21, 21,
                                                           54, 12, 12, 12, 12, 12, 12, 12, 12};

// The frames' sunken edges: shadow from-via-to, then highlight from-via-to.
struct TFrame {
    QPoint Shadow[3];
    QPoint Light[3];
};
// Each frame sits one pixel outside its pane. For the code pane, the shadow runs up x = 5 and
// across y = 31, and the highlight runs down x = 474 and back along y = 289, around CodeRect
// (6..472, 32..287).
constexpr TFrame Frames[5] = {
    {{{5, 288}, {5, 30}, {473, 31}}, {{474, 31}, {474, 289}, {5, 289}}},
    {{{480, 192}, {480, 30}, {585, 31}}, {{586, 31}, {586, 193}, {480, 193}}},
    {{{592, 192}, {592, 30}, {627, 31}}, {{628, 31}, {628, 193}, {592, 193}}},
    {{{480, 384}, {480, 199}, {627, 200}}, {{628, 200}, {628, 385}, {480, 385}}},
    {{{5, 384}, {5, 294}, {473, 295}}, {{474, 295}, {474, 385}, {5, 385}}},
};

// Grid cells as a string grid draws them: the text two pixels from the cell's left edge,
// never elided, the selected cell in the highlight colours.
class TGridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Uses the palette's Active colours for every state, so a disabled grid keeps the debugger's
    // background and text colours instead of greyed ones.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // A disabled grid (memory pane not active) never shows the highlight, even if a cell is
        // still selected.
        const bool selected = (option.state & QStyle::State_Selected) && view && view->isEnabled();
        // The grid's own colours (set from the debugger colours) and a fixed selection.
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected ? SystemColor(scHighlight)
                                                : palette.color(QPalette::Active, QPalette::Base));
        painter->setFont(option.font);
        painter->setPen(selected ? SystemColor(scHighlightText)
                                 : palette.color(QPalette::Active, QPalette::Text));
        const QRect text = option.rect.adjusted(2, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                          index.data().toString());
    }
};

// Passes the explicit length, so the conversion does not depend on a terminating null.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

TDebugScreen::TDebugScreen(TDebugger& debugger, QWidget* parent)
    : QWidget(parent), Debugger_(debugger), Font_(PaneFont()) {
    setObjectName(QStringLiteral("imAuxCanvas"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Cached metrics: TextOut places the baseline at y + Ascent_ and fills TextHeight_ rows, and
    // ArrowX measures label text in CharWidth_ steps.
    const QFontMetrics metrics(Font_);
    Ascent_ = metrics.ascent();
    TextHeight_ = metrics.height();
    CharWidth_ = metrics.horizontalAdvance(QLatin1Char('0'));

    DataGrid_ = new QTableWidget(TViewState::GridRows, TViewState::GridColumns, this);
    DataGrid_->setObjectName(QStringLiteral("DataGrid"));
    DataGrid_->setGeometry(GridRect);
    DataGrid_->horizontalHeader()->hide();
    DataGrid_->verticalHeader()->hide();
    // Minimum section sizes of 1 let rows and columns shrink to 16 pixels and the narrow 12-pixel
    // columns, below a style's default minimum.
    DataGrid_->verticalHeader()->setMinimumSectionSize(1);
    DataGrid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    DataGrid_->horizontalHeader()->setMinimumSectionSize(1);
    DataGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < TViewState::GridColumns; ++c)
        DataGrid_->setColumnWidth(c, GridColumnWidths[c]);
    DataGrid_->setShowGrid(false);
    DataGrid_->setFrameShape(QFrame::NoFrame);
    DataGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DataGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid_->setTabKeyNavigation(false);
    DataGrid_->setWordWrap(false);
    DataGrid_->setAutoScroll(false);
    DataGrid_->setFocusPolicy(Qt::StrongFocus);
    DataGrid_->setItemDelegate(new TGridCellDelegate(DataGrid_));
    DataGrid_->setPalette(ClassicPalette());
    for (int r = 0; r < TViewState::GridRows; ++r)
        for (int c = 0; c < TViewState::GridColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // Columns 0 and 9 are only enabled, not selectable, so clicks there never make them
            // the current selection.
            if (c == 0 || c == 9) item->setFlags(Qt::ItemIsEnabled);
            DataGrid_->setItem(r, c, item);
        }
    // Mouse tracking on the viewport lets hover hints work over the grid as well as over the
    // canvas.
    DataGrid_->viewport()->setMouseTracking(true);
    DataGrid_->viewport()->installEventFilter(this);
    // The grid itself is filtered only for keys; the viewport is filtered for the mouse.
    DataGrid_->installEventFilter(this);
    SetGridFont(DebuggerFont("Courier New", 10, fsBold));
    // Stays hidden until PaintMemoryPane shows it; ClearCanvas hides it again.
    DataGrid_->hide();

    // Starts at the application's ratio; paintEvent rebuilds the canvas if the widget's own ratio
    // differs.
    MakeCanvas(qApp->devicePixelRatio());
}

void TDebugScreen::MakeCanvas(qreal ratio) {
    // Device pixels at the screen's scale, drawn in the screen's own coordinates: sharp at
    // 100 %, 150 % and 200 % alike.
    Canvas_ = QImage(QSize(qCeil(ScreenWidth * ratio), qCeil(ScreenHeight * ratio)),
                     QImage::Format_RGB32);
    Canvas_.setDevicePixelRatio(ratio);
    Canvas_.fill(SystemColor(scButtonFace));
}

void TDebugScreen::SetGridFont(const QFont& font) {
    DataGrid_->setFont(font);
    DataGrid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    for (int r = 0; r < TViewState::GridRows; ++r)
        DataGrid_->setRowHeight(r, RowHeight);
}

QColor TDebugScreen::Color(uint8_t index) const {
    return ToQColor(Debugger_.DebugColors[index]);
}

void TDebugScreen::TextOut(QPainter& painter, int x, int y, const QString& text,
                           const QColor& textColor, const QColor& brush) {
    // Text cells are opaque: the current brush colour behind every character.
    const int width = painter.fontMetrics().horizontalAdvance(text);
    // The fill width comes from the painter's current font, so callers must set the font before
    // calling TextOut.
    painter.fillRect(QRect(x, y, width, TextHeight_), brush);
    painter.setPen(textColor);
    painter.drawText(x, y + Ascent_, text);
}

// ---- drawing steps ----------------------------------------------------------------------

void TDebugScreen::RedrawDebugScreen() {
    // Every Draw/Fill entry point returns early while Busy() is true; the Paint helpers themselves
    // have no such guard.
    if (Busy()) return;
    RenderAll();
}

// Unlike DrawPanes, this also repaints the frames and the whole button-face background.
void TDebugScreen::RenderAll() {
    PaintFrames();
    PaintCodePane();
    PaintRegisterPane();
    PaintFlagPane();
    PaintStackPane();
    PaintMemoryPane();
    update();
}

// Covers the canvas in the debugger's background colour with no frames or panes; the grid is
// hidden so none of its cells show through.
void TDebugScreen::ClearCanvas() {
    Canvas_.fill(Color(dcDefaultBackground));
    DataGrid_->hide();
    update();
}

// Leaves the frames as they are and schedules a repaint of the whole widget rather than of each
// pane's rectangle.
void TDebugScreen::DrawPanes() {
    if (Busy()) return;
    PaintCodePane();
    PaintMemoryPane();
    PaintRegisterPane();
    PaintFlagPane();
    PaintStackPane();
    update();
}

void TDebugScreen::DrawCodePane() {
    if (Busy()) return;
    PaintCodePane();
    // The rectangle is in screen coordinates; UpdateScreenRect shifts it up by TopCut before
    // scheduling the repaint.
    UpdateScreenRect(CodeRect);
}

void TDebugScreen::DrawRegisterPane() {
    if (Busy()) return;
    PaintRegisterPane();
    UpdateScreenRect(RegisterRect);
}

void TDebugScreen::DrawFlagPane() {
    if (Busy()) return;
    PaintFlagPane();
    UpdateScreenRect(FlagRect);
}

void TDebugScreen::DrawStackPane() {
    if (Busy()) return;
    PaintStackPane();
    UpdateScreenRect(StackRect);
}

void TDebugScreen::DrawMemoryPane() {
    if (Busy()) return;
    PaintMemoryPane();
    UpdateScreenRect(MemoryRect);
}

void TDebugScreen::FillMemoryGrid() {
    if (Busy()) return;
    PaintGrid();
}

void TDebugScreen::PaintFrames() {
    QPainter p(&Canvas_);
    // Covers the full screen area, so everything drawn earlier is wiped; the panes must be painted
    // again after this.
    p.fillRect(QRect(0, 0, ScreenWidth, ScreenHeight), SystemColor(scButtonFace));
    const QPen shadow(SystemColor(scButtonShadow), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QPen light(SystemColor(scButtonHighlight), 2, Qt::SolidLine, Qt::SquareCap,
                     Qt::MiterJoin);
    for (const TFrame& frame : Frames) {
        p.setPen(shadow);
        p.drawPolyline(frame.Shadow, 3);
        p.setPen(light);
        p.drawPolyline(frame.Light, 3);
    }
}

// A jump shown with a label name may run past 270: its arrow follows the text.
int TDebugScreen::ArrowX(const TCodeRow& row) const {
    // Example: with CharWidth_ = 8 and ArrowAfter = 30, the arrow goes at 50 + 240 + 2 = 292,
    // right of the 270 default.
    if (row.ArrowAfter == 0) return 270;
    return std::max(270, 50 + CharWidth_ * row.ArrowAfter + 2);
}

void TDebugScreen::PaintCodePane() {
    // Row r is drawn at y = 16·r inside the pane; the painter is clipped to CodeRect, so rows past
    // the sixteenth do not show.
    const auto rows = Debugger_.CodePane();
    const TDebugPictures& pictures = Pictures();
    QPainter p(&Canvas_);
    p.setClipRect(CodeRect);
    p.translate(CodeRect.topLeft());
    p.setFont(Font_);
    const int width = CodeRect.width();
    p.fillRect(QRect(0, 0, width, CodeRect.height()), Color(dcDefaultBackground));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TCodeRow& row = rows[std::size_t(r)];
        // Invalid rows keep the plain background painted above.
        if (!row.Valid) continue;
        const int y = RowHeight * r;
        const QColor brush = Color(row.BrushColor);
        // Only the cursor row and breakpoint rows get a full-width bar; other rows fill behind
        // their text cells only.
        if (row.Cursor || row.Breakpoint != TBreakMark::bmNone)
            p.fillRect(QRect(0, y, width, RowHeight), brush);
        TextOut(p, 50, y, FromUtf8(row.Text), Color(row.TextColor), brush);
        // Text starts at x = 50, so the marks sit to its left. Follow (x 8) overlaps the dot (x 0)
        // and the pointer (x 18) and is drawn last, on top of both.
        if (row.Pointer) p.drawImage(18, y, pictures.Pointer);
        const int arrowX = ArrowX(row);
        if (row.ArrowUp) p.drawImage(arrowX, y, pictures.ArrowUp);
        if (row.ArrowDown) p.drawImage(arrowX, y, pictures.ArrowDown);
        if (row.Breakpoint != TBreakMark::bmNone) p.drawImage(0, y, pictures.Dot);
        if (row.FollowMark) p.drawImage(8, y, pictures.Follow);
    }
}

// Row coordinates are relative to the pane's top-left corner. The cursor row is painted in a
// second pass, so its bar covers any neighbouring text that spills into its band.
void TDebugScreen::PaintRows(const QRect& pane, const TPaneRow* rows, int count) {
    QPainter p(&Canvas_);
    p.setClipRect(pane);
    p.translate(pane.topLeft());
    p.setFont(Font_);
    const QColor background = Color(dcDefaultBackground);
    p.fillRect(QRect(0, 0, pane.width(), pane.height()), background);
    // Ordinary rows first, then the cursor bar over its row.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) {
            const TPaneRow& row = rows[i];
            // Pass 0 takes rows without the cursor, pass 1 only the cursor row.
            if (row.Cursor != (pass == 1)) continue;
            const QColor brush = Color(row.BrushColor);
            if (row.Cursor) p.fillRect(QRect(0, row.Y, pane.width(), RowHeight), brush);
            TextOut(p, row.X, row.Y, FromUtf8(row.Text), Color(row.TextColor), brush);
        }
}

void TDebugScreen::PaintRegisterPane() {
    const auto rows = Debugger_.RegisterPane();
    PaintRows(RegisterRect, rows.data(), int(rows.size()));
}

void TDebugScreen::PaintFlagPane() {
    const auto rows = Debugger_.FlagPane();
    // Rows without the bar first, then the flag-byte box, then the bar.
    TPaneRow plain[8];
    const TPaneRow* bar = nullptr;
    // Requires FlagPane to return at least eight rows. If several rows have the cursor, the last
    // one becomes the bar.
    for (int i = 0; i < 8; ++i) {
        plain[i] = rows[std::size_t(i)];
        if (plain[i].Cursor) {
            // Points into rows, which lives until the end of this method, so the pointer stays
            // valid for the bar painted below.
            bar = &rows[std::size_t(i)];
            plain[i].Cursor = false;
            // The cursor row is painted in the plain pass as an empty, non-cursor row, leaving its
            // band for the bar after the flag-byte box.
            plain[i].Text.clear();
        }
    }
    PaintRows(FlagRect, plain, 8);
    QPainter p(&Canvas_);
    p.setClipRect(FlagRect);
    p.translate(FlagRect.topLeft());
    p.setFont(Font_);
    const TFlagByteBox box = Debugger_.FlagByteBox();
    const QColor fill = Color(dcCurrentLineInactiveBrush);
    p.setPen(
        QPen(Color(dcCurrentLineInactiveFont), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    // The box takes the inactive-line colours; its text starts at x = 9, y = 139, just inside the
    // outline.
    p.drawRect(QRect(4, 141, 26, 13));
    TextOut(p, 9, 139, FromUtf8(box.Text), Color(box.TextColor), fill);
    // Painted after the box, so a bar row crossing y 141..154 covers it.
    if (bar) {
        const QColor brush = Color(bar->BrushColor);
        p.fillRect(QRect(0, bar->Y, FlagRect.width(), RowHeight), brush);
        TextOut(p, bar->X, bar->Y, FromUtf8(bar->Text), Color(bar->TextColor), brush);
    }
}

void TDebugScreen::PaintStackPane() {
    const auto rows = Debugger_.StackPane();
    PaintRows(StackRect, rows.data(), int(rows.size()));
}

void TDebugScreen::PaintMemoryFrame() {
    QPainter p(&Canvas_);
    // When active, MemoryRect shows a three-pixel border in the active-line brush around
    // MemoryInner (6 → 9 on each side).
    if (Debugger_.View.ActivePane == pnMemory) {
        p.fillRect(MemoryRect, Color(dcCurrentLineActiveBrush));
        p.fillRect(MemoryInner, Color(dcDefaultBackground));
    } else {
        p.fillRect(MemoryRect, Color(dcDefaultBackground));
    }
}

void TDebugScreen::PaintMemoryPane() {
    const bool active = Debugger_.View.ActivePane == pnMemory;
    PaintMemoryFrame();
    PaintGrid();
    // The screen takes the keyboard back before the grid is disabled: a disabled grid would
    // hand it on to the next widget of the window (a tool button).
    if (!active && DataGrid_->hasFocus()) setFocus();
    DataGrid_->setEnabled(active);
    DataGrid_->show();
    // Focus goes to the grid only while the screen is shown.
    if (active && isVisible()) DataGrid_->setFocus();
}

void TDebugScreen::PaintGrid() {
    const TMemoryGrid grid = Debugger_.MemoryGrid();
    QPalette palette = DataGrid_->palette();
    const QColor base = Color(dcDefaultBackground);
    const QColor text = Color(dcDefaultFont);
    // The palette is replaced only when the debugger's colours changed, not on every refresh.
    if (palette.color(QPalette::Base) != base || palette.color(QPalette::Text) != text) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, base);
            palette.setColor(group, QPalette::Window, base);
            palette.setColor(group, QPalette::Text, text);
        }
        DataGrid_->setPalette(palette);
    }
    for (int r = 0; r < TViewState::GridRows; ++r)
        for (int c = 0; c < TViewState::GridColumns; ++c) {
            const QString cell = FromUtf8(grid.Cells[std::size_t(r)][std::size_t(c)]);
            QTableWidgetItem* item = DataGrid_->item(r, c);
            // Only changed texts are set, so an unchanged cell causes no item update.
            if (item->text() != cell) item->setText(cell);
        }
    // The selection shows while the grid has the keyboard.
    if (grid.Enabled) {
        // setCurrentCell runs only when the grid's current cell or selection differs from the
        // debugger's.
        if (DataGrid_->currentRow() != grid.SelectedRow ||
            DataGrid_->currentColumn() != grid.SelectedColumn || !DataGrid_->currentItem() ||
            !DataGrid_->currentItem()->isSelected())
            DataGrid_->setCurrentCell(grid.SelectedRow, grid.SelectedColumn);
    } else if (!DataGrid_->selectedItems().isEmpty()) {
        DataGrid_->clearSelection();
    }
}

// ---- events ----------------------------------------------------------------------------

std::vector<QRect> TDebugScreen::PaneRectsOnScreen() const {
    // Each frame with its 2-pixel edges: code, registers, flags, stack, memory.
    static constexpr QRect Frames[] = {{4, 29, 472, 262},
                                       {479, 29, 109, 166},
                                       {591, 29, 39, 166},
                                       {479, 198, 151, 189},
                                       {4, 293, 472, 94}};
    std::vector<QRect> rects;
    for (const QRect& frame : Frames)
        rects.emplace_back(mapToGlobal(frame.topLeft() - QPoint(0, TopCut())), frame.size());
    return rects;
}

int TDebugScreen::TopCut() const {
    // Example: a widget 10 pixels shorter than ScreenHeight cuts 10; 40 pixels shorter cuts the
    // maximum of 28; a taller widget cuts 0.
    return std::clamp(ScreenHeight - height(), 0, 28);
}

void TDebugScreen::UpdateScreenRect(const QRect& rect) {
    update(rect.translated(0, -TopCut()));
}

void TDebugScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the grid over its pane when the top of the picture is cut.
    DataGrid_->setGeometry(GridRect.translated(0, -TopCut()));
}

void TDebugScreen::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    // The ratio changes when the widget moves to a screen of another scale.
    if (!qFuzzyCompare(ratio, Canvas_.devicePixelRatio())) {
        // Moved to a screen of another scale: the whole picture again, at that scale.
        MakeCanvas(ratio);
        PaintFrames();
        PaintCodePane();
        PaintRegisterPane();
        PaintFlagPane();
        PaintStackPane();
        // Only the memory frame is painted here; the grid widget draws its own cells.
        PaintMemoryFrame();
    }
    QPainter p(this);
    const QRect area = event->rect();
    // The widget area is shifted down by TopCut and scaled to device pixels. Example: area (0, 0,
    // 100, 20), TopCut 28 and ratio 2 read source (0, 56, 200, 40).
    const QRectF source = area.translated(0, TopCut());
    p.drawImage(QRectF(area), Canvas_, QRectF(source.topLeft() * ratio, source.size() * ratio));
}

void TDebugScreen::Hint(int x, int y) {
    const auto hint = Debugger_.MouseHint(x, y);
    // Nothing is shown when the debugger has no hint for the point or no OnHint is set.
    if (hint && OnHint) OnHint(FromUtf8(*hint));
}

void TDebugScreen::ClickAt(int x, int y) {
    // Clicks are dropped entirely while screen input is not allowed, so OnPaneClick is not called
    // either.
    if (!Debugger_.ScreenInputAllowed()) return;
    Debugger_.MouseRelease(x, y);
    RedrawDebugScreen();
    if (OnPaneClick) OnPaneClick();
}

void TDebugScreen::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = ToScreen(event->position().toPoint());
    Hint(at.x(), at.y());
}

void TDebugScreen::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = ToScreen(event->position().toPoint());
    ClickAt(at.x(), at.y());
}

bool TDebugScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DataGrid_) {
        // The grid takes no keys of its own: the debugger moves its selection.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) return true;
        return false;
    }
    if (watched != DataGrid_->viewport()) return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Viewport coordinates plus the grid's position give widget coordinates, which ToScreen
        // then converts.
        const QPoint at = ToScreen(static_cast<QMouseEvent*>(event)->position().toPoint() +
                                   DataGrid_->geometry().topLeft());
        Hint(at.x(), at.y());
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = DataGrid_->indexAt(at);
        // The press is consumed even on an empty spot, so the table never changes its selection by
        // itself; the debugger picks the cell and PaintGrid shows it.
        if (index.isValid() && Debugger_.ScreenInputAllowed()) {
            Debugger_.SelectGridCell(uint8_t(index.row()), uint8_t(index.column()));
            PaintGrid();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint at = ToScreen(static_cast<QMouseEvent*>(event)->position().toPoint() +
                                   DataGrid_->geometry().topLeft());
        ClickAt(at.x(), at.y());
        // The release also goes through ClickAt, so the debugger handles a click on the grid like
        // one on the canvas.
        return true;
    }
    default: return false;
    }
}

} // namespace vantrix::debugui
