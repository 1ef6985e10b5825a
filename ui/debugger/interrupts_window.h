#pragma once
// TfrmInterrupts: a small always-on-top tool window to raise the 8085's interrupts (TRAP,
// RST 7.5, RST 6.5, RST 5.5, INTR with the RST n chosen in a box), set the SID input and
// watch SOD, the mask bits, IE and the pending requests.

#include "core/machine/interrupts.h"
#include "core/machine/machine_state.h"

#include "tool_window.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vantrix::debugui {

class TfrmInterrupts : public TDebugToolWindow {
    Q_OBJECT
public:
    TfrmInterrupts(TMachineState& machine, QWidget* mainWindow);

    // Shows the pins, the bits RIM would read, SOD and the processor's state.
    void Refresh();

    // A click on a button: raises the interrupt (held until the processor takes it); a
    // click on a raised TRAP, RST 6.5, RST 5.5 or INTR takes the request back.
    void RaiseClick(TInterruptKind kind);
    void SidClick();

    QPushButton* Button(TInterruptKind kind) const { return Buttons_[std::size_t(kind)]; }
    QComboBox* cbxIntrOpcode = nullptr;
    QCheckBox* chkSid = nullptr;
    QLabel* lblSod = nullptr;
    // RIM's bits, D7 (SID) first.
    std::array<QLabel*, 8> RimBits{};
    QLabel* lblRim = nullptr;
    QLabel* lblState = nullptr;

protected:
    void Shown() override;

private:
    TMachineState& Machine_;
    std::array<QPushButton*, InterruptKindCount> Buttons_{};
};

} // namespace vantrix::debugui
