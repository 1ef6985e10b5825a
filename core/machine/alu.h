#pragma once
// Arithmetic, logic and rotation of the simulated 8085 and the flag byte they set.
// Each operation writes only the flags it names; bits 5, 3 and 1 of F are never touched.
// Inline, so the engine's step keeps the registers where it holds them.

#include "core/machine/machine_state.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vantrix {

// Flag masks in F.
constexpr uint8_t FlagS = 1u << fbS;
constexpr uint8_t FlagZ = 1u << fbZ;
constexpr uint8_t FlagAC = 1u << fbAC;
constexpr uint8_t FlagP = 1u << fbP;
constexpr uint8_t FlagCY = 1u << fbCY;

// FlagP for every byte with an even number of one bits (0 included), else 0.
inline constexpr std::array<uint8_t, 256> ParityTable = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned ones = 0;
        for (unsigned b = v; b != 0; b >>= 1)
            ones += b & 1u;
        table[v] = (ones % 2 == 0) ? FlagP : 0;
    }
    return table;
}();

// S, Z and P of an 8-bit result, as they stand in F.
inline uint8_t SignZeroParity(uint8_t r) {
    return uint8_t((r & FlagS) | (r == 0 ? FlagZ : 0) | ParityTable[r]);
}

// Whether the condition of Jcc, Ccc and Rcc (opcode bits 5-3: NZ, Z, NC, C, PO, PE, P, M)
// holds on F.
inline bool ConditionHolds(uint8_t f, unsigned ccc) {
    static constexpr uint8_t Masks[4] = {FlagZ, FlagCY, FlagP, FlagS};
    const bool set = (f & Masks[ccc >> 1]) != 0;
    return (ccc & 1u) ? set : !set;
}

namespace alu_detail {

inline constexpr uint8_t SZACP_CY = FlagS | FlagZ | FlagAC | FlagP | FlagCY;
inline constexpr uint8_t SZACP = FlagS | FlagZ | FlagAC | FlagP;

// Replaces the bits of `mask` in F by those of `flags`; every other bit of F stays.
inline void WriteFlags(TRegisterSet& r, uint8_t mask, uint8_t flags) {
    r.F = uint8_t((r.F & ~mask) | (flags & mask));
}

// Flags of A - value - borrow; a borrow out of bit 3 sets AC.
inline uint8_t SubtractFlags(unsigned a, unsigned value, unsigned borrow, uint8_t r) {
    uint8_t f = SignZeroParity(r);
    if ((a & 0x0F) < (value & 0x0F) + borrow) f |= FlagAC;
    if (a < value + borrow) f |= FlagCY;
    return f;
}

inline void LogicResult(TRegisterSet& r, uint8_t v) {
    r.A = v;
    WriteFlags(r, SZACP_CY, SignZeroParity(v)); // AC and CY cleared
}

} // namespace alu_detail

// The operations on a register set (the engine's), and on the machine's registers.
inline void AddToA(TRegisterSet& r, uint8_t value, uint8_t carryIn) {
    const unsigned a = r.A, c = carryIn & 1u;
    const unsigned sum = a + value + c;
    const uint8_t v = uint8_t(sum);
    uint8_t f = SignZeroParity(v);
    if ((a & 0x0F) + (value & 0x0Fu) + c > 0x0F) f |= FlagAC;
    if (sum > 0xFF) f |= FlagCY;
    r.A = v;
    alu_detail::WriteFlags(r, alu_detail::SZACP_CY, f);
}
inline void SubtractFromA(TRegisterSet& r, uint8_t value, uint8_t borrowIn) {
    const unsigned a = r.A, b = borrowIn & 1u;
    const uint8_t v = uint8_t(a - value - b);
    r.A = v;
    alu_detail::WriteFlags(r, alu_detail::SZACP_CY, alu_detail::SubtractFlags(a, value, b, v));
}
inline void CompareWithA(TRegisterSet& r, uint8_t value) {
    const unsigned a = r.A;
    alu_detail::WriteFlags(r, alu_detail::SZACP_CY,
                           alu_detail::SubtractFlags(a, value, 0, uint8_t(a - value)));
}
inline void AndWithA(TRegisterSet& r, uint8_t value) {
    alu_detail::LogicResult(r, r.A & value);
}
inline void XorWithA(TRegisterSet& r, uint8_t value) {
    alu_detail::LogicResult(r, r.A ^ value);
}
inline void OrWithA(TRegisterSet& r, uint8_t value) {
    alu_detail::LogicResult(r, r.A | value);
}
// INR and DCR: return the new byte; CY keeps its value.
inline uint8_t IncrementByte(TRegisterSet& r, uint8_t x) {
    const uint8_t v = uint8_t(x + 1);
    uint8_t f = SignZeroParity(v);
    if ((x & 0x0F) == 0x0F) f |= FlagAC;
    alu_detail::WriteFlags(r, alu_detail::SZACP, f);
    return v;
}
inline uint8_t DecrementByte(TRegisterSet& r, uint8_t x) {
    const uint8_t v = uint8_t(x - 1);
    uint8_t f = SignZeroParity(v);
    if ((x & 0x0F) == 0x00) f |= FlagAC;
    alu_detail::WriteFlags(r, alu_detail::SZACP, f);
    return v;
}
inline void AddToHL(TRegisterSet& r, uint16_t value) {
    const uint32_t sum = uint32_t(r.H << 8 | r.L) + value;
    r.H = uint8_t(sum >> 8);
    r.L = uint8_t(sum);
    alu_detail::WriteFlags(r, FlagCY, sum > 0xFFFF ? FlagCY : 0);
}
inline void DecimalAdjustA(TRegisterSet& r) {
    const uint8_t a0 = r.A;
    const bool cy0 = TestFlag(r.F, fbCY);
    uint8_t a = a0;
    uint8_t f = 0;
    if ((a & 0x0F) > 9 || TestFlag(r.F, fbAC)) {
        a = uint8_t(a + 0x06);
        f |= FlagAC;
    }
    // The high-digit test looks at A before the low-digit correction.
    if (a0 > 0x99 || cy0) {
        a = uint8_t(a + 0x60);
        f |= FlagCY;
    }
    r.A = a;
    alu_detail::WriteFlags(r, alu_detail::SZACP_CY, uint8_t(f | SignZeroParity(a)));
}
// The "Flag rules" setting: the rules above, or the chip's (ApplyChipFlags).
enum class TFlagRules : uint8_t { frSpecified = 0, frChip = 1 };
// Its choices in TFlagRules order: "Specified", "8085 chip".
std::span<const std::string_view> FlagRulesNames();

