#pragma once
// Vantrix's own character map: the 256 byte values as the debugger's memory grid shows them
// (printable Latin-1 as itself, every other byte as "."). Clicking a cell copies its
// hexadecimal code.

#include <QWidget>

class QLabel;

namespace vantrix::tools {

class TCharacterGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int Cell = 26;
    static constexpr int Header = 22;
    explicit TCharacterGrid(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The code under a point of the grid, or -1.
    int CodeAt(const QPoint& point) const;
    QRect CellRect(int code) const;

signals:
    void Hovered(int code);
    void Clicked(int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int Hover_ = -1;
    int Selected_ = -1;
};

class TfrmCharacterMap : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCharacterMap(QWidget* parent = nullptr);
    TCharacterGrid* Grid() const { return Grid_; }
    QString InfoText() const;

private:
    void ShowInfo(int code, bool copied);
    TCharacterGrid* Grid_;
    QLabel* Info_;
};

// "41h  65  'A'" and the control name where the code has one.
QString CharacterDescription(int code);

} // namespace vantrix::tools
