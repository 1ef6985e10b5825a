#pragma once
// IN and OUT against the 8155-style port block: which port a number selects, what is
// written or read, and the port-definition errors. The ports window belongs to the user
// interface; the core only tells it when to refresh.

#include "core/machine/machine_state.h"
#include "core/machine/messages.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace vantrix {

// Filled by the ports window; empty members mean there is no window.
struct TPortsObserver {
    std::function<bool()> IsWindowVisible;
    std::function<void()> RefreshAll; // RefreshPortsWindow: radio buttons, bits, values, labels
    std::function<void()> ShowValues; // ShowInputPort, ShowOutputPort and the bottom labels

    bool Visible() const { return IsWindowVisible && IsWindowVisible(); }
};

// Outcome of one IN or OUT. On a port error the text is in PortErrorText.
struct TPortResult {
    bool PortError = false;
    bool PortDirectionOk = true;
};

inline constexpr const char* OutputPortUndefinedText = "Output port is undefined !";
inline constexpr const char* InputPortUndefinedText = "Input port is undefined !";
inline constexpr const char* PortIsInputText = "This port has been defined as an \"Input Port\" !";
inline constexpr const char* PortIsOutputText =
    "This port has been defined as an \"Output Port\" !";
inline constexpr const char* PortCModeText =
    "For Port C, only simple I/O mode is supported by now.!";

// The choices of the "Other ports" setting, in TOtherPorts order: "Error", "Latches".
std::span<const std::string_view> OtherPortsNames();

// One of the six numbers of the block: control, A, B, C and the two timer registers (the
// timer's numbers belong to the block even though IN and OUT never reach its registers).
bool IsBlockPort(const TPortBlock& p, uint8_t port);
// A port that is a plain latch now: outside the block, with "Other ports" on Latches.
inline bool IsLatchPort(const TMachineState& s, uint8_t port) {
    return s.OtherPorts == TOtherPorts::opLatches && !IsBlockPort(s.Ports, port);
}
// The user gives a latch port the byte IN reads from it (the ports window, --in); false
// when the port is no latch port now.
bool GiveLatchInput(TMachineState& s, uint8_t port, uint8_t value);

// OUT port: writes A to the control register, a port latch or a latch port.
TPortResult PortOut(TMachineState& s, uint8_t port, const TPortsObserver& observer,
                    const TMessageBoxHook& showMessageBox);
// IN port: reads the control word, a port latch or a latch port into A. Refreshes the
// window only at the first read of a latch port, so that its list shows the port as read.
TPortResult PortIn(TMachineState& s, uint8_t port, const TPortsObserver* observer = nullptr);

// What one IN or OUT may change of the ports, saved before it: the control word with the
// directions OUT sets, one latch of the block, or a latch port's byte and use marks. Undo
// puts back exactly that and never the configuration (the port numbers, or directions
// chosen in the options since).
struct TPortOutSave {
    // Latch: Values[0] the port, [1] its byte, [2] its use marks.
    enum : uint8_t { None, Control, LatchA, LatchB, LatchC, Latch } Target = None;
    uint8_t Values[4] = {};
};
TPortOutSave SaveBeforeOut(const TMachineState& s, uint8_t port);
TPortOutSave SaveBeforeIn(const TMachineState& s, uint8_t port);
void RestoreBeforeOut(TMachineState& s, const TPortOutSave& saved);

} // namespace vantrix
