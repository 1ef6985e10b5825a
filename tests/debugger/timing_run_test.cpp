// T-states and interrupts in the debugger's run loop: paced slices, interrupts raised
// during a run, a HLT woken at once, Reload, Reset and the options.
#include "debugger_fixture.h"

using namespace vantrix;
using vantrix::testing::DebuggerFixture;

namespace {

using TimingRun = DebuggerFixture;

const char* const Counter = R"(
        MVI A,08H       ; 2000  SIM: unmask all
        SIM
        EI
wait:   MOV A,B         ; 2004
        CPI 02H
        JNZ wait
        HLT             ; 200A
        Org 003CH
        INR B
        EI
        RET
)";

} // namespace

TEST_F(TimingRun, APacedSliceWaitsAtItsTStateLimit) {
    Enter("loop:   INR C\n        JMP loop\n"); // 4 + 10 a pass
    Debugger.Run();
    EXPECT_FALSE(Debugger.RunSlice(1000, TRunPacer::TClock::time_point::max(), 30));
    // 4, 14, 18, 28, 32: the instruction that starts below the limit runs whole.
    EXPECT_EQ(Machine.TStates, 32u);
    EXPECT_EQ(Debugger.RunSteps(), 5u);
    EXPECT_TRUE(Debugger.Running());
    EXPECT_FALSE(Debugger.RunSlice(1000, TRunPacer::TClock::time_point::max(), 32));
    EXPECT_EQ(Debugger.RunSteps(), 5u); // nothing more until the limit moves
    Debugger.RequestBreak();
    EXPECT_TRUE(Debugger.RunSlice(1000, TRunPacer::TClock::time_point::max(), 32));
}

TEST_F(TimingRun, AnInterruptRaisedDuringARunIsTakenAndAHaltItWakesGoesOn) {
    Enter(Counter);
    Debugger.Run();
    ASSERT_FALSE(Debugger.RunSlice(20));
    EXPECT_EQ(Machine.Registers.B, 0);
    RaiseInterrupt(Machine.Interrupts, TInterruptKind::ikRst75);
    ASSERT_FALSE(Debugger.RunSlice(20));
    EXPECT_EQ(Machine.Registers.B, 1);
    RaiseInterrupt(Machine.Interrupts, TInterruptKind::ikRst75);
    TReply running;
    running.Running = true;
    Finish(running);
    EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stHalted);
    EXPECT_EQ(Machine.Registers.B, 2);
    EXPECT_EQ(PC(), 0x200A);

    // Entering debug mode again drops a raised line and counts afresh.
    RaiseInterrupt(Machine.Interrupts, TInterruptKind::ikRst65);
    Enter(Counter);
    EXPECT_FALSE(Machine.Interrupts.Rst65Pin);
    EXPECT_EQ(Machine.TStates, 0u);
}

TEST_F(TimingRun, HaltWithADueInterruptDoesNotEndTheRun) {
    // EI; HLT; INR C; HLT with RST 5.5 raised before: the HLT runs (the instruction after EI),
    // the interrupt wakes it at once and the run ends on the second HLT.
    Enter("        EI\n        HLT\n        INR C\n        HLT\n");
    RaiseInterrupt(Machine.Interrupts, TInterruptKind::ikRst55);
    Finish(Debugger.Run());
    EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stHalted);
    EXPECT_EQ(Machine.Registers.C, 1);
    EXPECT_EQ(PC(), 0x2003);
    // EI, HLT, the interrupt, the RET that compilation put at 002Ch... none: 002Ch is no
    // restart vector, so NOPs run up to the RET at 0030h.
    EXPECT_EQ(Debugger.RunSteps(), 2u + 1 + 4 + 1 + 2);
}

TEST_F(TimingRun, ConsoleOutputCountsAsAnOut) {
    std::string out;
    Debugger.SetConsolePort(0x30, [&](uint8_t c) { out += char(c); });
    Enter("  MVI A,48H\n  OUT 30H\n  HLT\n");
    Finish(Debugger.Run());
    EXPECT_EQ(out, "H");
    EXPECT_EQ(Machine.TStates, 7u + 10 + 5);
}

TEST_F(TimingRun, ResetCountsAfreshAndUndoNeverGoesBelowZero) {
    Enter("  MVI A,1\n  MVI B,2\n  HLT\n");
    Debugger.TraceInto();
    Debugger.TraceInto();
    EXPECT_EQ(Machine.TStates, 14u);
    Debugger.ResetTStates();
    EXPECT_EQ(Machine.TStates, 0u);
    Debugger.TraceInto(); // HLT
    EXPECT_EQ(Machine.TStates, 5u);
    Debugger.Undo();
    EXPECT_EQ(Machine.TStates, 0u);
    Debugger.Undo(); // MVI B from before the reset
    EXPECT_EQ(Machine.TStates, 0u);
    Debugger.Undo();
    EXPECT_EQ(Machine.TStates, 0u);
    EXPECT_EQ(PC(), 0x2000);
}

