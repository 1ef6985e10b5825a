#pragma once
// TfrmPorts: the small always-on-top tool window in which the user sets the bits of the
// input ports and watches the output ports as LEDs. It reads and writes the machine's
// port block directly; the core tells it when to refresh through a TPortsObserver.

#include "core/machine/machine_state.h"
#include "core/machine/ports.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

namespace vantrix::ui {
class THexEdit;
}

namespace vantrix::debugui {

class TfrmPorts : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 297;
    static constexpr int ClientHeight = 126;
    // The section of the ports outside the block, shown below while they are latches.
    static constexpr int OtherPortsHeight = 150;

    // The window is placed 30 pixels right of and below the main window's top-left corner.
    TfrmPorts(TMachineState& machine, QWidget* mainWindow);

    void RefreshPortsWindow();
    void ShowInputPort();
    void ShowOutputPort();
    void ShowBottomLabels();
    // The section "Other Ports": shown while the ports outside the block are latches, with
    // the list of those in use (number, last value, what happened there).
    void ShowOtherPorts();
    // "Set": the port in edOtherPort reads the value in edOtherValue; false (with a beep)
    // when that port is no latch port.
    bool SetOtherPortClick();

    // Hooks for the engine and the undo journal; valid as long as the window lives.
    const TPortsObserver& Observer() const { return Observer_; }

    // FormClose: the main window unchecks Show Ports and redraws the debug screen.
    std::function<void()> OnClosed;

    // Event handlers of the controls, bit n = 0..7.
    void InputBitClick(int bit);
    void OutputBitClick(int bit);
    void InputPortClick();
    void OutputPortClick();

    QRadioButton* InputRadio(int port) const { return Input_[std::size_t(port)]; }
    QRadioButton* OutputRadio(int port) const { return Output_[std::size_t(port)]; }
    QToolButton* InputBit(int bit) const { return InputBits_[std::size_t(bit)]; }
    QToolButton* OutputBit(int bit) const { return OutputBits_[std::size_t(bit)]; }
    // What a bit button shows: the "on" picture (input bit 1, or a lit LED).
    bool InputBitShowsOn(int bit) const { return InputOn_[std::size_t(bit)]; }
    bool OutputBitLit(int bit) const { return OutputLit_[std::size_t(bit)]; }
    QLabel* lblInputHex = nullptr;
    QLabel* lblInputDec = nullptr;
    QLabel* lblInputOct = nullptr;
    QLabel* lblOutputHex = nullptr;
    QLabel* lblOutputDec = nullptr;
    QLabel* lblOutputOct = nullptr;
    QLabel* lbCW = nullptr;
    QLabel* lbTMSB = nullptr;
    QLabel* lbTLSB = nullptr;
    QGroupBox* OtherPorts = nullptr;
    QTreeWidget* lstOtherPorts = nullptr;
    ui::THexEdit* edOtherPort = nullptr;
    ui::THexEdit* edOtherValue = nullptr;
    QPushButton* btnOtherSet = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGroupBox* MakeGroup(const QString& title, int x, bool input);
    uint8_t* InputLatch();
    uint8_t* OutputLatch();
    void ShowValue(uint8_t value, QLabel* hex, QLabel* dec, QLabel* oct);
    void MakeOtherPortsGroup();

    TMachineState& Machine_;
    QWidget* MainWindow_;
    TPortsObserver Observer_;
    bool Placed_ = false;
    std::array<QRadioButton*, 3> Input_{};
    std::array<QRadioButton*, 3> Output_{};
    std::array<QToolButton*, 8> InputBits_{}; // index = bit number
    std::array<QToolButton*, 8> OutputBits_{};
    std::array<bool, 8> InputOn_{};
    std::array<bool, 8> OutputLit_{};
    // The list's rows as last shown: port, value, use marks.
    struct TOtherRow {
        uint8_t Port, Value, Use;
        bool operator==(const TOtherRow&) const = default;
    };
    std::vector<TOtherRow> OtherRows_;
};

} // namespace vantrix::debugui
