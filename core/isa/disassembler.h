#pragma once
// The one-line disassembler: one instruction of memory as the listing, the list file and
// the object file show it.

#include "core/isa/opcode_table.h"

#include <cstdint>
#include <span>

namespace vantrix {

inline constexpr uint32_t AddressSpace = 0x10000;

// The 64 KiB the disassembler reads.
using TMemoryView = std::span<const uint8_t, AddressSpace>;

// One decoded line. Texts are NUL-terminated fixed buffers so lines move as plain bytes.
struct TDecodedLine {
    uint16_t Address = 0;
    uint8_t Length = 1;        // bytes the line covers = strlen(HexText) / 2
    uint8_t Bytes[3] = {};     // the line's bytes in memory order, as HexText spells them
    char HexText[7] = "00";    // at most 6 hexadecimal digits
    char Mnemonic[12] = "NOP"; // at most 11 characters, e.g. "MVI A,05", "db 08"
};

// Decodes the instruction at the address; reads memory only, never beyond FFFFh.
TDecodedLine DisassembleAt(TMemoryView memory, uint16_t address);
// The data line for one byte ("db XX") or two ("dw XXXX", in memory order) at the address.
TDecodedLine DataLine(uint16_t address, const uint8_t* bytes, unsigned count);

// Bytes the instruction at the address covers as DisassembleAt decodes it: its opcode and
// operands, cut short where they would run past FFFFh.
inline uint8_t InstructionLength(TMemoryView memory, uint16_t address) {
    const uint32_t n = OperandByteCounts[memory[address]];
    return uint8_t(address + n > 0xFFFFu ? AddressSpace - address : n + 1);
}

} // namespace vantrix