TEST_F(TimingRun, OptionsCarryTheClockAndTheSpeed) {
    TDebuggerOptions options;
    EXPECT_EQ(options.ClockMHz, "3.072");
    EXPECT_EQ(options.RunSpeed, TRunSpeed::rsFullSpeed);
    options.ClockMHz = "6.144";
    options.RunSpeed = TRunSpeed::rsSlow10;
    Debugger.ApplyOptions(options);
    EXPECT_EQ(Debugger.ClockMHz, 6.144);
    EXPECT_EQ(Debugger.CurrentOptions(), options);
    options.ClockMHz = "fast";
    Debugger.ApplyOptions(options);
    EXPECT_EQ(Debugger.ClockMHz, DefaultClockMHz);
}

namespace {

// The interrupt lab: EI, then HLT in a loop; every RST 7.5 counts in B.
const char* const Lab = R"(
        MVI A,08H       ; 2000  SIM: unmask all
        SIM
        EI
wait:   HLT             ; 2004
        JMP wait
        Org 003CH
        INR B
        EI
        RET
)";

} // namespace

TEST_F(TimingRun, OnceInterruptsAreInUseAHaltWithIeOnWaitsAndEachInterruptIsTakenAtOnce) {
    Enter(Lab);
    Debugger.InterruptsInUse = true;
    Debugger.Run();
    ASSERT_FALSE(Debugger.RunSlice(1000));
    ASSERT_TRUE(Debugger.WaitingForInterrupt());
    EXPECT_EQ(PC(), 0x2004);
    const uint64_t steps = Debugger.RunSteps();
    const uint64_t tstates = Machine.TStates;
    ASSERT_FALSE(Debugger.RunSlice(1000)); // nothing executes while it waits
    EXPECT_EQ(Debugger.RunSteps(), steps);
    EXPECT_EQ(Machine.TStates, tstates);
    // A paced slice: the halted clock goes on up to the slice's limit.
    ASSERT_FALSE(Debugger.RunSlice(1000, TRunPacer::TClock::time_point::max(), tstates + 500));
    EXPECT_EQ(Machine.TStates, tstates + 500);

    for (int click = 1; click <= 3; ++click) {
        RaiseInterrupt(Machine.Interrupts, TInterruptKind::ikRst75);
        ASSERT_FALSE(Debugger.RunSlice(1000));
        EXPECT_TRUE(Debugger.WaitingForInterrupt());
        EXPECT_EQ(Machine.Registers.B, click);
        EXPECT_EQ(PC(), 0x2004);
    }
    Debugger.RequestBreak(); // every stop key ends the wait
    const auto end = Debugger.RunSlice(1000);
    ASSERT_TRUE(end);
    EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stBreak);
    EXPECT_FALSE(end->Message);
    EXPECT_FALSE(Debugger.WaitingForInterrupt());
    EXPECT_FALSE(Debugger.Running());

    // Trace Into on the waiting HLT stays on it, without the halt box.
    const TReply traced = Debugger.TraceInto();
    EXPECT_EQ(PC(), 0x2004);
    EXPECT_FALSE(traced.Message);
    ASSERT_TRUE(traced.StatusText);
    EXPECT_EQ(*traced.StatusText, texts::StatusWaitingForInterrupt);
    RaiseInterrupt(Machine.Interrupts, TInterruptKind::ikRst75);
    Debugger.TraceInto();
    EXPECT_EQ(PC(), 0x003C);

    Debugger.Terminate(); // a new debug session starts without interrupts in use
    EXPECT_FALSE(Debugger.InterruptsInUse);
}

TEST_F(TimingRun, AHaltEndsTheRunWithIeOffOrBeforeInterruptsAreInUse) {
    struct TCase {
        const char* Program;
        bool InUse;
    };
    for (const TCase& c :
         {TCase{"        HLT\n", true}, TCase{"        EI\n        HLT\n", false}}) {
        SCOPED_TRACE(c.Program);
        Enter(c.Program);
        Debugger.InterruptsInUse = c.InUse;
        const TReply end = Finish(Debugger.Run());
        EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stHalted);
        EXPECT_TRUE(end.Message);
        EXPECT_FALSE(Debugger.WaitingForInterrupt());
        EXPECT_TRUE(Debugger.TraceInto().Message);
    }
}
