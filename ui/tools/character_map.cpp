/*
 * Draws the 256 byte values as a 16 by 16 grid whose rows are the high hexadecimal digit and
 * columns the low one, each cell showing the byte as the debugger's grid text. TCharacterGrid
 * turns mouse positions into codes and reports them through its Hovered and Clicked signals.
 * TfrmCharacterMap listens to both, sets the clipboard on a click and fills its info label from
 * CharacterDescription. Hover and selection live only in the grid, which repaints in full on every
 * change.
 */
#include "tools/character_map.h"

#include "core/debugger/screen_text.h"
#include "tools/ascii_table.h"
#include "tools/tool_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vantrix::tools {

namespace {
QString GridText(int code) {
    return QString::fromStdString(vantrix::GridCharText(uint8_t(code)));
}
// Two upper-case digits, zero-padded: 10 gives "0A" and 255 gives "FF".
QString HexByte(int code) {
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

QString CharacterDescription(int code) {
    // The decimal is right-aligned in three places, so 65 gives "41h    65   'A'" before any
    // control name.
    QString text = QStringLiteral("%1h   %2   ").arg(HexByte(code)).arg(code, 3);
    const QString shown = GridText(code);
    const QString name = ControlCodeName(code);
    text += QStringLiteral("'") + shown + QStringLiteral("'");
    // A name is added only for codes where ControlCodeName returns text.
    if (!name.isEmpty()) text += QStringLiteral("   ") + name;
    return text;
}

TCharacterGrid::TCharacterGrid(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFont(ToolFont(12, true));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize TCharacterGrid::sizeHint() const {
    // 16 cells of 26 pixels after the 22-pixel header make 438. The extra pixel leaves room for
    // the last grid line, which is drawn on the cells' right and bottom edges.
    return {Header + 16 * Cell + 1, Header + 16 * Cell + 1};
}

QRect TCharacterGrid::CellRect(int code) const {
    // Code 65 (41h) is column 1, row 4, so its cell starts at (48, 126).
    return {Header + (code % 16) * Cell, Header + (code / 16) * Cell, Cell, Cell};
}

int TCharacterGrid::CodeAt(const QPoint& point) const {
    // Truncating division rounds points just left of or above the header toward 0, so the explicit
    // Header check below is what rejects them.
    const int column = (point.x() - Header) / Cell;
    const int row = (point.y() - Header) / Cell;
    if (point.x() < Header || point.y() < Header || column > 15 || row > 15) return -1;
    return row * 16 + column;
}

void TCharacterGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.window());
    QFont headerFont = ToolFont(9, true);
    p.setFont(headerFont);
    p.setPen(pal.color(QPalette::WindowText));
    for (int i = 0; i < 16; ++i) {
        const QString digit = QString::number(i, 16).toUpper();
        // Column headers name the low digit ("_A") and row headers the high one ("A_").
        p.drawText(QRect(Header + i * Cell, 0, Cell, Header), Qt::AlignCenter,
                   QStringLiteral("_") + digit);
        p.drawText(QRect(0, Header + i * Cell, Header, Cell), Qt::AlignCenter,
                   digit + QStringLiteral("_"));
    }
    p.setFont(font());
    for (int code = 0; code < 256; ++code) {
        const QRect cell = CellRect(code);
        // A cell showing "." counts as unprintable and is greyed, except 2Eh, which is the dot
        // itself.
        const bool printable = GridText(code) != QLatin1String(".") || code == '.';
        QColor back = pal.color(QPalette::Base);
        QColor text = printable ? pal.color(QPalette::Text) : QColor(150, 150, 150);
        // Selection wins over hover, so the clicked cell stays dark blue while the mouse rests on
        // it.
        if (code == Selected_) {
            back = QColor(0, 0, 128);
            text = Qt::white;
        } else if (code == Hover_) {
            back = QColor(192, 192, 192);
        }
        p.fillRect(cell, back);
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(cell);
        p.setPen(text);
        p.drawText(cell, Qt::AlignCenter, GridText(code));
    }
}

void TCharacterGrid::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking, switched on in the constructor, lets moves arrive without a button held.
    // Leaving the cells gives -1.
    const int code = CodeAt(event->position().toPoint());
    // Only a change of cell repaints and emits, so moving within one cell costs nothing.
    if (code == Hover_) return;
    Hover_ = code;
    update();
    emit Hovered(code);
}

void TCharacterGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int code = CodeAt(event->position().toPoint());
    // Clicks on the headers or the margin leave the selection as it was.
    if (code < 0) return;
    Selected_ = code;
    update();
    emit Clicked(code);
}

void TCharacterGrid::leaveEvent(QEvent*) {
    Hover_ = -1;
    update();
    // The form ignores -1, so its label keeps the last character described.
    emit Hovered(-1);
}

TfrmCharacterMap::TfrmCharacterMap(QWidget* parent)
    : QWidget(parent, Qt::Window), Grid_(new TCharacterGrid(this)), Info_(new QLabel(this)) {
    setObjectName(QStringLiteral("TfrmCharacterMap"));
    setWindowTitle(QStringLiteral("Character Map"));
    // Closing this window never ends the application on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(
        QStringLiteral("The characters of the memory grid. Click one to copy its hex code."),
        this));
    column->addWidget(Grid_, 0, Qt::AlignHCenter);
    Info_->setFont(ToolFont(10, true));
    // Two lines are reserved up front, so the label does not grow when the "copied" line appears.
    Info_->setMinimumHeight(Info_->fontMetrics().height() * 2);
    column->addWidget(Info_);
    connect(Grid_, &TCharacterGrid::Hovered, this, [this](int code) {
        if (code >= 0) ShowInfo(code, false);
    });
    connect(Grid_, &TCharacterGrid::Clicked, this, [this](int code) {
        // The clipboard gets only the two hex digits: "41" for 65.
        QApplication::clipboard()->setText(HexByte(code));
        ShowInfo(code, true);
    });
    // The size is taken from the layout's hint once, after all widgets are added, and the user
    // cannot change it.
    setFixedSize(sizeHint());
}

QString TfrmCharacterMap::InfoText() const {
    return Info_->text();
}

void TfrmCharacterMap::ShowInfo(int code, bool copied) {
    QString text = CharacterDescription(code);
    if (copied) text += QStringLiteral("\n\"%1\" copied to the clipboard").arg(HexByte(code));
    Info_->setText(text);
}

} // namespace vantrix::tools
