/*
 * Tests the two reset routines of TMachineState: ClearMemoryForCompile, which wipes memory, and
 * ResetForDebugMode, which rebuilds registers, ports and directions from the entry-point options.
 * Each test makes a fresh state, dirties its fields, calls the routine, then checks what was reset
 * and what survives.
 */
#include "core/machine/machine_state.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vantrix;

TEST(MachineState, ClearMemoryForCompileLeavesOnlyTheRestartReturns) {
    auto m = std::make_unique<TMachineState>();
    m->Memory.fill(0x5A); // scratch bytes included
    m->ClearMemoryForCompile();
    for (uint32_t a = 0; a < m->Memory.size(); ++a) {
        // Addresses below 40h that are multiples of 8 (00h, 08h … 38h) hold C9h; every other byte,
        // including the 5Ah filler, must be 00h.
        const bool vector = a < 0x40 && a % 8 == 0;
        ASSERT_EQ(m->Memory[a], vector ? 0xC9 : 0x00) << std::hex << a;
    }
}

TEST(MachineState, ResetForDebugModeDerivesTheControlWordFromTheDirections) {
    struct Case {
        bool aIn, bIn, cIn;
        uint8_t controlWord;
    };
    // Each output port adds its own bits: A adds 01h, B adds 02h and C adds 0Ch. A output, B
    // input, C output gives 01h + 0Ch = 0Dh.
    const Case cases[] = {
        {false, true, false, 0x0D}, {true, true, true, 0x00},  {false, false, false, 0x0F},
        {true, false, true, 0x02},  {true, true, false, 0x0C},
    };
    for (const Case& c : cases) {
        // The expected control word labels a failing case.
        SCOPED_TRACE(int(c.controlWord));
        auto m = std::make_unique<TMachineState>();
        m->EntryPoints.PortAIsInput = c.aIn;
        m->EntryPoints.PortBIsInput = c.bIn;
        m->EntryPoints.PortCIsInput = c.cIn;
        m->EntryPoints.StackEntry = 0x4000;
        m->KickOffAddress = 0x2100;
        m->Registers = {1, 2, 3, 4, 5, 6, 7, 0x1234, 0x5678, 0xFF};
        m->ChangedRegisters = 0xFF;
        m->ChangedFlags = 0xFF;
        m->InterruptControl = 0x0F;
        m->Ports.PortA = 0x40;
        m->Ports.LatchA = m->Ports.LatchB = m->Ports.LatchC = 0x11;
        m->Ports.TimerLsb = m->Ports.TimerMsb = 0x22;
        m->Memory[0x2100] = 0x3E;
        m->CallTracking = true;
        m->TrackedReturnAddress = 0x2003;
        m->Executing = true;

        m->ResetForDebugMode();

        EXPECT_EQ(m->Ports.ControlWord, c.controlWord);
        EXPECT_EQ(m->Ports.AIsInput, c.aIn);
        EXPECT_EQ(m->Ports.BIsInput, c.bIn);
        EXPECT_EQ(m->Ports.CIsInput, c.cIn);
        // Only the two 16-bit slots keep values, taken from StackEntry and KickOffAddress; every
        // other register is zeroed.
        EXPECT_EQ(m->Registers, (TRegisterSet{0, 0, 0, 0, 0, 0, 0, 0x4000, 0x2100, 0}));
        EXPECT_EQ(m->PreviousRegisters, m->Registers);
        EXPECT_EQ(m->ChangedRegisters, 0);
        EXPECT_EQ(m->ChangedFlags, 0);
        EXPECT_EQ(m->Ports.LatchA | m->Ports.LatchB | m->Ports.LatchC, 0);
        EXPECT_EQ(m->Ports.TimerLsb | m->Ports.TimerMsb, 0);
        EXPECT_EQ(m->Ports.PortA, 0x40);      // port numbers come from the options
        EXPECT_EQ(m->InterruptControl, 0x0F); // survives entering debug mode
        EXPECT_EQ(m->Memory[0x2100], 0x3E);
        // Entering debug mode stops execution and call tracking.
        EXPECT_TRUE(m->DebugModeActive);
        EXPECT_FALSE(m->Executing);
        EXPECT_FALSE(m->CallTracking);
        EXPECT_EQ(m->TrackedReturnAddress, 0);
    }
}
