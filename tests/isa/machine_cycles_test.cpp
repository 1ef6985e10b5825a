/*
 * Tests the machine-cycle breakdown of each opcode against the T-state table and against the data
 * sheet's cycle shapes, both when a conditional is taken and when it is not. The interrupt
 * acknowledge sequence is checked too. A last test checks the IO/M, S1 and S0 status pins each
 * cycle kind drives. Shape turns a cycle list into short names so that whole sequences compare as
 * one string.
 */
#include "core/isa/machine_cycles.h"
#include "core/isa/tstates.h"

#include <gtest/gtest.h>

#include <string>

using namespace vantrix;

namespace {

// The cycle list as the data sheet's short names: "OF6 MR MR MW MW".
std::string Shape(const TCycleList& list) {
    // A fetch always shows its T-state count and other cycles only when it is not 3, so CALL reads
    // "OF6 MR MR MW MW" and HLT's one-state idle reads "BI1".
    std::string out;
    for (const TMachineCycle& c : list) {
        if (!out.empty()) out += ' ';
        out += CycleKindAbbreviation(c.Kind);
        if (c.Kind == TCycleKind::OpcodeFetch || c.TStates != 3) out += std::to_string(c.TStates);
    }
    return out;
}

} // namespace

// For all 256 opcodes, taken and not, the cycles must sum to the table's count, so the two sources
// cannot drift apart.
TEST(MachineCycles, AddUpToTheTStatesOfEveryOpcodeTakenOrNot) {
    for (unsigned op = 0; op < 256; ++op) {
        EXPECT_EQ(MachineCyclesOf(uint8_t(op), false).TotalTStates(), TStateTable[op].NotTaken)
            << std::hex << op;
        EXPECT_EQ(MachineCyclesOf(uint8_t(op), true).TotalTStates(), TStateTable[op].Taken)
            << std::hex << op;
    }
    EXPECT_EQ(InterruptAcknowledgeCycles().TotalTStates(), InterruptAcknowledgeTStates);
}

// Conditionals get shorter when not taken: a CZ that is not taken stops after its first operand
// read, and an RZ that is not taken stays a single six-state fetch.
TEST(MachineCycles, EachInstructionClassHasTheDataSheetsCycles) {
    struct Case {
        uint8_t Opcode;
        bool Taken;
        const char* Shape;
        const char* What;
    } const cases[] = {
        {0x00, false, "OF4", "NOP"},
        {0x41, false, "OF4", "MOV B,C"},
        {0x46, false, "OF4 MR", "MOV B,M"},
        {0x70, false, "OF4 MW", "MOV M,B"},
        {0x76, false, "OF4 BI1", "HLT"},
        {0x3E, false, "OF4 MR", "MVI A"},
        {0x36, false, "OF4 MR MW", "MVI M"},
        {0x34, false, "OF4 MR MW", "INR M"},
        {0x35, false, "OF4 MR MW", "DCR M"},
        {0x21, false, "OF4 MR MR", "LXI H"},
        {0x3A, false, "OF4 MR MR MR", "LDA"},
        {0x32, false, "OF4 MR MR MW", "STA"},
        {0x2A, false, "OF4 MR MR MR MR", "LHLD"},
        {0x22, false, "OF4 MR MR MW MW", "SHLD"},
        {0x0A, false, "OF4 MR", "LDAX B"},
        {0x12, false, "OF4 MW", "STAX D"},
        {0x09, false, "OF4 BI BI", "DAD B"},
        {0x23, false, "OF6", "INX H"},
        {0x1B, false, "OF6", "DCX D"},
        {0x86, false, "OF4 MR", "ADD M"},
        {0xFE, false, "OF4 MR", "CPI"},
        {0xDB, false, "OF4 MR IOR", "IN"},
        {0xD3, false, "OF4 MR IOW", "OUT"},
        {0xC3, false, "OF4 MR MR", "JMP"},
        {0xC2, true, "OF4 MR MR", "JNZ taken"},
        {0xC2, false, "OF4 MR", "JNZ not taken"},
        {0xCD, false, "OF6 MR MR MW MW", "CALL"},
        {0xCC, true, "OF6 MR MR MW MW", "CZ taken"},
        {0xCC, false, "OF6 MR", "CZ not taken"},
        {0xC9, false, "OF4 MR MR", "RET"},
        {0xC8, true, "OF6 MR MR", "RZ taken"},
        {0xC8, false, "OF6", "RZ not taken"},
        {0xC5, false, "OF6 MW MW", "PUSH B"},
        {0xF1, false, "OF4 MR MR", "POP PSW"},
        {0xFF, false, "OF6 MW MW", "RST 7"},
        {0xE3, false, "OF4 MR MR MW MW", "XTHL"},
        {0xE9, false, "OF6", "PCHL"},
        {0xF9, false, "OF6", "SPHL"},
        {0xEB, false, "OF4", "XCHG"},
        {0x20, false, "OF4", "RIM"},
        {0xDD, false, "OF4", "undefined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shape(MachineCyclesOf(c.Opcode, c.Taken)), c.Shape) << c.What;
    // An interrupt acknowledge is a six-state acknowledge cycle followed by two memory writes.
    EXPECT_EQ(Shape(InterruptAcknowledgeCycles()), "INA6 MW MW");
}

// IO/M is high only for I/O and acknowledge cycles; S1 and S0 are both high for opcode fetch and
// acknowledge.
TEST(MachineCycles, StatusPinsFollowTheCycleKind) {
    struct Case {
        TCycleKind Kind;
        bool IoM, S1, S0;
    } const cases[] = {
        {TCycleKind::OpcodeFetch, false, true, true},
        {TCycleKind::MemoryRead, false, true, false},
        {TCycleKind::MemoryWrite, false, false, true},
        {TCycleKind::IoRead, true, true, false},
        {TCycleKind::IoWrite, true, false, true},
        {TCycleKind::InterruptAcknowledge, true, true, true},
    };
    for (const Case& c : cases) {
        const TCycleSignals s = CycleSignals(c.Kind);
        EXPECT_EQ(s.IoM, c.IoM) << CycleKindName(c.Kind);
        EXPECT_EQ(s.S1, c.S1) << CycleKindName(c.Kind);
        EXPECT_EQ(s.S0, c.S0) << CycleKindName(c.Kind);
    }
}
