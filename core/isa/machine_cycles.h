#pragma once
// The machine cycles of each 8085 opcode as the data sheet draws them: an opcode fetch of 4 or
// 6 T-states, then memory reads and writes, I/O reads and writes and bus idle states. Their
// T-states add up to the opcode's count in tstates.h, taken and not taken alike.

#include <array>
#include <cstdint>
#include <string_view>

namespace vantrix {

enum class TCycleKind : uint8_t {
    OpcodeFetch,
    MemoryRead,
    MemoryWrite,
    IoRead,
    IoWrite,
    BusIdle,
    InterruptAcknowledge,
};

// What the status and control pins show during a cycle (true = high). RD, WR and INTA are
// active low; Strobe says which of them goes low in T2/T3.
struct TCycleSignals {
    bool IoM;
    bool S1;
    bool S0;
    enum : uint8_t { None, Rd, Wr, Inta } Strobe;
    bool Ale; // an address is latched in T1 (not in bus idle states)
};

struct TMachineCycle {
    TCycleKind Kind;
    uint8_t TStates;
};

// At most five cycles (CALL, SHLD, LHLD, XTHL).
struct TCycleList {
    std::array<TMachineCycle, 5> Items{};
    uint8_t Count = 0;

    constexpr const TMachineCycle* begin() const { return Items.data(); }
    constexpr const TMachineCycle* end() const { return Items.data() + Count; }
    constexpr unsigned TotalTStates() const {
        unsigned total = 0;
        for (const TMachineCycle& c : *this)
            total += c.TStates;
        return total;
    }
};

// The cycles of an opcode; taken matters for conditional jumps, calls and returns only.
TCycleList MachineCyclesOf(uint8_t opcode, bool taken);
// Responding to an interrupt with a restart: the acknowledge cycle and the two stack writes.
TCycleList InterruptAcknowledgeCycles();

// "opcode-fetch", "memory-read", ... as reports write them.
std::string_view CycleKindKey(TCycleKind kind);
// "Opcode Fetch", "Memory Read", ... as the timing diagram names them.
std::string_view CycleKindName(TCycleKind kind);
// "OF", "MR", "MW", "IOR", "IOW", "BI", "INA": the short names of the data sheet's tables.
std::string_view CycleKindAbbreviation(TCycleKind kind);
// Bus idle shows DAD's status (IO/M=0, S1=1, S0=0, no ALE); HLT's one idle state is drawn
// the same. The acknowledge cycle of a restart shows IO/M=1, S1=S0=1.
TCycleSignals CycleSignals(TCycleKind kind);

} // namespace vantrix
