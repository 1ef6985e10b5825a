#include "core/machine/alu.h"

#include "engine_fixture.h"

using namespace vantrix;
using vantrix::testing::EngineFixture;

namespace {

struct ChipFlags : EngineFixture {
    // F after one instruction from A, B and the flags given, with the chip's rules or not.
    uint8_t FlagsAfter(std::initializer_list<uint8_t> bytes, uint8_t a, uint8_t b, uint8_t f,
                       bool chip) {
        Place(0x2000, bytes);
        Start(0x2000);
        m.Registers.A = a, m.Registers.B = b, m.Registers.F = f;
        engine.SetChipFlags(chip);
        EXPECT_EQ(Step(), srOk);
        return m.Registers.F;
    }
};

constexpr uint8_t S = FlagS, Z = FlagZ, AC = FlagAC, P = FlagP, CY = FlagCY;

} // namespace

// Worked from the data sheet: the chip subtracts by adding the complement, so its AC is the
// carry out of bit 3 of A + NOT v + NOT borrow; DCR adds FFh; ANA sets AC; DAA's AC is the
// carry of its low-digit correction.
TEST_F(ChipFlags, DifferFromTheSimulatorsRulesOnlyInTheAuxiliaryCarry) {
    struct Case {
        const char* What;
        std::initializer_list<uint8_t> Bytes;
        uint8_t A, B, F;
        uint8_t Specified, Chip;
    } const cases[] = {
        {"MVI A,3E / SUB A", {0x97}, 0x3E, 0, 0, Z | P, Z | P | AC},
        {"SUB B 10-01", {0x90}, 0x10, 0x01, 0, AC | P, P},
        {"SUI 01 from 10", {0xD6, 0x01}, 0x10, 0, 0, AC | P, P},
        {"CMP B 05-07", {0xB8}, 0x05, 0x07, 0, S | AC | CY, S | CY},
        {"CPI 05 = 05", {0xFE, 0x05}, 0x05, 0, 0, Z | P, Z | P | AC},
        {"SBB B 00-00-1", {0x98}, 0x00, 0x00, CY, S | AC | P | CY, S | P | CY},
        {"SBI 01 from 08 with borrow", {0xDE, 0x01}, 0x08, 0, CY, P, P | AC},
        {"DCR B from 10", {0x05}, 0, 0x10, 0, AC | P, P},
        {"DCR B from 01", {0x05}, 0, 0x01, 0, Z | P, Z | P | AC},
        {"DCR B keeps CY", {0x05}, 0, 0x02, CY, CY, CY | AC},
        {"ANA B F0 and 0F", {0xA0}, 0xF0, 0x0F, CY, Z | P, Z | P | AC},
        {"ANI 0F", {0xE6, 0x0F}, 0x3C, 0, 0, P, P | AC},
        {"DAA 12 with AC", {0x27}, 0x12, 0, AC, AC | P, P},
        {"DAA 3C", {0x27}, 0x3C, 0, 0, AC | P, AC | P},
        {"ADD B", {0x80}, 0x3A, 0xC6, 0, Z | AC | P | CY, Z | AC | P | CY},
        {"INR B from 0F", {0x04}, 0, 0x0F, 0, AC, AC},
        {"XRA B", {0xA8}, 0x0F, 0x0F, AC | CY, Z | P, Z | P},
        {"ORA B", {0xB0}, 0x80, 0x00, AC | CY, S, S},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlagsAfter(c.Bytes, c.A, c.B, c.F, false), c.Specified) << c.What;
        EXPECT_EQ(FlagsAfter(c.Bytes, c.A, c.B, c.F, true), c.Chip) << c.What << " (chip)";
    }
}

TEST_F(ChipFlags, ReachTheMemoryFormsAndLeaveTheResultsAlone) {
    Place(0x2050, {0x10});
    Place(0x2000, {0x21, 0x50, 0x20, 0x35, 0x96, 0x76}); // LXI H / DCR M / SUB M / HLT
    Start(0x2000);
    engine.SetChipFlags(true);
    m.Registers.A = 0x20;
    Steps(2);
    EXPECT_EQ(m.Memory[0x2050], 0x0F);
    EXPECT_FALSE(TestFlag(m.Registers.F, fbAC)); // 10h - 1 borrows from bit 4: no carry out of 3
    Steps(1);
    EXPECT_EQ(m.Registers.A, 0x11);
    EXPECT_FALSE(TestFlag(m.Registers.F, fbAC)); // 0 + NOT F + 1 = 1: no carry out of bit 3
}
