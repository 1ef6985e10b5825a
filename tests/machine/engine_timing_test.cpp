// The engine's T-state counter and the interrupts it takes between two instructions.
#include "core/machine/alu.h"
#include "engine_fixture.h"

using namespace vantrix;
using vantrix::testing::EngineFixture;

namespace {

using EngineTiming = EngineFixture;
using EngineInterrupts = EngineFixture;

} // namespace

TEST_F(EngineTiming, EachStepAddsItsTStates) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes; // at 2000h
        uint8_t flags;              // F before the step
        uint8_t tstates;
    };
    const Case cases[] = {
        {"MOV B,C", {0x41}, 0, 4},
        {"MOV M,A", {0x77}, 0, 7},
        {"MVI M", {0x36, 0x01}, 0, 10},
        {"LHLD", {0x2A, 0x00, 0x21}, 0, 16},
        {"LHLD FFFFh stops with the address limit", {0x2A, 0xFF, 0xFF}, 0, 16},
        {"JNZ taken", {0xC2, 0x00, 0x21}, 0, 10},
        {"JNZ not taken", {0xC2, 0x00, 0x21}, FlagZ, 7},
        {"CZ taken", {0xCC, 0x00, 0x21}, FlagZ, 18},
        {"CZ not taken", {0xCC, 0x00, 0x21}, 0, 9},
        {"RC taken", {0xD8}, FlagCY, 12},
        {"RC not taken", {0xD8}, 0, 6},
        {"RST 1", {0xCF}, 0, 12},
        {"HLT", {0x76}, 0, 5},
        {"JMP FFFFh stops with the PC limit", {0xC3, 0xFF, 0xFF}, 0, 10},
        {"OUT to no port", {0xD3, 0x99}, 0, 10},
        {"undefined 08h", {0x08}, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.ClearMemoryForCompile();
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            m.Memory[0x2000 + i] = c.bytes[i];
        Start(0x2000);
        EXPECT_EQ(m.TStates, 0u);
        m.Registers.F = c.flags;
        m.TStates = 100;
        Step();
        EXPECT_EQ(m.LastTStates, c.tstates);
        EXPECT_EQ(m.TStates, 100u + c.tstates);
    }
}

TEST_F(EngineTiming, ADelayLoopTakesWhatTheDataSheetSays) {
    // MVI C,10; loop: DCR C; JNZ loop; HLT  ->  7 + 10 * 4 + 9 * 10 + 7 + 5
    Place(0x2000, {0x0E, 0x0A, 0x0D, 0xC2, 0x02, 0x20, 0x76});
    Start(0x2000);
    while (Step() == srOk) {
    }
    EXPECT_EQ(m.TStates, 7u + 40 + 90 + 7 + 5);
}

TEST_F(EngineTiming, UndoTakesTheCountBack) {
    Place(0x2000, {0xCD, 0x00, 0x21}); // CALL 2100h (18)
    Place(0x2100, {0x3C});             // INR A (4)
    Start(0x2000);
    Steps(2);
    EXPECT_EQ(m.TStates, 22u);
    ASSERT_TRUE(journal.Undo());
    EXPECT_EQ(m.TStates, 18u);
    ASSERT_TRUE(journal.Undo());
    EXPECT_EQ(m.TStates, 0u);
}

TEST_F(EngineInterrupts, NothingHappensUntilOneIsRaised) {
    // EI; NOP; RIM; HLT: IE on, but no request: the program runs as it always did.
    Place(0x2000, {0xFB, 0x00, 0x20, 0x76});
    Start(0x2000);
    Steps(3);
    EXPECT_EQ(m.Registers.A, 0x08);
    EXPECT_EQ(Step(), srHalted);
    EXPECT_EQ(m.Registers.SP, 0x3000);
}

TEST_F(EngineInterrupts, TakingOneIsAStepThatPushesAndJumps) {
    // EI; NOP; NOP at 2000h; the RST 7.5 routine at 003Ch: INR B; EI; RET.
    Place(0x2000, {0xFB, 0x00, 0x00});
    Place(0x003C, {0x04, 0xFB, 0xC9});
    Start(0x2000);
    listing.BuildListing();
    Steps(2); // EI, NOP
    RaiseInterrupt(m.Interrupts, TInterruptKind::ikRst75);
    const uint64_t before = m.TStates;
    stepsFinished = 0;
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Registers.PC, 0x003C);
    EXPECT_EQ(Current().Address, 0x003C);
    EXPECT_EQ(m.Registers.SP, 0x2FFE);
    EXPECT_EQ(m.Memory[0x2FFE], 0x02); // return address 2002h, low byte first
    EXPECT_EQ(m.Memory[0x2FFF], 0x20);
    EXPECT_EQ(m.InterruptControl & InterruptEnable, 0);
    EXPECT_FALSE(m.Interrupts.Rst75Latch);
    EXPECT_EQ(m.LastTStates, InterruptAcknowledgeTStates);
    EXPECT_EQ(m.TStates, before + 12);
    EXPECT_EQ(stepsFinished, 1);
    EXPECT_EQ(journal.Count(), 3);
    ExpectListingMatchesMemory();
    Steps(3); // INR B; EI; RET
    EXPECT_EQ(m.Registers.B, 1);
    EXPECT_EQ(m.Registers.PC, 0x2002);
    EXPECT_EQ(m.Registers.SP, 0x3000);
}

