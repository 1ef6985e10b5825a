#pragma once
// The one simulated 8085: memory, registers, interrupt-control byte, port block,
// and the bookkeeping the debugger keeps beside the processor.

#include "core/machine/interrupts.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantrix {

// Flag bit numbers in F.
enum TFlagBit : uint8_t { fbCY = 0, fbP = 2, fbAC = 4, fbZ = 6, fbS = 7 };

struct TRegisterSet {
    uint8_t A = 0, B = 0, C = 0, D = 0, E = 0, H = 0, L = 0;
    uint16_t SP = 0;
    uint16_t PC = 0;
    uint8_t F = 0;
    bool operator==(const TRegisterSet&) const = default;
};

// Register pairs as the 8085 encodes them in opcodes (bits 5-4): BC, DE, HL.
enum TRegisterPair : uint8_t { rpBC = 0, rpDE = 1, rpHL = 2 };

struct TPortBlock {
    uint8_t ControlPort = 0x20;
    uint8_t ControlWord = 0;
    uint8_t PortA = 0x21;
    uint8_t LatchA = 0;
    uint8_t AIsInput = 0;
    uint8_t PortB = 0x22;
    uint8_t LatchB = 0;
    uint8_t BIsInput = 1;
    uint8_t PortC = 0x23;
    uint8_t LatchC = 0;
    uint8_t CIsInput = 0;
    uint8_t TimerLsbPort = 0x24;
    uint8_t TimerLsb = 0;
    uint8_t TimerMsbPort = 0x25;
    uint8_t TimerMsb = 0;
    bool operator==(const TPortBlock&) const = default;
};

// What IN and OUT do with a port number the block does not use (the debugger's "Other
// ports"): stop with the undefined-port error, or treat it as a plain latch.
enum class TOtherPorts : uint8_t { opError = 0, opLatches = 1 };

// The ports outside the block while they are latches: the byte last written by OUT or
// given by the user, which IN reads, and what happened to each port (the ports window
// lists the ports in use).
struct TPortLatches {
    enum TUse : uint8_t { puWritten = 1, puRead = 2, puGiven = 4 };
    std::array<uint8_t, 256> Value{};
    std::array<uint8_t, 256> Use{};
    bool operator==(const TPortLatches&) const = default;
};

// The IN or OUT that last ended with a port error.
struct TPortErrorPlace {
    uint16_t Address = 0; // of the instruction
    uint8_t Port = 0;
    bool Out = false;
};

struct TBreakpoint {
    uint16_t LineIndex = 0;
    bool Enabled = true;
};

// Entry points and port directions as the debugger options apply them.
struct TEntryPoints {
    uint16_t CodeEntry = 0x2000;
    uint16_t DataEntry = 0x2000;
    uint16_t StackEntry = 0x3000;
    bool PortAIsInput = false;
    bool PortBIsInput = true;
    bool PortCIsInput = false;
};

// Single-bit helpers on any 8-bit field (F, InterruptControl, ControlWord, latches).
inline void ToggleFlag(uint8_t& byte, unsigned bit) {
    byte = uint8_t(byte ^ (1u << bit));
}
inline bool TestFlag(uint8_t byte, unsigned bit) {
    return (byte >> bit) & 1u;
}

class TMachineState {
public:
    static constexpr uint32_t MemorySize = 0x10000;
    static constexpr uint32_t ScratchBytes = 3;
    static constexpr std::array<uint16_t, 8> RestartVectors = {0x00, 0x08, 0x10, 0x18,
                                                               0x20, 0x28, 0x30, 0x38};

    // 64 KiB and the three scratch bytes at 10000h..10002h (single-instruction assembly).
    std::array<uint8_t, MemorySize + ScratchBytes> Memory{};
    TRegisterSet Registers;
    uint8_t InterruptControl = 0;
    TInterruptLines Interrupts; // the interrupt pins and latches beside InterruptControl
    TPortBlock Ports;
    uint16_t KickOffAddress = 0x2000;
    TRegisterSet PreviousRegisters;
    uint8_t ChangedRegisters = 0; // bit 0 A .. bit 6 L, bit 7 SP
    uint8_t ChangedFlags = 0;     // F xor PreviousRegisters.F

    bool DebugModeActive = false;
    uint8_t DebuggerBusy = 0;
    bool Executing = false;
    bool RunActive = false;
    bool RunHereActive = false;
    bool CallTracking = false;
    uint16_t TrackedReturnAddress = 0;
    bool SteppedSinceBreak = false;
    // T-states executed since debug mode was entered (or the counter was reset), and the
    // last step's; beside the other fields every step touches.
    uint8_t LastTStates = 0;
    uint64_t TStates = 0;
    std::string PortErrorText;
    TPortErrorPlace PortErrorPlace;
    TOtherPorts OtherPorts = TOtherPorts::opError;
    TPortLatches Latches; // used while OtherPorts is opLatches

    std::vector<TBreakpoint> Breakpoints;
    TEntryPoints EntryPoints;

    uint8_t ReadByte(uint16_t address) const { return Memory[address]; }
    // The 64 KiB without the scratch bytes, as the disassembler reads them.
    std::span<const uint8_t, MemorySize> Image() const {
        return std::span<const uint8_t, MemorySize>(Memory.data(), MemorySize);
    }

    uint16_t Pair(TRegisterPair pair) const;
    void SetPair(TRegisterPair pair, uint16_t value);

    void ClearMemoryForCompile();
    void TakeSnapshot() { PreviousRegisters = Registers; }
    void ResetForDebugMode();

    // Index into Breakpoints of the first entry on the line, or -1.
    int FindBreakpoint(uint16_t lineIndex) const;
};

} // namespace vantrix
