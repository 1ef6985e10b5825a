#pragma once
// The textbook dialect's warnings about the mistakes students make most: an address written
// in decimal that reads as a hexadecimal one, DAA after a subtraction, and a program that
// can run off its end. They do not fail the compilation. Internal to the assembler.

#include "core/assembler/assembler_state.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <string_view>

namespace vantrix::asmline {

// An address operand of line n (ORG 2000, JMP 2050): four decimal digits without a suffix
// that differ from their hexadecimal reading.
void WarnDecimalAddress(TAssemblerState& state, uint32_t n, std::string_view operand);

// Line n placed `opcode` after the statement whose opcode was `previous` (-1: none).
void WarnDaaAfterSubtraction(TAssemblerState& state, uint32_t n, int previous, uint8_t opcode);

// After pass 2 of a successful compilation: the straight path from the start address meets
// no HLT, JMP, PCHL or RET before a byte the program did not place.
void WarnRunOffEnd(TAssemblerState& state, const TMachineState& machine);

} // namespace vantrix::asmline
