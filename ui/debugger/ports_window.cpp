/*
 * Builds a fixed-geometry tool window with an input group and an output group. Each group has
 * three radio buttons for ports A to C, eight bit buttons with D7 on the left, and hex, decimal
 * and octal readouts; below them sit labels for the control word and timer bytes, and an "Other
 * Ports" section appears only while the machine's other ports are latches. The checked radio picks
 * a latch of Machine_.Ports through InputLatch or OutputLatch, and bit clicks toggle that latch's
 * bits directly. RefreshPortsWindow enables the radios from the ports' directions and redraws
 * everything. InputOn_, OutputLit_, OtherRows_ and the hex label text cache what is shown, so
 * repeated refreshes touch only what changed.
 */
#include "ports_window.h"

#include "common/widgets.h"
#include "core/assembler/numbers.h"
#include "debug_colors.h"
#include "debug_pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace vantrix::debugui {

namespace {

// Both groups share this size; the output group starts at x 151, which is 4 + 142 plus a 5-pixel
// gap.
constexpr int GroupWidth = 142;
constexpr int GroupHeight = 96;

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                  int width) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(x, y, width, 14);
    return label;
}

// Joins the marks that are set, e.g. puWritten | puRead gives "written, read"; zero gives an empty
// string.
QString UseText(uint8_t use) {
    QStringList parts;
    if (use & TPortLatches::puWritten) parts << QStringLiteral("written");
    if (use & TPortLatches::puRead) parts << QStringLiteral("read");
    if (use & TPortLatches::puGiven) parts << QStringLiteral("given");
    return parts.join(QStringLiteral(", "));
}

} // namespace

