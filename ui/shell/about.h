#pragma once
// The About box and the splash window.

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace vantrix::shell {

QString ProductVersion();

// A label that opens its address when clicked and copies it on a right click.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    TLinkLabel(const QString& address, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString Address_;
};

// Scrolls a list of names upwards, one pixel every 50 ms, round and round.
class TScrollingCredits : public QWidget {
    Q_OBJECT
public:
    TScrollingCredits(const QStringList& lines, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList Lines_;
    int Offset_ = 0;
    QTimer Timer_;
};

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override; // Esc does not close the box
    // A window manager that offers to minimise the box anyway would hide the whole
    // program behind it: the box comes straight back.
    void changeEvent(QEvent* event) override;
};

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int ShowMs = 4000;
    TfrmSplash();
    bool MayClose() const { return MayClose_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool MayClose_ = false;
    QTimer Timer_;
};

} // namespace vantrix::shell
