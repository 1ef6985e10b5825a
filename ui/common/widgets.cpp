/*
 * Shared option-dialog controls: a box of named colours with swatches, a hexadecimal entry, a 4 x
 * 4 grid of the first sixteen named colours, and a flat button with sounds. The colour box and the
 * grid both read NamedColors and NamedColorIndex, so a colour's index means the same in both. In
 * the hex entry, each user edit runs through textEdited into TakeText, which sets Value_ and emits
 * ValueEdited. SetValue sets Value_ and FocusValue_ without a signal, and focus-out uses
 * FocusValue_ to refill an emptied box.
 */
#include "common/widgets.h"

#include "common/colors.h"
#include "common/services.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpressionValidator>

namespace vantrix::ui {

// ---- colour box

namespace {
// Returning 0 for SH_ComboBox_Popup makes the box open a plain scrolling list instead of a menu
// placed over the current item; every other hint goes to the base style.
class TListPopupStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
} // namespace

TColorComboBox::TColorComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(9, 9));
    for (const TNamedColor& c : NamedColors())
        addItem(QString::fromLatin1(c.Name.data(), qsizetype(c.Name.size())));
    FillSwatches();
    // A list of 16 that scrolls, not a menu the full height of 42 names.
    auto* style = new TListPopupStyle;
    // The box is made the style's parent because setStyle does not take ownership; the style is
    // then deleted with the box.
    style->setParent(this);
    setStyle(style);
    setMaxVisibleItems(16);
    // activated fires only on a choice by the user, not on setCurrentIndex, so SetColor never
    // emits ColorChosen. The range check keeps an index beyond the name table from reading past
    // it.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= int(NamedColorCount)) return;
        Color_ = NamedColors()[std::size_t(index)].Value;
        emit ColorChosen(Color_);
    });
}

void TColorComboBox::FillSwatches() {
    for (int i = 0; i < count() && i < int(NamedColorCount); ++i)
        setItemIcon(i, QIcon(ColorSwatch(NamedColors()[std::size_t(i)].Value)));
}

void TColorComboBox::SetColor(TColorValue value) {
    Color_ = value;
    // A colour with no name gets an index that leaves no entry selected, while Color_ still holds
    // the value that was set.
    setCurrentIndex(NamedColorIndex(value));
}

void TColorComboBox::changeEvent(QEvent* event) {
    // The system colours follow the desktop's palette.
    if (event->type() == QEvent::PaletteChange) FillSwatches();
    QComboBox::changeEvent(event);
}

// ---- hexadecimal entry

THexEdit::THexEdit(int digits, QWidget* parent) : QLineEdit(parent), Digits_(digits) {
    // maxLength stops typing beyond the digit count, and the validator applies the same limit to
    // pasted or dropped text.
    setMaxLength(digits);
    // Pasted text obeys the same rule as typed text.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,%1}").arg(digits)), this));
    // textEdited comes from every edit of the user (keys, the context menu's Paste, Cut,
    // Delete and Undo, a drop), never from SetValue.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText puts the cursor at the end, so its position is saved first and restored
        // afterwards. The value is taken from the original text, because base-16 parsing reads
        // lower case the same as upper case.
        if (text != text.toUpper()) {
            const int cursor = cursorPosition();
            setText(text.toUpper());
            setCursorPosition(cursor);
        }
        TakeText(text);
    });
}

void THexEdit::TakeText(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    // An empty box keeps its last value, so clearing it digit by digit emits nothing until
    // focus-out. Text that gives the same value also emits nothing. For example, "1f" gives 31,
    // which is emitted only if Value_ was not already 31.
    if (text.isEmpty() || !ok || value == Value_) return;
    Value_ = value;
    emit ValueEdited(value);
}

void THexEdit::SetValue(int value) {
    Value_ = value;
    FocusValue_ = value;
    // The value is padded with zeros to the width and upper-cased. For example, 10 with 4 digits
    // shows "000A".
    setText(QStringLiteral("%1").arg(value, Digits_, 16, QLatin1Char('0')).toUpper());
}

void THexEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool hexDigit =
        text.size() == 1 && QStringLiteral("0123456789abcdefABCDEF").contains(text);
    // Tab, Return, Enter, Escape and Delete carry text but still pass through for navigation and
    // dialog keys. Keys that carry no text, such as the arrows and Home, pass because character is
    // false.
    const bool character = !text.isEmpty() && event->key() != Qt::Key_Tab &&
                           event->key() != Qt::Key_Backtab && event->key() != Qt::Key_Return &&
                           event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape &&
                           event->key() != Qt::Key_Delete;
    if (event->key() == Qt::Key_Backspace || hexDigit || !character) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QApplication::beep();
    event->accept();
}

void THexEdit::focusInEvent(QFocusEvent* event) {
    // Records the value the box had on entry, which focus-out restores if the user leaves it
    // empty.
    FocusValue_ = Value_;
    QLineEdit::focusInEvent(event);
}

void THexEdit::focusOutEvent(QFocusEvent* event) {
    // Emptied digit by digit, the box went through other values on the way: the one it had
    // before is meant.
    if (text().isEmpty()) {
        // Example: the box held "3F" on entry and the user deletes both digits. Value_ is still
        // 0x3F, so the text comes back and nothing is emitted. If an edit had first made it 0x03,
        // then 0x3F is restored and emitted again.
        const int before = FocusValue_;
        const bool changed = before != Value_;
        SetValue(before);
        if (changed) emit ValueEdited(before);
    }
    QLineEdit::focusOutEvent(event);
}

// ---- 16-colour grid

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

int TColorGrid::IndexOf(TColorValue value) {
    const int index = NamedColorIndex(value);
    // Only the first sixteen named colours are on the grid; any other name, or no name, gives -1
    // and so no mark.
    return index >= 0 && index < 16 ? index : -1;
}

TColorValue TColorGrid::ColorAt(int index) {
    return NamedColors()[std::size_t(index)].Value;
}

void TColorGrid::SetForeground(TColorValue value) {
    Foreground_ = IndexOf(value);
    update();
}

void TColorGrid::SetBackground(TColorValue value) {
    Background_ = IndexOf(value);
    update();
}

void TColorGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(9);
    p.setFont(font);
    for (int i = 0; i < 16; ++i) {
        // Cells fill row by row. For example, index 6 is column 2, row 1, so its cell is at x 44,
        // y 22.
        const QRect cell((i % 4) * CellSize, (i / 4) * CellSize, CellSize, CellSize);
        const QColor colour = ToQColor(ColorAt(i));
        p.fillRect(cell, colour);
        p.setPen(palette().color(QPalette::Dark));
        // The outline is drawn one pixel inside the cell, and sizeHint adds one pixel so the last
        // row and column keep their right and bottom edges.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        QString mark;
        if (i == Foreground_) mark += QStringLiteral("FG");
        // A cell that is both foreground and background shows "FB".
        if (i == Background_) mark = mark.isEmpty() ? QStringLiteral("BG") : QStringLiteral("FB");
        if (mark.isEmpty()) continue;
        // Black or white text is chosen from the cell's lightness so the mark stays readable on
        // every colour.
        p.setPen(colour.lightness() > 128 ? Qt::black : Qt::white);
        p.drawText(cell, Qt::AlignCenter, mark);
    }
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int column = at.x() / CellSize, row = at.y() / CellSize;
    // The extra pixel past the grid gives column or row 4 (for example, x 88 / 22), so a click
    // there is ignored.
    if (column < 0 || column > 3 || row < 0 || row > 3) return;
    const int index = row * 4 + column;
    if (event->button() == Qt::LeftButton) {
        Foreground_ = index;
        update();
        emit Clicked(true);
    } else if (event->button() == Qt::RightButton) {
        Background_ = index;
        update();
        emit Clicked(false);
    }
}

// ---- buttons with sounds

TSoundButton::TSoundButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFocusPolicy(Qt::TabFocus);
    // Connected first, so the sound starts before the button's own action.
    connect(this, &QToolButton::clicked, this, [] { PlaySoundEffect(seClick); });
}

void TSoundButton::enterEvent(QEnterEvent* event) {
    // Over_ makes OVER play once per visit; only leaveEvent clears it.
    if (!Over_) PlaySoundEffect(seOver);
    Over_ = true;
    QToolButton::enterEvent(event);
}

void TSoundButton::leaveEvent(QEvent* event) {
    Over_ = false;
    QToolButton::leaveEvent(event);
}

} // namespace vantrix::ui
