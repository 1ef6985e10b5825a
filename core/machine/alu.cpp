#include "core/machine/alu.h"

namespace vantrix {

namespace {

constexpr std::array<uint8_t, 256> MakeParityTable() {
    std::array<uint8_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned ones = 0;
        for (unsigned b = v; b != 0; b >>= 1)
            ones += b & 1u;
        table[v] = (ones % 2 == 0) ? FlagP : 0;
    }
    return table;
}

constexpr uint8_t SZP = FlagS | FlagZ | FlagP;
constexpr uint8_t SZACP_CY = FlagS | FlagZ | FlagAC | FlagP | FlagCY;
constexpr uint8_t SZACP = FlagS | FlagZ | FlagAC | FlagP;

// Replaces the bits of `mask` in F by those of `flags`; every other bit of F stays.
inline void WriteFlags(TMachineState& s, uint8_t mask, uint8_t flags) {
    s.Registers.F = uint8_t((s.Registers.F & ~mask) | (flags & mask));
}

inline void LogicResult(TMachineState& s, uint8_t r) {
    s.Registers.A = r;
    WriteFlags(s, SZACP_CY, SignZeroParity(r)); // AC and CY cleared
}

} // namespace

const std::array<uint8_t, 256> ParityTable = MakeParityTable();

void AddToA(TMachineState& s, uint8_t value, uint8_t carryIn) {
    const unsigned a = s.Registers.A, c = carryIn & 1u;
    const unsigned sum = a + value + c;
    const uint8_t r = uint8_t(sum);
    uint8_t f = SignZeroParity(r);
    if ((a & 0x0F) + (value & 0x0Fu) + c > 0x0F) f |= FlagAC;
    if (sum > 0xFF) f |= FlagCY;
    s.Registers.A = r;
    WriteFlags(s, SZACP_CY, f);
}

namespace {
// Flags of A - value - borrow; a borrow out of bit 3 sets AC.
inline uint8_t SubtractFlags(unsigned a, unsigned value, unsigned borrow, uint8_t r) {
    uint8_t f = SignZeroParity(r);
    if ((a & 0x0F) < (value & 0x0F) + borrow) f |= FlagAC;
    if (a < value + borrow) f |= FlagCY;
    return f;
}
} // namespace

void SubtractFromA(TMachineState& s, uint8_t value, uint8_t borrowIn) {
    const unsigned a = s.Registers.A, b = borrowIn & 1u;
    const uint8_t r = uint8_t(a - value - b);
    s.Registers.A = r;
    WriteFlags(s, SZACP_CY, SubtractFlags(a, value, b, r));
}

void CompareWithA(TMachineState& s, uint8_t value) {
    const unsigned a = s.Registers.A;
    WriteFlags(s, SZACP_CY, SubtractFlags(a, value, 0, uint8_t(a - value)));
}

void AndWithA(TMachineState& s, uint8_t value) {
    LogicResult(s, s.Registers.A & value);
}
void XorWithA(TMachineState& s, uint8_t value) {
    LogicResult(s, s.Registers.A ^ value);
}
void OrWithA(TMachineState& s, uint8_t value) {
    LogicResult(s, s.Registers.A | value);
}

uint8_t IncrementByte(TMachineState& s, uint8_t x) {
    const uint8_t r = uint8_t(x + 1);
    uint8_t f = SignZeroParity(r);
    if ((x & 0x0F) == 0x0F) f |= FlagAC;
    WriteFlags(s, SZACP, f);
    return r;
}

uint8_t DecrementByte(TMachineState& s, uint8_t x) {
    const uint8_t r = uint8_t(x - 1);
    uint8_t f = SignZeroParity(r);
    if ((x & 0x0F) == 0x00) f |= FlagAC;
    WriteFlags(s, SZACP, f);
    return r;
}

void AddToHL(TMachineState& s, uint16_t value) {
    const uint32_t sum = uint32_t(s.Pair(rpHL)) + value;
    s.SetPair(rpHL, uint16_t(sum));
    WriteFlags(s, FlagCY, sum > 0xFFFF ? FlagCY : 0);
}

void DecimalAdjustA(TMachineState& s) {
    const uint8_t a0 = s.Registers.A;
    const bool cy0 = TestFlag(s.Registers.F, fbCY);
    uint8_t a = a0;
    uint8_t f = 0;
    if ((a & 0x0F) > 9 || TestFlag(s.Registers.F, fbAC)) {
        a = uint8_t(a + 0x06);
        f |= FlagAC;
    }
    // The high-digit test looks at A before the low-digit correction.
    if (a0 > 0x99 || cy0) {
        a = uint8_t(a + 0x60);
        f |= FlagCY;
    }
    s.Registers.A = a;
    WriteFlags(s, SZACP_CY, uint8_t(f | SignZeroParity(a)));
}

void RotateLeftCircular(TMachineState& s) {
    const uint8_t a = s.Registers.A, a7 = a >> 7;
    s.Registers.A = uint8_t(a << 1 | a7);
    WriteFlags(s, FlagCY, a7);
}

void RotateRightCircular(TMachineState& s) {
    const uint8_t a = s.Registers.A, a0 = a & 1u;
    s.Registers.A = uint8_t(a >> 1 | a0 << 7);
    WriteFlags(s, FlagCY, a0);
}

void RotateLeftThroughCarry(TMachineState& s) {
    const uint8_t a = s.Registers.A, cy = s.Registers.F & FlagCY;
    s.Registers.A = uint8_t(a << 1 | cy);
    WriteFlags(s, FlagCY, a >> 7);
}

void RotateRightThroughCarry(TMachineState& s) {
    const uint8_t a = s.Registers.A, cy = s.Registers.F & FlagCY;
    s.Registers.A = uint8_t(a >> 1 | cy << 7);
    WriteFlags(s, FlagCY, a & 1u);
}

} // namespace vantrix
