#pragma once
// The 8085 instruction set: the rows the assembler matches source text against, and the
// operand counts the disassembler and the engine decode by.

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

// Operand bytes that follow an opcode (0 for the ten undefined byte values), the same number
// as the opcode's row holds; a constant so that decoding needs no lookup.
constexpr uint8_t OperandBytesOf(uint8_t opcode) {
    const unsigned hi = opcode >> 6, low3 = opcode & 7u;
    if (hi == 0) {
        if (low3 == 6) return 1;                       // MVI
        if (low3 == 1) return (opcode & 0x08) ? 0 : 2; // LXI (DAD has none)
        if (low3 == 2) return (opcode & 0x20) ? 2 : 0; // SHLD LHLD STA LDA
        return 0;
    }
    if (hi != 3) return 0;                          // MOV and the ALU rows
    if (low3 == 2 || low3 == 4) return 2;           // Jcc, Ccc
    if (low3 == 6) return 1;                        // ADI ... CPI
    if (opcode == 0xC3 || opcode == 0xCD) return 2; // JMP, CALL
    if (opcode == 0xD3 || opcode == 0xDB) return 1; // OUT, IN
    return 0;
}

// OperandBytesOf for every byte value, for decoding on every step.
inline constexpr std::array<uint8_t, 256> OperandByteCounts = [] {
    std::array<uint8_t, 256> counts{};
    for (unsigned op = 0; op < 256; ++op)
        counts[op] = OperandBytesOf(uint8_t(op));
    return counts;
}();

} // namespace vantrix
