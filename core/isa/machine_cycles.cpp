/*
 * Gives each opcode byte its ordered bus machine cycles by decoding the opcode's bit fields
 * instead of looking them up in a table, and gives the interrupt acknowledge sequence, the three
 * text names of each cycle kind and the pins each kind drives. The seven constants below are the
 * parts every list is built from, and List packs them into a fixed TCycleList. The taken flag
 * changes only the Rcc, Jcc and Ccc results; every other opcode ignores it.
 */
#include "core/isa/machine_cycles.h"

#include <initializer_list>

namespace vantrix {
namespace {

constexpr TMachineCycle OF4{TCycleKind::OpcodeFetch, 4};
constexpr TMachineCycle OF6{TCycleKind::OpcodeFetch, 6};
constexpr TMachineCycle MR{TCycleKind::MemoryRead, 3};
constexpr TMachineCycle MW{TCycleKind::MemoryWrite, 3};
constexpr TMachineCycle IOR{TCycleKind::IoRead, 3};
constexpr TMachineCycle IOW{TCycleKind::IoWrite, 3};
constexpr TMachineCycle BI{TCycleKind::BusIdle, 3};

// Copies the cycles in order into Items and counts them. Items holds five, so every call here
// passes at most five cycles.
TCycleList List(std::initializer_list<TMachineCycle> cycles) {
    TCycleList list;
    for (const TMachineCycle& c : cycles)
        list.Items[list.Count++] = c;
    return list;
}

} // namespace

TCycleList MachineCyclesOf(uint8_t op, bool taken) {
    // hi is bits 7-6, mid bits 5-3 and low3 bits 2-0. For example, 0x7E gives hi=1, mid=7, low3=6,
    // so it is read as MOV A,M.
    const unsigned hi = op >> 6, low3 = op & 7u, mid = (op >> 3) & 7u;
    if (hi == 1) { // MOV and HLT
        // HLT is tested first because 0x76 also matches both the MOV r,M and the MOV M,r tests.
        // Its total is 4+1=5 T-states.
        if (op == 0x76) return List({OF4, {TCycleKind::BusIdle, 1}});
        if (low3 == 6) return List({OF4, MR}); // MOV r,M
        if (mid == 6) return List({OF4, MW});  // MOV M,r
        return List({OF4});
    }
    // A source field of 6 means the M operand, which costs one memory read: 4+3=7.
    if (hi == 2) return low3 == 6 ? List({OF4, MR}) : List({OF4}); // ADD ... CMP
    if (hi == 0) {
        switch (low3) {
        case 0: return List({OF4}); // NOP, RIM, SIM and the undefined opcodes
        case 1:
            // Bit 3 separates DAD (09, 19, 29, 39) from LXI. DAD's two idle cycles give 4+3+3=10.
            if (op & 0x08) return List({OF4, BI, BI}); // DAD
            return List({OF4, MR, MR});                // LXI
        case 2:
            switch (op) {
            case 0x02:
            case 0x12: return List({OF4, MW}); // STAX
            case 0x0A:
            case 0x1A: return List({OF4, MR});             // LDAX
            case 0x22: return List({OF4, MR, MR, MW, MW}); // SHLD
            case 0x2A: return List({OF4, MR, MR, MR, MR}); // LHLD
            case 0x32: return List({OF4, MR, MR, MW});     // STA
            // Of the eight low3=2 opcodes, only 0x3A reaches the default case.
            default: return List({OF4, MR, MR, MR});       // LDA
            }
        case 3: return List({OF6}); // INX, DCX
        case 4:
        // A mid field of 6 means M, so the byte is read, changed and written back: 4+3+3=10.
        case 5: return mid == 6 ? List({OF4, MR, MW}) : List({OF4});     // INR, DCR
        case 6: return mid == 6 ? List({OF4, MR, MW}) : List({OF4, MR}); // MVI
        default: return List({OF4}); // rotates, DAA, CMA, STC, CMC
        }
    }
    switch (low3) {
    // Rcc takes 6 T-states when not taken and 6+3+3=12 when taken.
    case 0: return taken ? List({OF6, MR, MR}) : List({OF6}); // Rcc
    case 1:
        switch (op) {
        case 0xE9:
        case 0xF9: return List({OF6}); // PCHL, SPHL
        case 0xC9:
        case 0xD9: return op == 0xC9 ? List({OF4, MR, MR}) : List({OF4}); // RET; undefined
        default: return List({OF4, MR, MR});                              // POP
        }
    // Jcc reads only one address byte when not taken (4+3=7) and both when taken (10).
    case 2: return taken ? List({OF4, MR, MR}) : List({OF4, MR}); // Jcc
    case 3:
        switch (op) {
        case 0xC3: return List({OF4, MR, MR});         // JMP
        case 0xD3: return List({OF4, MR, IOW});        // OUT
        case 0xDB: return List({OF4, MR, IOR});        // IN
        case 0xE3: return List({OF4, MR, MR, MW, MW}); // XTHL
        default: return List({OF4});                   // XCHG, DI, EI, undefined CB
        }
    // Ccc takes 6+3=9 T-states when not taken and 6+3+3+3+3=18 when taken.
    case 4: return taken ? List({OF6, MR, MR, MW, MW}) : List({OF6, MR}); // Ccc
    case 5:
        if (op == 0xCD) return List({OF6, MR, MR, MW, MW}); // CALL
        // With low3=5, bit 3 set means 0xDD, 0xED or 0xFD here, because 0xCD has already returned.
        if (op & 0x08) return List({OF4});                  // undefined DD, ED, FD
        return List({OF6, MW, MW});                         // PUSH
    case 6: return List({OF4, MR});                         // ADI ... CPI
    default: return List({OF6, MW, MW});                    // RST
    }
}

TCycleList InterruptAcknowledgeCycles() {
    // This adds up to 6+3+3=12, the same count as a restart.
    return List({{TCycleKind::InterruptAcknowledge, 6}, MW, MW});
}

std::string_view CycleKindKey(TCycleKind kind) {
    switch (kind) {
    case TCycleKind::OpcodeFetch: return "opcode-fetch";
    case TCycleKind::MemoryRead: return "memory-read";
    case TCycleKind::MemoryWrite: return "memory-write";
    case TCycleKind::IoRead: return "io-read";
    case TCycleKind::IoWrite: return "io-write";
    case TCycleKind::BusIdle: return "bus-idle";
    case TCycleKind::InterruptAcknowledge: return "interrupt-acknowledge";
    }
    // This is reached only for a value outside the seven enumerators. The same holds for the other
    // name functions.
    return "";
}

std::string_view CycleKindName(TCycleKind kind) {
    switch (kind) {
    case TCycleKind::OpcodeFetch: return "Opcode Fetch";
    case TCycleKind::MemoryRead: return "Memory Read";
    case TCycleKind::MemoryWrite: return "Memory Write";
    case TCycleKind::IoRead: return "I/O Read";
    case TCycleKind::IoWrite: return "I/O Write";
    case TCycleKind::BusIdle: return "Bus Idle";
    case TCycleKind::InterruptAcknowledge: return "Interrupt Acknowledge";
    }
    return "";
}

std::string_view CycleKindAbbreviation(TCycleKind kind) {
    switch (kind) {
    case TCycleKind::OpcodeFetch: return "OF";
    case TCycleKind::MemoryRead: return "MR";
    case TCycleKind::MemoryWrite: return "MW";
    case TCycleKind::IoRead: return "IOR";
    case TCycleKind::IoWrite: return "IOW";
    case TCycleKind::BusIdle: return "BI";
    case TCycleKind::InterruptAcknowledge: return "INA";
    }
    return "";
}

TCycleSignals CycleSignals(TCycleKind kind) {
    switch (kind) {
    // The fields are IO/M, S1, S0, the strobe and ALE. For example, a memory write shows IO/M=0,
    // S1=0, S0=1 with WR low.
    case TCycleKind::OpcodeFetch: return {false, true, true, TCycleSignals::Rd, true};
    case TCycleKind::MemoryRead: return {false, true, false, TCycleSignals::Rd, true};
    case TCycleKind::MemoryWrite: return {false, false, true, TCycleSignals::Wr, true};
    case TCycleKind::IoRead: return {true, true, false, TCycleSignals::Rd, true};
    case TCycleKind::IoWrite: return {true, false, true, TCycleSignals::Wr, true};
    case TCycleKind::BusIdle: return {false, true, false, TCycleSignals::None, false};
    case TCycleKind::InterruptAcknowledge: return {true, true, true, TCycleSignals::Inta, true};
    }
    return {};
}

} // namespace vantrix
