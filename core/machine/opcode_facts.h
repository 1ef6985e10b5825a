#pragma once
// What a step needs to know of its opcode, in one row: the instruction's length, its
// T-states, the memory it writes, and whether only a whole step may execute it.

#include "core/isa/opcode_table.h"
#include "core/isa/tstates.h"
#include "core/machine/memory_writes.h"

#include <array>
#include <cstdint>

namespace vantrix {

struct TOpcodeFacts {
    uint8_t Length;       // 1 to 3, as the listing decodes it away from the end of memory
    uint8_t TStates;      // every instruction that does not set PC
    uint8_t TakenTStates; // a jump, call, return or restart that sets PC
    TWriteKind Writes;
    // IN, OUT, HLT, RIM, SIM, EI, DI and the undefined opcodes reach the ports, the interrupt
    // state or a message box: a run hands them to ExecuteStep.
    bool WholeStep;
};

inline constexpr std::array<TOpcodeFacts, 256> OpcodeFacts = [] {
    std::array<TOpcodeFacts, 256> facts{};
    for (unsigned op = 0; op < 256; ++op) {
        const bool whole = op == 0xD3 || op == 0xDB || op == 0x76 || op == 0x20 || op == 0x30 ||
                           op == 0xFB || op == 0xF3 || op == 0x08 || op == 0x10 || op == 0x18 ||
                           op == 0x28 || op == 0x38 || op == 0xCB || op == 0xD9 || op == 0xDD ||
                           op == 0xED || op == 0xFD;
        facts[op] = {uint8_t(OperandByteCounts[op] + 1), TStateTable[op].NotTaken,
                     TStateTable[op].Taken, WriteKinds[op], whole};
    }
    return facts;
}();

} // namespace vantrix
