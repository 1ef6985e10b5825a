#pragma once
// What the passes of both dialects share once a line is read: its messages, placing bytes
// with the 64 KB rule, and writing the fix-ups after pass 2. Internal to the assembler.

#include "core/assembler/assembler_state.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <string_view>

namespace vantrix::asmline {

// Writes a message for line n: "Line(n) : " + text, or the text alone when n is 0.
void WriteMessage(TAssemblerState& state, uint32_t n, std::string_view text);
// Writes and fails the compilation.
void WriteError(TAssemblerState& state, uint32_t n, std::string_view text);
// The 64 KB overflow: message, failure, and pass 2 stops.
void Overflow(TAssemblerState& state, uint32_t n);
// Places one byte of line n, or reports the overflow. Line 0 (an in-place edit) writes past
// 64 KB into the scratch bytes instead.
bool PlaceByte(TAssemblerState& state, TMachineState& machine, uint32_t n, uint8_t value);

// The value a fix-up writes, or false (its line's message written) when it has none.
using TFixupValue = bool (*)(TAssemblerState& state, const TFixup& fixup, uint16_t& value);
// A fix-up that names a label: the label's address.
bool LabelFixupValue(TAssemblerState& state, const TFixup& fixup, uint16_t& value);
// Writes every fix-up's value into memory (one or two bytes).
void ApplyFixups(TAssemblerState& state, TMachineState& machine, TFixupValue valueOf);

} // namespace vantrix::asmline
