/*
 * Provides register-pair access, memory clearing, the reset on entering debug mode, and breakpoint
 * lookup on the machine state.
 */
#include "core/machine/machine_state.h"

#include <algorithm>

namespace vantrix {

uint16_t TMachineState::Pair(TRegisterPair pair) const {
    const TRegisterSet& r = Registers;
    switch (pair) {
    case rpBC: return uint16_t(r.B << 8 | r.C);
    case rpDE: return uint16_t(r.D << 8 | r.E);
    case rpHL: return uint16_t(r.H << 8 | r.L);
    }
    // Reached only for a value outside the three pairs.
    return 0;
}

void TMachineState::SetPair(TRegisterPair pair, uint16_t value) {
    const uint8_t hi = uint8_t(value >> 8), lo = uint8_t(value);
    switch (pair) {
    case rpBC:
        Registers.B = hi;
        Registers.C = lo;
        break;
    case rpDE:
        Registers.D = hi;
        Registers.E = lo;
        break;
    case rpHL:
        Registers.H = hi;
        Registers.L = lo;
        break;
    }
}

void TMachineState::ClearMemoryForCompile() {
    Memory.fill(0);
    // Every restart vector holds RET, so an RST into a vector the program left empty returns
    // straight away.
    for (uint16_t v : RestartVectors)
        Memory[v] = 0xC9; // RET
}

void TMachineState::ResetForDebugMode() {
    Executing = false;
    CallTracking = false;
    TrackedReturnAddress = 0;
    DebugModeActive = true;
    Registers = TRegisterSet{};
    Registers.SP = EntryPoints.StackEntry;
    Registers.PC = KickOffAddress;
    // Copied after SP and PC are set, so the first step's change marks compare against the reset
    // values.
    PreviousRegisters = Registers;
    ChangedRegisters = 0;
    ChangedFlags = 0;
    TStates = 0;
    LastTStates = 0;
    DropInterruptRequests(Interrupts);
    Ports.LatchA = Ports.LatchB = Ports.LatchC = 0;
    Ports.TimerLsb = Ports.TimerMsb = 0;
    Latches = TPortLatches{};
    Ports.AIsInput = EntryPoints.PortAIsInput;
    Ports.BIsInput = EntryPoints.PortBIsInput;
    Ports.CIsInput = EntryPoints.PortCIsInput;
    // Built the way an OUT to the control port decodes it, so reading it back agrees with the
    // directions: A output, B input and C output gives 0Dh.
    uint8_t cw = 0;
    if (!EntryPoints.PortAIsInput) cw |= 0x01;
    if (!EntryPoints.PortBIsInput) cw |= 0x02;
    if (!EntryPoints.PortCIsInput) cw |= 0x0C;
    Ports.ControlWord = cw;
}

int TMachineState::FindBreakpoint(uint16_t lineIndex) const {
    auto it = std::find_if(Breakpoints.begin(), Breakpoints.end(),
                           [&](const TBreakpoint& b) { return b.LineIndex == lineIndex; });
    // The first match wins when a line has more than one entry.
    return it == Breakpoints.end() ? -1 : int(it - Breakpoints.begin());
}

} // namespace vantrix
