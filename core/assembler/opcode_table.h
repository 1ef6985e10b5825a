#pragma once
// The 8085 instruction set shared by the assembler and the one-line disassembler.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrix {

struct TOpcodeEntry {
    const char* Pattern;   // as spelled in a source line, N for an immediate or address
    const char* OpcodeHex; // two upper-case hexadecimal digits
    uint8_t OperandBytes;  // 0, 1 or 2
};

constexpr std::size_t OpcodeCount = 246;
extern const std::array<TOpcodeEntry, OpcodeCount> OpcodeTable;

// Row index of the exact, case-sensitive pattern, or nullopt.
std::optional<std::size_t> FindOpcodeByPattern(std::string_view pattern);
// Row index of the opcode byte, or nullopt for the ten undefined byte values.
std::optional<std::size_t> FindOpcodeByCode(uint8_t code);

// The opcode byte of a row (its OpcodeHex read back).
uint8_t OpcodeByte(std::size_t row);

} // namespace vantrix
