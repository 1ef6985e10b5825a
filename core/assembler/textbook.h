#pragma once
// The textbook (Intel) dialect's side of the passes: how it finds the names a line defines
// and how it reads a line's operands. What a statement then does is the shared statement
// table's. Internal to the assembler.

#include "core/assembler/assembler_state.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <string_view>

namespace vantrix::asmline {

// Pass 1 for line n: appends the labels and constants it defines. False on END (pass 1
// reads no further).
bool CollectTextbookNames(TAssemblerState& state, std::string_view line, uint32_t n);

// Pass 2 (n >= 1) and single-instruction mode (n = 0) for one line.
void AssembleTextbookLine(TAssemblerState& state, TMachineState& machine, std::string_view line,
                          uint32_t n);

// After pass 2: the constants defined through names further down get their values, then
// the fix-ups are written (a label's address, or an expression worked out now).
void FinishTextbookProgram(TAssemblerState& state, TMachineState& machine);

} // namespace vantrix::asmline