// Flags as the 8085 chip sets them where they differ from the rules above, put right after
// an instruction executed by those rules. The chip subtracts by adding the complement: its AC
// is the carry out of bit 3 of A + NOT v + NOT borrow, set exactly when the rules above find
// no borrow out of bit 3 (SUB, SBB, CMP and their immediate forms); DCR adds FFh, likewise.
// ANA and ANI set AC. DAA's AC is the carry out of bit 3 of its low-digit correction: set
// when the low digit was above 9. `aBefore` is A before the instruction.
inline void ApplyChipFlags(TRegisterSet& r, uint8_t opcode, uint8_t aBefore) {
    const bool subtractOrCompare = (opcode >= 0x90 && opcode <= 0x9F) ||
                                   (opcode >= 0xB8 && opcode <= 0xBF) || opcode == 0xD6 ||
                                   opcode == 0xDE || opcode == 0xFE;
    const bool decrement = (opcode & 0xC7) == 0x05;
    if (subtractOrCompare || decrement)
        r.F ^= FlagAC;
    else if ((opcode >= 0xA0 && opcode <= 0xA7) || opcode == 0xE6)
        r.F |= FlagAC;
    else if (opcode == 0x27)
        r.F = uint8_t((aBefore & 0x0F) > 9 ? r.F | FlagAC : r.F & ~FlagAC);
}

inline void RotateLeftCircular(TRegisterSet& r) {
    const uint8_t a = r.A, a7 = a >> 7;
    r.A = uint8_t(a << 1 | a7);
    alu_detail::WriteFlags(r, FlagCY, a7);
}
inline void RotateRightCircular(TRegisterSet& r) {
    const uint8_t a = r.A, a0 = a & 1u;
    r.A = uint8_t(a >> 1 | a0 << 7);
    alu_detail::WriteFlags(r, FlagCY, a0);
}
inline void RotateLeftThroughCarry(TRegisterSet& r) {
    const uint8_t a = r.A, cy = r.F & FlagCY;
    r.A = uint8_t(a << 1 | cy);
    alu_detail::WriteFlags(r, FlagCY, a >> 7);
}
inline void RotateRightThroughCarry(TRegisterSet& r) {
    const uint8_t a = r.A, cy = r.F & FlagCY;
    r.A = uint8_t(a >> 1 | cy << 7);
    alu_detail::WriteFlags(r, FlagCY, a & 1u);
}

inline void AddToA(TMachineState& s, uint8_t value, uint8_t carryIn) {
    AddToA(s.Registers, value, carryIn);
}
inline void SubtractFromA(TMachineState& s, uint8_t value, uint8_t borrowIn) {
    SubtractFromA(s.Registers, value, borrowIn);
}
inline void CompareWithA(TMachineState& s, uint8_t value) {
    CompareWithA(s.Registers, value);
}
inline void AndWithA(TMachineState& s, uint8_t value) {
    AndWithA(s.Registers, value);
}
inline void XorWithA(TMachineState& s, uint8_t value) {
    XorWithA(s.Registers, value);
}
inline void OrWithA(TMachineState& s, uint8_t value) {
    OrWithA(s.Registers, value);
}
inline uint8_t IncrementByte(TMachineState& s, uint8_t x) {
    return IncrementByte(s.Registers, x);
}
inline uint8_t DecrementByte(TMachineState& s, uint8_t x) {
    return DecrementByte(s.Registers, x);
}
inline void AddToHL(TMachineState& s, uint16_t value) {
    AddToHL(s.Registers, value);
}
inline void DecimalAdjustA(TMachineState& s) {
    DecimalAdjustA(s.Registers);
}
inline void RotateLeftCircular(TMachineState& s) {
    RotateLeftCircular(s.Registers);
}
inline void RotateRightCircular(TMachineState& s) {
    RotateRightCircular(s.Registers);
}
inline void RotateLeftThroughCarry(TMachineState& s) {
    RotateLeftThroughCarry(s.Registers);
}
inline void RotateRightThroughCarry(TMachineState& s) {
    RotateRightThroughCarry(s.Registers);
}

} // namespace vantrix