TfrmPorts::TfrmPorts(TMachineState& machine, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      Machine_(machine), MainWindow_(mainWindow) {
    setObjectName(QStringLiteral("TfrmPorts"));
    setWindowTitle(QStringLiteral("Ports"));
    // ShowOtherPorts changes this height while the other-ports section is shown.
    setFixedSize(ClientWidth, ClientHeight);
    // Colours of its own, whatever the desktop's theme.
    setPalette(ClassicPalette());
    setAutoFillBackground(true);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    MakeGroup(QStringLiteral(" Input Ports "), 4, true);
    MakeGroup(QStringLiteral(" Output Ports "), 151, false);
    // Below both groups, which run from y 2 to y 98.
    lbCW = MakeLabel(this, QStringLiteral("lbCW"), QString(), 6, 104, 110);
    lbTMSB = MakeLabel(this, QStringLiteral("lbTMSB"), QString(), 120, 104, 86);
    lbTLSB = MakeLabel(this, QStringLiteral("lbTLSB"), QString(), 208, 104, 86);
    MakeOtherPortsGroup();

    // FormCreate: every bit button starts on its "off" picture.
    const TDebugPictures& pictures = Pictures();
    // The LED and bit caches start false, which matches these "off" pictures, so the first Show
    // calls swap only the bits that are set.
    for (int bit = 0; bit < 8; ++bit) {
        InputBits_[std::size_t(bit)]->setIcon(pictures.BitOff);
        OutputBits_[std::size_t(bit)]->setIcon(pictures.LedOff);
    }

    Observer_.IsWindowVisible = [this] { return isVisible(); };
    Observer_.RefreshAll = [this] { RefreshPortsWindow(); };
    // Redraws values only, skipping the radio and enable pass of RefreshPortsWindow, for changes
    // made while the port directions stay the same.
    Observer_.ShowValues = [this] {
        ShowInputPort();
        ShowOutputPort();
        ShowBottomLabels();
        ShowOtherPorts();
    };
}

void TfrmPorts::MakeOtherPortsGroup() {
    OtherPorts = new QGroupBox(QStringLiteral(" Other Ports "), this);
    OtherPorts->setObjectName(QStringLiteral("OtherPorts"));
    // Starts 4 pixels above the base client height, inside the OtherPortsHeight that
    // ShowOtherPorts adds to the window.
    OtherPorts->setGeometry(4, ClientHeight - 4, ClientWidth - 8, OtherPortsHeight - 2);
    lstOtherPorts = new QTreeWidget(OtherPorts);
    lstOtherPorts->setObjectName(QStringLiteral("lstOtherPorts"));
    lstOtherPorts->setGeometry(6, 16, ClientWidth - 20, 96);
    lstOtherPorts->setHeaderLabels(
        {QStringLiteral("Port"), QStringLiteral("Value"), QStringLiteral("Use")});
    lstOtherPorts->setRootIsDecorated(false);
    lstOtherPorts->setUniformRowHeights(true);
    lstOtherPorts->setColumnWidth(0, 44);
    lstOtherPorts->setColumnWidth(1, 48);
    lstOtherPorts->header()->setStretchLastSection(true);
    lstOtherPorts->setToolTip(QStringLiteral("The ports outside the block that the program "
                                             "used or that were given a value"));
    MakeLabel(OtherPorts, QString(), QStringLiteral("Port :"), 8, 122, 34);
    edOtherPort = new ui::THexEdit(2, OtherPorts);
    edOtherPort->setObjectName(QStringLiteral("edOtherPort"));
    edOtherPort->setGeometry(42, 118, 30, 20);
    MakeLabel(OtherPorts, QString(), QStringLiteral("Value :"), 84, 122, 40);
    edOtherValue = new ui::THexEdit(2, OtherPorts);
    edOtherValue->setObjectName(QStringLiteral("edOtherValue"));
    edOtherValue->setGeometry(124, 118, 30, 20);
    edOtherValue->setToolTip(QStringLiteral("the byte IN reads from the port, hexadecimal"));
    btnOtherSet = new QPushButton(QStringLiteral("Set"), OtherPorts);
    btnOtherSet->setObjectName(QStringLiteral("btnOtherSet"));
    btnOtherSet->setGeometry(166, 116, 60, 24);
    btnOtherSet->setToolTip(QStringLiteral("the port reads this value from now on"));
    connect(btnOtherSet, &QPushButton::clicked, this, [this] { SetOtherPortClick(); });
    for (ui::THexEdit* box : {edOtherPort, edOtherValue})
        connect(box, &QLineEdit::returnPressed, this, [this] { SetOtherPortClick(); });
    // Copies the chosen row into the boxes; row k matches OtherRows_[k] because the list is always
    // built from OtherRows_ in order.
    connect(lstOtherPorts, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        const int row = lstOtherPorts->indexOfTopLevelItem(item);
        if (row < 0 || std::size_t(row) >= OtherRows_.size()) return;
        edOtherPort->SetValue(OtherRows_[std::size_t(row)].Port);
        edOtherValue->SetValue(OtherRows_[std::size_t(row)].Value);
    });
    // Stays hidden until ShowOtherPorts finds the other ports in latch mode.
    OtherPorts->hide();
}

void TfrmPorts::ShowOtherPorts() {
    const bool latches = Machine_.OtherPorts == TOtherPorts::opLatches;
    // The window is resized only when visibility must change, not on every call.
    if (latches != !OtherPorts->isHidden()) {
        OtherPorts->setVisible(latches);
        setFixedSize(ClientWidth, ClientHeight + (latches ? OtherPortsHeight : 0));
    }
    if (!latches) return;
    std::vector<TOtherRow> rows;
    // Collects, in port order, each port that has any use mark and that IsLatchPort accepts.
    for (unsigned port = 0; port < 256; ++port) {
        const uint8_t use = Machine_.Latches.Use[port];
        if (use != 0 && IsLatchPort(Machine_, uint8_t(port)))
            rows.push_back({uint8_t(port), Machine_.Latches.Value[port], use});
    }
    // Same ports, values and marks as last time: nothing to redraw.
    if (rows == OtherRows_) return;
    const auto text = [](const TOtherRow& row, int column) {
        if (column == 0) return QString::fromStdString(HexByte(row.Port));
        if (column == 1) return QString::fromStdString(HexByte(row.Value));
        return UseText(row.Use);
    };
    // Same ports in the same order: only the Value and Use columns are edited in place, so the
    // current item stays put.
    const bool samePorts =
        rows.size() == OtherRows_.size() &&
        std::equal(rows.begin(), rows.end(), OtherRows_.begin(),
                   [](const TOtherRow& a, const TOtherRow& b) { return a.Port == b.Port; });
    OtherRows_ = rows;
    if (samePorts) { // the usual case during a run: only values change
        for (std::size_t k = 0; k < rows.size(); ++k) {
            QTreeWidgetItem* item = lstOtherPorts->topLevelItem(int(k));
            for (int column = 1; column < 3; ++column)
                if (item->text(column) != text(rows[k], column))
                    item->setText(column, text(rows[k], column));
        }
        return;
    }
    const QSignalBlocker quiet(lstOtherPorts); // the boxes keep what the user typed
    // A different set of ports: all items are rebuilt from rows.
    lstOtherPorts->clear();
    for (const TOtherRow& row : rows)
        lstOtherPorts->addTopLevelItem(
            new QTreeWidgetItem({text(row, 0), text(row, 1), text(row, 2)}));
}

