#include "ports_window.h"

#include "core/assembler/numbers.h"
#include "debug_colors.h"
#include "debug_pictures.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace vantrix::debugui {

namespace {

constexpr int GroupWidth = 142;
constexpr int GroupHeight = 96;

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                  int width) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(x, y, width, 14);
    return label;
}

} // namespace

TfrmPorts::TfrmPorts(TMachineState& machine, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      Machine_(machine), MainWindow_(mainWindow) {
    setObjectName(QStringLiteral("TfrmPorts"));
    setWindowTitle(QStringLiteral("Ports"));
    setFixedSize(ClientWidth, ClientHeight);
    // Colours of its own, whatever the desktop's theme.
    setPalette(ClassicPalette());
    setAutoFillBackground(true);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    MakeGroup(QStringLiteral(" Input Ports "), 4, true);
    MakeGroup(QStringLiteral(" Output Ports "), 151, false);
    lbCW = MakeLabel(this, QStringLiteral("lbCW"), QString(), 6, 104, 110);
    lbTMSB = MakeLabel(this, QStringLiteral("lbTMSB"), QString(), 120, 104, 86);
    lbTLSB = MakeLabel(this, QStringLiteral("lbTLSB"), QString(), 208, 104, 86);

    // FormCreate: every bit button starts on its "off" picture.
    const TDebugPictures& pictures = Pictures();
    for (int bit = 0; bit < 8; ++bit) {
        InputBits_[std::size_t(bit)]->setIcon(pictures.BitOff);
        OutputBits_[std::size_t(bit)]->setIcon(pictures.LedOff);
    }

    Observer_.IsWindowVisible = [this] { return isVisible(); };
    Observer_.RefreshAll = [this] { RefreshPortsWindow(); };
    Observer_.ShowValues = [this] {
        ShowInputPort();
        ShowOutputPort();
        ShowBottomLabels();
    };
}

QGroupBox* TfrmPorts::MakeGroup(const QString& title, int x, bool input) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(input ? QStringLiteral("InputPorts") : QStringLiteral("OutputPorts"));
    group->setGeometry(x, 2, GroupWidth, GroupHeight);
    const QString prefix = input ? QStringLiteral("Input") : QStringLiteral("Output");
    const char* letters[3] = {"A", "B", "C"};
    for (int port = 0; port < 3; ++port) {
        auto* radio = new QRadioButton(QString::fromLatin1(letters[port]), group);
        radio->setObjectName(prefix + QString::fromLatin1(letters[port]));
        radio->setGeometry(10 + 42 * port, 16, 38, 18);
        (input ? Input_ : Output_)[std::size_t(port)] = radio;
        connect(radio, &QRadioButton::clicked, this,
                [this, input] { input ? InputPortClick() : OutputPortClick(); });
    }
    // D7 on the left, D0 on the right.
    for (int i = 0; i < 8; ++i) {
        const int bit = 7 - i;
        auto* button = new QToolButton(group);
        button->setObjectName(prefix + QStringLiteral("BitD%1").arg(bit));
        button->setGeometry(7 + 16 * i, 36, 16, 22);
        button->setIconSize(input ? QSize(12, 18) : QSize(14, 14));
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QStringLiteral("D%1").arg(bit));
        (input ? InputBits_ : OutputBits_)[std::size_t(bit)] = button;
        connect(button, &QToolButton::clicked, this,
                [this, input, bit] { input ? InputBitClick(bit) : OutputBitClick(bit); });
    }
    MakeLabel(group, QString(), QStringLiteral("Hex   Dec    Oct"), 10, 60, 124);
    QLabel* hex = MakeLabel(group, QStringLiteral("lbl%1Hex").arg(prefix), QString(), 12, 76, 30);
    QLabel* dec = MakeLabel(group, QStringLiteral("lbl%1Dec").arg(prefix), QString(), 46, 76, 34);
    QLabel* oct = MakeLabel(group, QStringLiteral("lbl%1Oct").arg(prefix), QString(), 86, 76, 44);
    if (input) {
        lblInputHex = hex;
        lblInputDec = dec;
        lblInputOct = oct;
    } else {
        lblOutputHex = hex;
        lblOutputDec = dec;
        lblOutputOct = oct;
    }
    return group;
}

uint8_t* TfrmPorts::InputLatch() {
    TPortBlock& ports = Machine_.Ports;
    if (Input_[0]->isChecked()) return &ports.LatchA;
    if (Input_[1]->isChecked()) return &ports.LatchB;
    if (Input_[2]->isChecked()) return &ports.LatchC;
    return nullptr;
}

