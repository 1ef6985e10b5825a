#pragma once
// IN and OUT against the 8155-style port block: which port a number selects, what is
// written or read, and the port-definition errors. The ports window belongs to the user
// interface; the core only tells it when to refresh.

#include "core/machine/machine_state.h"
#include "core/machine/messages.h"

#include <cstdint>
#include <functional>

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

// OUT port: writes A to the control register or a port latch.
TPortResult PortOut(TMachineState& s, uint8_t port, const TPortsObserver& observer,
                    const TMessageBoxHook& showMessageBox);
// IN port: reads the control word or a port latch into A. Never refreshes the window.
TPortResult PortIn(TMachineState& s, uint8_t port);

// What one OUT may change in the port block, saved before it: the control word with the
// directions it sets, or one latch. Undo puts back exactly that and never the configuration
// (the port numbers, or directions chosen in the options since).
struct TPortOutSave {
    enum : uint8_t { None, Control, LatchA, LatchB, LatchC } Target = None;
    uint8_t Values[4] = {};
};
TPortOutSave SaveBeforeOut(const TPortBlock& p, uint8_t port);
void RestoreBeforeOut(TPortBlock& p, const TPortOutSave& saved);

} // namespace vantrix