bool TfrmPorts::SetOtherPortClick() {
    // The port is read before the emptiness checks, but it is used only if both boxes hold text.
    // The click beeps when a box is empty or GiveLatchInput refuses the port.
    const uint8_t port = uint8_t(edOtherPort->Value());
    if (edOtherPort->text().isEmpty() || edOtherValue->text().isEmpty() ||
        !GiveLatchInput(Machine_, port, uint8_t(edOtherValue->Value()))) {
        QApplication::beep();
        return false;
    }
    // Redraws the list so it shows the new value and use mark.
    ShowOtherPorts();
    return true;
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
        // i is the column from the left, bit the bit number: column 0 is D7 at x 7, column 7 is D0
        // at x 119.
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

// Returns the latch of the first checked input radio, or nullptr when none is checked; callers
// then show 0 or ignore the click.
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
    // Checks the first enabled radio of each group. Example: A output, B and C input gives input B
    // and output A. A group with no enabled radio keeps its old check.
    for (auto* group : {&Input_, &Output_})
        for (QRadioButton* radio : *group)
            if (radio->isEnabled()) {
                radio->setChecked(true);
                break;
            }
    // The bit buttons of a group are enabled while at least one port has that direction.
    for (int bit = 0; bit < 8; ++bit) {
        InputBits_[std::size_t(bit)]->setEnabled(anyInput);
        OutputBits_[std::size_t(bit)]->setEnabled(anyOutput);
    }
    ShowInputPort();
    ShowOutputPort();
    ShowBottomLabels();
    ShowOtherPorts();
}

void TfrmPorts::ShowValue(uint8_t value, QLabel* hex, QLabel* dec, QLabel* oct) {
    const QString digits = QString::fromStdString(HexByte(value));
    // The hex text stands for all three labels: when it matches, decimal and octal are already
    // right.
    if (hex->text() == digits) return;
    hex->setText(digits);
    // Three digits with zero padding, e.g. 41h shows "065".
    dec->setText(QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')));
    oct->setText(QString::fromStdString(FormatOctal(value)));
}

void TfrmPorts::ShowInputPort() {
    const uint8_t* latch = InputLatch();
    const uint8_t value = latch ? *latch : 0;
    const TDebugPictures& pictures = Pictures();
    for (int bit = 0; bit < 8; ++bit) {
        QToolButton* button = InputBits_[std::size_t(bit)];
        // A disabled button always shows "off"; an empty icon also forces a redraw.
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
        // A disabled output button keeps the LED it showed last.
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
    // With no latch selected the click changes nothing, but the display is still redrawn.
    if (uint8_t* latch = InputLatch()) ToggleFlag(*latch, unsigned(bit));
    ShowInputPort();
}

void TfrmPorts::OutputBitClick(int bit) {
    if (uint8_t* latch = OutputLatch()) ToggleFlag(*latch, unsigned(bit));
    ShowOutputPort();
}

// Picking a port enables all eight buttons again, even if RefreshPortsWindow had disabled them.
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
    // Placed only on the first show; later shows keep wherever the user moved it.
    if (!Placed_ && MainWindow_) {
        move(MainWindow_->frameGeometry().topLeft() + QPoint(30, 30));
        Placed_ = true;
    }
    // The ports may have changed while the window was hidden.
    RefreshPortsWindow();
    QWidget::showEvent(event);
}

void TfrmPorts::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Runs after the base handler has closed the window.
    if (OnClosed) OnClosed();
}

void TfrmPorts::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // close() runs closeEvent, so Escape also triggers OnClosed.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vantrix::debugui
