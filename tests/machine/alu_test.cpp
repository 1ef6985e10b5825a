/*
 * Tests the ALU helpers on A and F. Each table case runs twice, once with the unused bits 5, 3 and
 * 1 of F clear and once with them set, so no rule may touch those bits. Cases cover add, subtract,
 * compare, the logic operations, DAA and the rotates. The tests also check that increment and
 * decrement keep carry, that the 16-bit HL add changes only carry, and that the parity table sets
 * P for an even number of one bits.
 */
#include "core/machine/alu.h"

#include <gtest/gtest.h>

#include <bitset>
#include <functional>

using namespace vantrix;

namespace {

// Bits 5, 3 and 1 of F carry no flag; every rule must keep them.
constexpr uint8_t SpareBits = 0x2A;

// One ALU case: A and the flags before, the operation, and the A and flags expected after.
struct AluCase {
    const char* name;
    uint8_t a;
    uint8_t fIn; // F before (flag bits only; the spare bits are added by the test)
    std::function<void(TMachineState&)> op;
    uint8_t aOut;
    uint8_t fOut; // F after (flag bits only)
};

// Short aliases keep the flag columns of the table readable.
constexpr uint8_t S = FlagS, Z = FlagZ, AC = FlagAC, P = FlagP, CY = FlagCY;

// Builds a fresh state with A and F set, runs the operation, then compares A and every bit of F,
// with the spare bits added to the expected value.
void CheckCase(const AluCase& c, uint8_t spare) {
    TMachineState m;
    m.Registers.A = c.a;
    m.Registers.F = uint8_t(c.fIn | spare);
    c.op(m);
    EXPECT_EQ(m.Registers.A, c.aOut) << c.name;
    // Comparing as bitsets prints both values in binary when they differ.
    EXPECT_EQ(std::bitset<8>(m.Registers.F), std::bitset<8>(c.fOut | spare))
        << c.name << " (spare bits " << int(spare) << ")";
}

} // namespace

TEST(Alu, ArithmeticLogicAndRotationFlags) {
    // For example, 3A + C6 = 100, leaving A at 00 with CY; the low nibbles A + 6 carry into bit 4,
    // setting AC; and the zero result sets Z and P.
    const AluCase cases[] = {
        {"ADD 3A+C6", 0x3A, 0, [](auto& m) { AddToA(m, 0xC6, 0); }, 0x00, Z | AC | P | CY},
        {"ADC FF+00+1", 0xFF, CY, [](auto& m) { AddToA(m, 0x00, 1); }, 0x00, Z | AC | P | CY},
        {"ADD 15+27", 0x15, 0, [](auto& m) { AddToA(m, 0x27, 0); }, 0x3C, P},
        {"ADD 7F+01 sign", 0x7F, CY, [](auto& m) { AddToA(m, 0x01, 0); }, 0x80, S | AC},
        {"SUB 10-01", 0x10, 0, [](auto& m) { SubtractFromA(m, 0x01, 0); }, 0x0F, AC | P},
        {"SUB A-A", 0x42, CY | S, [](auto& m) { SubtractFromA(m, 0x42, 0); }, 0x00, Z | P},
        {"SBB 00-00-1", 0x00, CY, [](auto& m) { SubtractFromA(m, 0x00, 1); }, 0xFF,
         S | AC | P | CY},
        {"SBB 05-04-1", 0x05, CY, [](auto& m) { SubtractFromA(m, 0x04, 1); }, 0x00, Z | P},
        {"CMP 05,07", 0x05, 0, [](auto& m) { CompareWithA(m, 0x07); }, 0x05, S | AC | CY},
        {"CMP equal", 0x33, CY | S, [](auto& m) { CompareWithA(m, 0x33); }, 0x33, Z | P},
        {"CMP greater", 0x40, Z, [](auto& m) { CompareWithA(m, 0x01); }, 0x40, AC | P},
        {"ANA F0,0F", 0xF0, AC | CY, [](auto& m) { AndWithA(m, 0x0F); }, 0x00, Z | P},
        {"ANA keeps S", 0xF3, CY, [](auto& m) { AndWithA(m, 0x81); }, 0x81, S | P},
        {"ORA A clears CY", 0x01, CY | AC, [](auto& m) { OrWithA(m, 0x01); }, 0x01, 0},
        {"XRA A", 0x5A, CY | S, [](auto& m) { XorWithA(m, 0x5A); }, 0x00, Z | P},
        {"XRI odd parity", 0x00, 0, [](auto& m) { XorWithA(m, 0x07); }, 0x07, 0},
        {"DAA 3C", 0x3C, 0, [](auto& m) { DecimalAdjustA(m); }, 0x42, AC | P},
        {"DAA 9B", 0x9B, 0, [](auto& m) { DecimalAdjustA(m); }, 0x01, AC | CY},
        {"DAA 9A", 0x9A, 0, [](auto& m) { DecimalAdjustA(m); }, 0x00, Z | AC | P | CY},
        // 99h with AC: the low correction gives 9Fh, but the high test looks at 99h.
        {"DAA 99 AC", 0x99, AC, [](auto& m) { DecimalAdjustA(m); }, 0x9F, S | AC | P},
        {"DAA 12 CY", 0x12, CY, [](auto& m) { DecimalAdjustA(m); }, 0x72, CY | P},
        {"DAA 45 clears", 0x45, Z, [](auto& m) { DecimalAdjustA(m); }, 0x45, 0},
        {"RLC 81", 0x81, 0, [](auto& m) { RotateLeftCircular(m); }, 0x03, CY},
        {"RLC keeps others", 0x40, Z | S | P | AC | CY, [](auto& m) { RotateLeftCircular(m); },
         0x80, Z | S | P | AC},
        {"RRC 01", 0x01, 0, [](auto& m) { RotateRightCircular(m); }, 0x80, CY},
        {"RRC 02", 0x02, CY, [](auto& m) { RotateRightCircular(m); }, 0x01, 0},
        {"RAL 80", 0x80, 0, [](auto& m) { RotateLeftThroughCarry(m); }, 0x00, CY},
        {"RAL 01 CY", 0x01, CY | Z, [](auto& m) { RotateLeftThroughCarry(m); }, 0x03, Z},
        {"RAR 01 CY", 0x01, CY, [](auto& m) { RotateRightThroughCarry(m); }, 0x80, CY},
        {"RAR 02", 0x02, 0, [](auto& m) { RotateRightThroughCarry(m); }, 0x01, 0},
    };
    for (const auto& c : cases) {
        // Running with and without the spare bits shows they are neither cleared nor set by any
        // rule.
        CheckCase(c, 0);
        CheckCase(c, SpareBits);
    }
}

