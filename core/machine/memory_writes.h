#pragma once
// Which memory bytes each opcode writes, worked out from the registers before it. The engine
// writes no byte outside this set and the undo journal saves exactly these bytes, so an Undo
// always puts back everything a step changed.

#include "core/machine/machine_state.h"

#include <array>
#include <cstdint>

namespace vantrix {

enum class TWriteKind : uint8_t {
    wkNone,
    wkAtHL,       // MOV M,r  MVI M  INR M  DCR M
    wkAtBC,       // STAX B
    wkAtDE,       // STAX D
    wkDirect,     // STA a
    wkDirectWord, // SHLD a: a and a+1 (only a when a is FFFFh: the step stops there)
    wkPush,       // PUSH, CALL, the conditional calls (taken or not) and RST: SP-2 and SP-1
    wkStackTop,   // XTHL: SP and SP+1
};

constexpr TWriteKind WriteKindOf(uint8_t opcode) {
    switch (opcode) {
    case 0x34:
    case 0x35:
    case 0x36: return TWriteKind::wkAtHL;
    case 0x02: return TWriteKind::wkAtBC;
    case 0x12: return TWriteKind::wkAtDE;
    case 0x32: return TWriteKind::wkDirect;
    case 0x22: return TWriteKind::wkDirectWord;
    case 0xE3: return TWriteKind::wkStackTop;
    case 0xCD: return TWriteKind::wkPush;
    default: break;
    }
    if (opcode >= 0x70 && opcode <= 0x77 && opcode != 0x76) return TWriteKind::wkAtHL;
    const unsigned low3 = opcode & 7u;
    if (opcode >= 0xC0 && (low3 == 4 || low3 == 7)) return TWriteKind::wkPush; // Ccc, RST
    if (opcode >= 0xC0 && (opcode & 0xCF) == 0xC5) return TWriteKind::wkPush;  // PUSH
    return TWriteKind::wkNone;
}

inline constexpr std::array<TWriteKind, 256> WriteKinds = [] {
    std::array<TWriteKind, 256> kinds{};
    for (unsigned op = 0; op < 256; ++op)
        kinds[op] = WriteKindOf(uint8_t(op));
    return kinds;
}();

struct TWrittenBytes {
    uint8_t Count = 0; // 0, 1 or 2
    uint16_t Address[2] = {};
    constexpr bool Contains(uint16_t address) const {
        return (Count > 0 && Address[0] == address) || (Count > 1 && Address[1] == address);
    }
};

// The bytes an instruction of this kind may write, in the order Undo restores them;
// `registers` are those before the instruction, `operand16` its 16-bit operand.
constexpr TWrittenBytes WrittenBytesOf(TWriteKind kind, const TRegisterSet& registers,
                                       uint16_t operand16) {
    const TRegisterSet& r = registers;
    const auto pair = [](uint8_t hi, uint8_t lo) { return uint16_t(hi << 8 | lo); };
    const auto one = [](uint16_t a) { return TWrittenBytes{1, {a, 0}}; };
    const auto two = [](uint16_t a, uint16_t b) { return TWrittenBytes{2, {a, b}}; };
    switch (kind) {
    case TWriteKind::wkAtHL: return one(pair(r.H, r.L));
    case TWriteKind::wkAtBC: return one(pair(r.B, r.C));
    case TWriteKind::wkAtDE: return one(pair(r.D, r.E));
    case TWriteKind::wkDirect: return one(operand16);
    case TWriteKind::wkDirectWord:
        return operand16 == 0xFFFF ? one(operand16) : two(operand16, uint16_t(operand16 + 1));
    case TWriteKind::wkPush: return two(uint16_t(r.SP - 2), uint16_t(r.SP - 1));
    case TWriteKind::wkStackTop: return two(r.SP, uint16_t(r.SP + 1));
    case TWriteKind::wkNone: break;
    }
    return {};
}

// The same by the instruction's opcode.
constexpr TWrittenBytes WrittenBytes(uint8_t opcode, const TRegisterSet& registers,
                                     uint16_t operand16) {
    return WrittenBytesOf(WriteKinds[opcode], registers, operand16);
}

} // namespace vantrix
