// The one-line disassembler shared by the listing and the list and object file writers.

#include "core/isa/disassembler.h"

#include <array>
#include <cstring>

namespace vantrix {
namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Two upper-case digits per byte value, so formatting a line needs no printf.
struct THexPairs {
    std::array<std::array<char, 2>, 256> Digits{};
    constexpr THexPairs() {
        for (int v = 0; v < 256; ++v)
            Digits[v] = {HexDigits[v >> 4], HexDigits[v & 15]};
    }
};
constexpr THexPairs HexPairs;

inline void PutHex(char* out, uint8_t value) {
    std::memcpy(out, HexPairs.Digits[value].data(), 2);
}

// Per opcode byte: the decoded line with the operand digits still missing, the operand count
// and where the operand digits go in the mnemonic.
struct TDecodeEntry {
    TDecodedLine Line;
    uint8_t Operands = 0;
    uint8_t OperandAt = 0;
};

struct TDecodeTable {
    std::array<TDecodeEntry, 256> Entries{};
    TDecodeTable() {
        for (int code = 0; code < 256; ++code) {
            TDecodeEntry& e = Entries[code];
            const uint8_t op = uint8_t(code);
            const auto row = FindOpcodeByCode(op);
            if (!row) {
                e.Line = DataLine(0, &op, 1);
                continue;
            }
            const TOpcodeEntry& r = OpcodeTable[*row];
            TDecodedLine& line = e.Line;
            std::memset(line.HexText, 0, sizeof line.HexText);
            std::memset(line.Mnemonic, 0, sizeof line.Mnemonic);
            const std::size_t len = std::strlen(r.Pattern);
            e.Operands = r.OperandBytes;
            // The pattern's last character is the operand placeholder N.
            const std::size_t keep = e.Operands ? len - 1 : len;
            std::memcpy(line.Mnemonic, r.Pattern, keep);
            e.OperandAt = uint8_t(keep);
            line.Length = uint8_t(e.Operands + 1);
            line.Bytes[0] = op;
            PutHex(line.HexText, op);
        }
    }
};

const TDecodeTable& DecodeTable() {
    static const TDecodeTable table;
    return table;
}

} // namespace

TDecodedLine DataLine(uint16_t address, const uint8_t* bytes, unsigned count) {
    TDecodedLine line{};
    std::memset(line.HexText, 0, sizeof line.HexText);
    std::memset(line.Mnemonic, 0, sizeof line.Mnemonic);
    line.Address = address;
    line.Length = uint8_t(count);
    std::memcpy(line.Mnemonic, count == 1 ? "db " : "dw ", 3);
    for (unsigned i = 0; i < count; ++i) {
        line.Bytes[i] = bytes[i];
        PutHex(line.HexText + 2 * i, bytes[i]);
        PutHex(line.Mnemonic + 3 + 2 * i, bytes[i]);
    }
    return line;
}

TDecodedLine DisassembleAt(TMemoryView memory, uint16_t address) {
    const uint8_t* mem = memory.data();
    const uint8_t op = mem[address];
    const TDecodeEntry& e = DecodeTable().Entries[op];
    const unsigned n = e.Operands;
    if (n == 0) {
        TDecodedLine line = e.Line;
        line.Address = address;
        return line;
    }
    if (address + n > 0xFFFFu) {
        // Operands would run past the end of memory: show what is there as data.
        return DataLine(address, mem + address, 0x10000u - address);
    }
    TDecodedLine line = e.Line;
    line.Address = address;
    const uint8_t lo = mem[address + 1];
    line.Bytes[1] = lo;
    PutHex(line.HexText + 2, lo);
    char* operand = line.Mnemonic + e.OperandAt;
    if (n == 1) {
        PutHex(operand, lo);
    } else {
        const uint8_t hi = mem[address + 2];
        line.Bytes[2] = hi;
        PutHex(line.HexText + 4, hi);
        PutHex(operand, hi); // the word reads high byte first
        PutHex(operand + 2, lo);
    }
    return line;
}

} // namespace vantrix
