#pragma once
// "Where did this value come from?": the steps in the undo journal that wrote a register, a
// flag, a memory byte or a stack word, newest first, with the value before and after each.
// Everything comes from the journal's records; nothing is recorded for it.

#include "core/machine/machine_state.h"
#include "core/machine/undo_journal.h"

#include <cstdint>
#include <optional>

namespace vantrix {

struct TValueTarget {
    enum TKind : uint8_t { Register, Flag, Byte, Word } Kind = Register;
    // Register: 0-6 A B C D E H L, 7 SP. Flag: the bit number in F.
    uint8_t Index = 0;
    uint16_t Address = 0; // Byte, Word (low byte at Address, high byte after it)

    static TValueTarget OfRegister(uint8_t index) { return {Register, index, 0}; }
    static TValueTarget OfFlag(uint8_t bit) { return {Flag, bit, 0}; }
    static TValueTarget OfByte(uint16_t address) { return {Byte, 0, address}; }
    static TValueTarget OfWord(uint16_t address) { return {Word, 0, address}; }
};

struct TValueWrite {
    int Record = 0;       // the journal record of the step (0 = the oldest kept)
    int StepsAgo = 1;     // 1: the last step executed
    uint16_t Address = 0; // where the step's instruction starts
    uint8_t Opcode = 0;   // FFh also for an interrupt taken
    uint16_t Before = 0;  // the value before the step (a flag: 0 or 1)
    uint16_t After = 0;   // and after it
};

// The newest step below the journal record `below` (all records: Count()) that wrote the
// target; none when no step kept in the journal did. A register or flag counts as written
// when the step changed it; a memory byte when the step stored to it, even the same value.
std::optional<TValueWrite> FindValueWrite(const TUndoJournal& journal, const TMachineState& m,
                                          const TValueTarget& target, int below);

} // namespace vantrix
