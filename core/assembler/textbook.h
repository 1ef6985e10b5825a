#pragma once
// The textbook (Intel) dialect's side of the passes: how it finds the names a line defines
// and how it reads a line's operands. What a statement then does is the shared statement
// table's. Internal to the assembler.

#include "core/assembler/assembler.h"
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

// After pass 2: the constants defined through names further down get their values.
void ResolveConstants(TAssemblerState& state);

// The value a fix-up writes: a label's address, or its expression worked out now. False
// (the message written for its line) when it cannot be.
bool FixupValue(TAssemblerState& state, const TFixup& fixup, uint16_t& value);

} // namespace vantrix::asmline
