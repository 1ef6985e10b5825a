/*
 * Checks the bus-cycle plan of a step against what the step really did. PlanBusCycles is called on
 * the state before Step, and CompleteBusCycles on the same plan after it, to fill in data only
 * known once the step has run. Each read or fetch cycle must carry the byte memory held before the
 * step, and each write cycle the byte memory holds after it. The cycles' T-states must add up to
 * the step's. Port instructions, HLT and the interrupt acknowledge plan are checked by hand.
 */
#include "core/machine/bus_cycles.h"

#include "engine_fixture.h"

#include <set>

using namespace vantrix;
using vantrix::testing::EngineFixture;

namespace {

struct BusCycles : EngineFixture {
    // A program counter, stack and register pairs pointing at distinct bytes, so that every
    // read and write of a cycle can be told apart.
    void Prepare(uint8_t op, uint8_t flags) {
        // The operand bytes 50h 21h make direct addresses point at 2150h, inside the patterned
        // block filled next.
        Place(0x2100, {op, 0x50, 0x21});
        // Because 7 is odd, a*7+3 gives a different low byte for each of these 64 addresses, so a
        // read from the wrong address shows up. For example, 2150h gives 33h.
        for (uint16_t a = 0x2150; a < 0x2190; ++a)
            m.Memory[a] = uint8_t(a * 7 + 3);
        // Starting at SP 3000h, a POP or RET reads 34h then 12h, so a return lands at 1234h. The
        // bytes below and above SP are distinct too.
        Place(0x2FFE, {0x11, 0x22, 0x34, 0x12, 0x99});
        Start(0x2100);
        TRegisterSet& r = m.Registers;
        // BC = 2170h, DE = 2180h and HL = 2160h, each inside the patterned block and apart from
        // the others.
        r.A = 0x3C, r.B = 0x21, r.C = 0x70, r.D = 0x21, r.E = 0x80, r.H = 0x21, r.L = 0x60;
        r.F = flags;
    }
};

} // namespace

// Every byte a cycle carries is the byte the step read or wrote there, and the cycles add up
// to the step's T-states, for every opcode that reaches memory through registers alone.
TEST_F(BusCycles, CarryTheBytesEachStepReadsAndWrites) {
    // HLT and the port instructions are checked in the next test. The rest are the opcodes the
    // engine treats as undefined, which only show an error message.
    const std::set<int> skipped = {0x76, 0xD3, 0xDB, 0x08, 0x10, 0x18, 0x28,
                                   0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD};
    // Two opposite flag patterns, so each conditional jump, call and return is planned once taken
    // and once not taken.
    for (uint8_t flags : {uint8_t(0x00), uint8_t(0xD5)}) {
        for (int op = 0; op < 256; ++op) {
            if (skipped.count(op)) continue;
            Prepare(uint8_t(op), flags);
            // Reads are checked against this copy because a step such as XTHL overwrites the bytes
            // it read.
            const TMachineState before = m;
            TBusCycles plan = PlanBusCycles(m);
            ASSERT_EQ(Step(), srOk) << std::hex << op;
            CompleteBusCycles(plan, m);
            EXPECT_EQ(plan.TotalTStates(), m.LastTStates) << std::hex << op;
            // plan.Taken picks between the shorter and longer cycle counts of a conditional
            // instruction.
            EXPECT_EQ(plan.Count, MachineCyclesOf(uint8_t(op), plan.Taken).Count);
            std::set<uint16_t> written;
            for (const TBusCycle& c : plan) {
                if (c.Kind == TCycleKind::MemoryRead || c.Kind == TCycleKind::OpcodeFetch) {
                    EXPECT_EQ(c.Data, before.ReadByte(c.Address)) << std::hex << op;
                } else if (c.Kind == TCycleKind::MemoryWrite) {
                    EXPECT_EQ(c.Data, m.ReadByte(c.Address)) << std::hex << op;
                    written.insert(c.Address);
                } else {
                    EXPECT_EQ(c.Kind, TCycleKind::BusIdle);
                    EXPECT_FALSE(c.HasAddress);
                }
            }
            // The reverse check: any byte the step changed must appear as the address of some
            // write cycle.
            for (uint32_t a = 0; a < TMachineState::MemorySize; ++a) {
                if (m.Memory[a] != before.Memory[a]) {
                    EXPECT_TRUE(written.count(uint16_t(a))) << std::hex << op << " wrote " << a;
                }
            }
        }
    }
}

TEST_F(BusCycles, PutThePortOnBothHalvesOfTheAddressBus) {
    // OUT 21h, IN 22h, HLT, with A = 5Ah for the OUT.
    Place(0x2000, {0xD3, 0x21, 0xDB, 0x22, 0x76});
    Start(0x2000);
    m.Registers.A = 0x5A;
    TBusCycles out = PlanBusCycles(m);
    ASSERT_EQ(out.Count, 3);
    EXPECT_EQ(out.Items[2].Kind, TCycleKind::IoWrite);
    // The port number 21h goes on both the high and low address byte, giving 2121h.
    EXPECT_EQ(out.Items[2].Address, 0x2121);
    EXPECT_EQ(out.Items[2].Data, 0x5A);
    ASSERT_EQ(Step(), srOk);

    m.Ports.LatchB = 0xC3;
    TBusCycles in = PlanBusCycles(m);
    EXPECT_EQ(in.Items[2].Address, 0x2222);
    EXPECT_FALSE(in.Items[2].HasData); // not known before the step
    ASSERT_EQ(Step(), srOk);
    CompleteBusCycles(in, m);
    EXPECT_TRUE(in.Items[2].HasData);
    EXPECT_EQ(in.Items[2].Data, m.Registers.A);

    // HLT's plan is its fetch plus one idle cycle of a single T-state, with no address.
    const TBusCycles halt = PlanBusCycles(m);
    ASSERT_EQ(halt.Count, 2);
    EXPECT_EQ(halt.Items[1].Kind, TCycleKind::BusIdle);
    EXPECT_EQ(halt.Items[1].TStates, 1);
}

TEST_F(BusCycles, AnInterruptPushesItsReturnAddress) {
    // PC 2345h and SP 3000h. The acknowledge pushes the high byte 23h at 2FFFh first, then the low
    // byte 45h at 2FFEh.
    Start(0x2345, 0x3000);
    const TBusCycles ack = PlanInterruptAcknowledge(m, 0x2345);
    ASSERT_EQ(ack.Count, 3);
    EXPECT_TRUE(ack.Interrupt);
    EXPECT_EQ(ack.Items[0].Kind, TCycleKind::InterruptAcknowledge);
    EXPECT_EQ(ack.Items[1].Address, 0x2FFF);
    EXPECT_EQ(ack.Items[1].Data, 0x23);
    EXPECT_EQ(ack.Items[2].Address, 0x2FFE);
    EXPECT_EQ(ack.Items[2].Data, 0x45);
    EXPECT_EQ(ack.TotalTStates(), InterruptAcknowledgeTStates);
}
