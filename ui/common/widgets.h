#pragma once
// Controls both options dialogs share: the colour box with swatches, the hexadecimal
// entry box, and the buttons that sound when the mouse reaches them and when pressed.

#include "core/settings/colors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace vantrix::ui {

// The 42 colour names, each with its swatch.
class TColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);

    // Selects the colour's name; a colour without one leaves the box without a selection
    // but is still the box's colour.
    void SetColor(TColorValue value);
    TColorValue Color() const { return Color_; }

signals:
    // The user chose a name.
    void ColorChosen(TColorValue value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FillSwatches();
    TColorValue Color_ = 0;
};

// A box for two or four hexadecimal digits, shown in upper case. Keys other than the
// digits and Backspace are refused with a beep; every edit (typed, pasted, cut) that leaves
// digits sets the value at once. A box left empty takes back the value it had when it got
// the focus.
class THexEdit : public QLineEdit {
    Q_OBJECT
public:
    THexEdit(int digits, QWidget* parent = nullptr);

    void SetValue(int value);
    int Value() const { return Value_; }

signals:
    // The user changed the value: an edit left other digits, or an emptied box lost the
    // focus and took back an earlier value.
    void ValueEdited(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TakeText(const QString& text);

    int Digits_;
    int Value_ = 0;
    int FocusValue_ = 0; // the value when the box got the focus
};

// The 16 basic colours in a 4 x 4 grid: a left click marks the foreground ("FG"), a right
// click the background ("BG"); a colour outside the sixteen shows no mark.
class TColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit TColorGrid(QWidget* parent = nullptr);

    // Index 0 to 15 into the basic colours, -1 for none.
    int ForegroundIndex() const { return Foreground_; }
    int BackgroundIndex() const { return Background_; }
    void SetForeground(TColorValue value);
    void SetBackground(TColorValue value);
    static int IndexOf(TColorValue value); // -1 outside the sixteen
    static TColorValue ColorAt(int index);
    QSize sizeHint() const override { return {4 * CellSize + 1, 4 * CellSize + 1}; }

    static constexpr int CellSize = 22;

signals:
    // A click changed a mark.
    void Clicked(bool foreground);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int Foreground_ = -1;
    int Background_ = -1;
};

// A flat button with a caption that plays OVER when the mouse reaches it (once until it
// leaves) and CLICK when pressed, before its action.
class TSoundButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSoundButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool Over_ = false;
};

} // namespace vantrix::ui