TEST_F(EngineInterrupts, UndoTakesTheAcknowledgeBackLikeACall) {
    Place(0x2000, {0xFB, 0x00, 0x00});
    Start(0x2000, 0x2100);
    Place(0x20FE, {0x11, 0x22}); // what the push overwrites
    listing.BuildListing();
    Steps(2);
    RaiseInterrupt(m.Interrupts, TInterruptKind::ikRst65);
    const TInterruptLines lines = m.Interrupts;
    const uint8_t control = m.InterruptControl;
    const uint64_t tstates = m.TStates;
    Steps(1);
    ASSERT_EQ(m.Registers.PC, 0x0034);
    ASSERT_TRUE(journal.Undo());
    EXPECT_EQ(m.Registers.PC, 0x2002);
    EXPECT_EQ(m.Registers.SP, 0x2100);
    EXPECT_EQ(m.Memory[0x20FE], 0x11);
    EXPECT_EQ(m.Memory[0x20FF], 0x22);
    EXPECT_EQ(m.Interrupts, lines); // RST 6.5 is requested again
    EXPECT_EQ(m.InterruptControl, control);
    EXPECT_EQ(m.TStates, tstates);
    EXPECT_EQ(Current().Address, 0x2002);
    ExpectListingMatchesMemory();
    // Taken again at the next step.
    Steps(1);
    EXPECT_EQ(m.Registers.PC, 0x0034);
}

TEST_F(EngineInterrupts, EiWaitsOneInstructionAndRimReadsThePins) {
    // EI; RIM; RIM
    Place(0x2000, {0xFB, 0x20, 0x20});
    Start(0x2000);
    RaiseInterrupt(m.Interrupts, TInterruptKind::ikRst55);
    SetSerialInput(m.Interrupts, true);
    Steps(1); // EI
    Steps(1); // RIM runs before the interrupt is taken
    EXPECT_EQ(m.Registers.PC, 0x2002);
    EXPECT_EQ(m.Registers.A, 0x80 | 0x10 | 0x08); // SID, I5.5, IE
    Steps(1);
    EXPECT_EQ(m.Registers.PC, 0x002C);
    EXPECT_EQ(m.Memory[0x2FFE], 0x02);
}

TEST_F(EngineInterrupts, SimMasksAndClearsTheRst75Latch) {
    // MVI A,1Ch (MSE, R7.5, mask 7.5); SIM; EI; NOP; NOP
    Place(0x2000, {0x3E, 0x1C, 0x30, 0xFB, 0x00, 0x00});
    Start(0x2000);
    RaiseInterrupt(m.Interrupts, TInterruptKind::ikRst75);
    Steps(2);
    EXPECT_FALSE(m.Interrupts.Rst75Latch);
    EXPECT_EQ(m.InterruptControl, MaskRst75);
    RaiseInterrupt(m.Interrupts, TInterruptKind::ikRst75);
    Steps(3);
    EXPECT_EQ(m.Registers.PC, 0x2006); // masked: not taken
    EXPECT_TRUE(m.Interrupts.Rst75Latch);
}

TEST_F(EngineInterrupts, TrapWakesAHaltedProcessorAfterTheHlt) {
    // HLT at 2000h with IE off: only TRAP gets through.
    Place(0x2000, {0x76, 0x00});
    Start(0x2000);
    RaiseInterrupt(m.Interrupts, TInterruptKind::ikRst65);
    EXPECT_EQ(Step(), srHalted);
    EXPECT_EQ(Step(), srHalted); // IE off: still halted
    RaiseInterrupt(m.Interrupts, TInterruptKind::ikTrap);
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Registers.PC, 0x0024);
    EXPECT_EQ(m.Memory[0x2FFE], 0x01); // returns after the HLT
    EXPECT_EQ(m.Memory[0x2FFF], 0x20);
}

TEST_F(EngineInterrupts, IntrTakesTheChosenRestart) {
    Place(0x2000, {0xFB, 0x00, 0x00});
    Start(0x2000);
    RaiseInterrupt(m.Interrupts, TInterruptKind::ikIntr, 0xD7); // RST 2
    Steps(3);                                                   // EI; NOP; the acknowledge
    EXPECT_EQ(m.Registers.PC, 0x0010);
    Steps(1); // the RET that compilation put at 0010h
    EXPECT_EQ(m.Registers.PC, 0x2002);
}