TEST(Alu, IncrementAndDecrementKeepCarry) {
    struct Case {
        bool increment;
        uint8_t x, result, flags;
    };
    const Case cases[] = {
        {true, 0xFF, 0x00, Z | AC | P},  {true, 0x0F, 0x10, AC},      {true, 0x7F, 0x80, S | AC},
        {true, 0x01, 0x02, 0},           {false, 0x10, 0x0F, AC | P}, {false, 0x01, 0x00, Z | P},
        {false, 0x00, 0xFF, S | AC | P}, {false, 0x02, 0x01, 0},
    };
    // Each case runs with carry clear and with carry set: for example, 0F + 1 = 10 sets AC only,
    // and CY must come out as it went in.
    for (const auto& c : cases) {
        for (uint8_t cy : {uint8_t(0), CY}) {
            TMachineState m;
            // Starting F with every result flag inverted forces each of Z, S, P and AC to be
            // rewritten, not left as it was.
            m.Registers.F = uint8_t(SpareBits | cy | (c.flags ^ (Z | S | P | AC)));
            const uint8_t y = c.increment ? IncrementByte(m, c.x) : DecrementByte(m, c.x);
            EXPECT_EQ(y, c.result) << int(c.x);
            EXPECT_EQ(m.Registers.F, SpareBits | cy | c.flags) << int(c.x);
        }
    }
}

TEST(Alu, AddToHLChangesOnlyCarry) {
    TMachineState m;
    m.SetPair(rpHL, 0xFFFF);
    m.Registers.F = SpareBits | S | P; // Z clear stays clear, S and P stay set
    // FFFF + 1 wraps to 0000 and sets CY, yet Z stays clear because a 16-bit add changes only
    // carry.
    AddToHL(m, 0x0001);
    EXPECT_EQ(m.Pair(rpHL), 0x0000);
    EXPECT_EQ(m.Registers.F, SpareBits | S | P | CY);
    // A sum with no carry clears CY while S and P remain as they were.
    AddToHL(m, 0x1234);
    EXPECT_EQ(m.Pair(rpHL), 0x1234);
    EXPECT_EQ(m.Registers.F, SpareBits | S | P);
}

TEST(Alu, ParityTableCountsOneBits) {
    EXPECT_EQ(ParityTable[0x00], FlagP);
    EXPECT_EQ(ParityTable[0xFE], 0); // seven one bits
    EXPECT_EQ(ParityTable[0xFF], FlagP);
    // Every byte is checked: P is set exactly when the number of one bits is even.
    for (unsigned v = 0; v < 256; ++v)
        EXPECT_EQ(ParityTable[v] != 0, std::bitset<8>(v).count() % 2 == 0) << v;
}