uint8_t* TfrmPorts::OutputLatch() {
    TPortBlock& ports = Machine_.Ports;
    if (Output_[0]->isChecked()) return &ports.LatchA;
    if (Output_[1]->isChecked()) return &ports.LatchB;
    if (Output_[2]->isChecked()) return &ports.LatchC;
    return nullptr;
}

void TfrmPorts::RefreshPortsWindow() {
    const TPortBlock& ports = Machine_.Ports;
    const bool isInput[3] = {ports.AIsInput != 0, ports.BIsInput != 0, ports.CIsInput != 0};
    bool anyInput = false, anyOutput = false;
    for (int port = 0; port < 3; ++port) {
        Input_[std::size_t(port)]->setEnabled(isInput[port]);
        Output_[std::size_t(port)]->setEnabled(!isInput[port]);
        anyInput |= isInput[port];
        anyOutput |= !isInput[port];
    }
    for (auto* group : {&Input_, &Output_})
        for (QRadioButton* radio : *group)
            if (radio->isEnabled()) {
                radio->setChecked(true);
                break;
            }
    for (int bit = 0; bit < 8; ++bit) {
        InputBits_[std::size_t(bit)]->setEnabled(anyInput);
        OutputBits_[std::size_t(bit)]->setEnabled(anyOutput);
    }
    ShowInputPort();
    ShowOutputPort();
    ShowBottomLabels();
}

void TfrmPorts::ShowValue(uint8_t value, QLabel* hex, QLabel* dec, QLabel* oct) {
    const QString digits = QString::fromStdString(HexByte(value));
    if (hex->text() == digits) return;
    hex->setText(digits);
    dec->setText(QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')));
    oct->setText(QString::fromStdString(FormatOctal(value)));
}

void TfrmPorts::ShowInputPort() {
    const uint8_t* latch = InputLatch();
    const uint8_t value = latch ? *latch : 0;
    const TDebugPictures& pictures = Pictures();
    for (int bit = 0; bit < 8; ++bit) {
        QToolButton* button = InputBits_[std::size_t(bit)];
        const bool on = TestFlag(value, unsigned(bit)) && button->isEnabled();
        if (on != InputOn_[std::size_t(bit)] || button->icon().isNull()) {
            button->setIcon(on ? pictures.BitOn : pictures.BitOff);
            InputOn_[std::size_t(bit)] = on;
        }
    }
    ShowValue(value, lblInputHex, lblInputDec, lblInputOct);
}

void TfrmPorts::ShowOutputPort() {
    const uint8_t* latch = OutputLatch();
    const uint8_t value = latch ? *latch : 0;
    const TDebugPictures& pictures = Pictures();
    for (int bit = 0; bit < 8; ++bit) {
        QToolButton* button = OutputBits_[std::size_t(bit)];
        if (!button->isEnabled()) continue;
        const bool lit = TestFlag(value, unsigned(bit));
        if (lit != OutputLit_[std::size_t(bit)]) {
            button->setIcon(lit ? pictures.LedOn : pictures.LedOff);
            OutputLit_[std::size_t(bit)] = lit;
        }
    }
    ShowValue(value, lblOutputHex, lblOutputDec, lblOutputOct);
}

void TfrmPorts::ShowBottomLabels() {
    const TPortBlock& ports = Machine_.Ports;
    lbCW->setText(QStringLiteral("Control Word : ") +
                  QString::fromStdString(HexByte(ports.ControlWord)));
    lbTMSB->setText(QStringLiteral("Timer MSB : ") +
                    QString::fromStdString(HexByte(ports.TimerMsb)));
    lbTLSB->setText(QStringLiteral("Timer LSB : ") +
                    QString::fromStdString(HexByte(ports.TimerLsb)));
}

void TfrmPorts::InputBitClick(int bit) {
    if (uint8_t* latch = InputLatch()) ToggleFlag(*latch, unsigned(bit));
    ShowInputPort();
}

void TfrmPorts::OutputBitClick(int bit) {
    if (uint8_t* latch = OutputLatch()) ToggleFlag(*latch, unsigned(bit));
    ShowOutputPort();
}

void TfrmPorts::InputPortClick() {
    for (QToolButton* button : InputBits_)
        button->setEnabled(true);
    ShowInputPort();
}

void TfrmPorts::OutputPortClick() {
    for (QToolButton* button : OutputBits_)
        button->setEnabled(true);
    ShowOutputPort();
}

void TfrmPorts::showEvent(QShowEvent* event) {
    if (!Placed_ && MainWindow_) {
        move(MainWindow_->frameGeometry().topLeft() + QPoint(30, 30));
        Placed_ = true;
    }
    RefreshPortsWindow();
    QWidget::showEvent(event);
}

void TfrmPorts::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (OnClosed) OnClosed();
}

void TfrmPorts::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vantrix::debugui
