/*
 * Drives the debugger through the shared fixture: each test enters debug mode on an assembled
 * program, issues run, trace, step-over, run-here, breakpoint, undo, reload, rescue or option
 * commands, and checks the machine, the listing, the view and the reply. Run, StepOver and RunHere
 * can return a reply marked Running; the tests pass it to Finish, or call RunSlice directly, and
 * then read LastStopReason and RunSteps for the run that ended. Program places each instruction at
 * the address in its comment, so CursorTo and LineAt can name its lines by address.
 */
#include "debugger_fixture.h"

#include <stdexcept>

namespace vantrix::testing {
namespace {

using RunControl = DebuggerFixture;

// A countdown loop, three calls of a subroutine with a nested call, HLT.
const char* const Program = R"(
        MVI A,3         ; 2000
loop:   DCR A           ; 2002
        JNZ loop        ; 2003
        CALL sub        ; 2006
        CZ sub          ; 2009  Z is 1: taken
        CNZ sub         ; 200C  fails
        HLT             ; 200F
sub:    MVI B,7         ; 2010
        CALL sub2       ; 2012
        RET             ; 2015
        Org 2020H
sub2:   MOV C,B         ; 2020
        RET             ; 2021
)";

// These checks pin the default entry points: code and data at 2000h, stack at 3000h. The current
// line is one below TopLine, which is why the cursor sits on row 1.
TEST_F(RunControl, EntersOnTheKickOffLineInTheSecondRow) {
    const TReply reply = Enter("  MVI A,5\n  HLT\n");
    EXPECT_FALSE(reply.Message);
    EXPECT_TRUE(Machine.DebugModeActive);
    EXPECT_TRUE(Debugger.RunActionsEnabled());
    EXPECT_EQ(PC(), 0x2000);
    EXPECT_EQ(Machine.Registers.SP, 0x3000);
    EXPECT_EQ(CurrentAddress(), 0x2000);
    EXPECT_EQ(Debugger.Listing.TopLine + 1, Debugger.Listing.CurrentLine);
    EXPECT_EQ(Debugger.View.CursorRow, 1u);
    EXPECT_EQ(Debugger.View.StackRow, 5);
    EXPECT_EQ(Debugger.View.DataTop, 0x2000);
}

// An unknown operand refuses entry with an error box that sounds, and leaves the run actions off.
// LastCompile keeps more than one message for the failed compile.
TEST_F(RunControl, SyntaxErrorsKeepDebugModeOff) {
    const TReply reply = Enter("  MOV A,Q\n");
    ASSERT_TRUE(reply.Message);
    EXPECT_EQ(reply.Message->Text, "File has syntax error(s)\n\rCould NOT enter into debug mode !");
    EXPECT_EQ(reply.Message->Kind, TMessageKind::mkError);
    EXPECT_TRUE(reply.Message->ErrorSound);
    EXPECT_FALSE(Machine.DebugModeActive);
    EXPECT_FALSE(Debugger.QuietCompile);
    EXPECT_FALSE(Debugger.RunActionsEnabled());
    EXPECT_GT(Debugger.LastCompile.Messages.size(), 1u);
}

TEST_F(RunControl, BreakpointStopsBeforeItsLineAndARestartExecutesIt) {
    Enter(Program);
    CursorTo(0x2003);
    Debugger.ToggleBreakpoint();

    // Trace from 2000h: MVI A,3 and DCR A (A=2) are the run's two steps. The stop comes with PC on
    // the JNZ, before it executes.
    TReply stop = Finish(Debugger.Run());
    EXPECT_EQ(stop.StatusText, "  Execution stopped due to breakpoint ...");
    EXPECT_FALSE(stop.Message);
    EXPECT_EQ(PC(), 0x2003);
    EXPECT_EQ(Machine.Registers.A, 2);
    EXPECT_EQ(Debugger.RunSteps(), 2u);
    EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stBreakpoint);
    EXPECT_FALSE(Machine.RunActive);
    EXPECT_TRUE(Debugger.RunActionsEnabled());

    // The same line again: JNZ runs, the loop comes round and stops there once more.
    stop = Finish(Debugger.Run());
    EXPECT_EQ(PC(), 0x2003);
    EXPECT_EQ(Machine.Registers.A, 1);
    // Restarting on a breakpoint line executes that line first. JNZ and the next DCR are again two
    // steps, and A is now 1.
    EXPECT_EQ(Debugger.RunSteps(), 2u);

    // Disabled, the breakpoint lets the run pass to the HLT.
    Debugger.ToggleBreakpointState();
    stop = Finish(Debugger.Run());
    EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stHalted);
    EXPECT_EQ(PC(), 0x200F);
}

// Unlike a restart after a breakpoint stop, a trace that lands on a breakpoint line makes the next
// Run stop at once, with zero steps and PC unchanged.
TEST_F(RunControl, BreakpointReachedByTraceStopsARunAtOnce) {
    Enter(Program);
    CursorTo(0x2002);
    Debugger.ToggleBreakpoint();
    Debugger.TraceInto(); // onto the breakpoint line
    const TReply stop = Finish(Debugger.Run());
    EXPECT_EQ(Debugger.RunSteps(), 0u);
    EXPECT_EQ(stop.StatusText, "  Execution stopped due to breakpoint ...");
    EXPECT_EQ(PC(), 0x2002);
}

// Breakpoints are kept in insertion order: 2006h first, then 2002h. Removing 2006h shifts the
// 2002h entry to index 0.
TEST_F(RunControl, BreakpointCommandsActOnTheCursorLine) {
    Enter(Program);
    CursorTo(0x2006);
    Debugger.ToggleBreakpointState(); // no breakpoint there: nothing
    EXPECT_TRUE(Machine.Breakpoints.empty());
    Debugger.ToggleBreakpoint();
    CursorTo(0x2002);
    Debugger.ToggleBreakpoint();
    ASSERT_EQ(Machine.Breakpoints.size(), 2u);
    CursorTo(0x2006);
    Debugger.ToggleBreakpoint(); // removed; the later entry moves up
    ASSERT_EQ(Machine.Breakpoints.size(), 1u);
    EXPECT_EQ(Machine.Breakpoints[0].LineIndex, LineAt(0x2002));
}

// The address forms succeed only in debug mode and only on an address where a line starts. 2007h
// is the second byte of the 3-byte CALL at 2006h. Neither call scrolls the listing or moves the
// cursor.
TEST_F(RunControl, BreakpointsByAddressLeaveTheCursorAlone) {
    EXPECT_FALSE(Debugger.SetBreakpoint(0x2000)); // not in debug mode
    Enter(Program);
    const uint32_t top = Debugger.Listing.TopLine, row = Debugger.View.CursorRow;
    EXPECT_TRUE(Debugger.SetBreakpoint(0x2006));
    EXPECT_FALSE(Debugger.SetBreakpoint(0x2007));   // inside the CALL: no line starts there
    EXPECT_FALSE(Debugger.ClearBreakpoint(0x2002)); // none there
    ASSERT_EQ(Machine.Breakpoints.size(), 1u);
    EXPECT_EQ(Machine.Breakpoints[0].LineIndex, LineAt(0x2006));
    EXPECT_EQ(Debugger.Listing.TopLine, top);
    EXPECT_EQ(Debugger.View.CursorRow, row);

    // Set again keeps a disabled one disabled.
    CursorTo(0x2006);
    // Disables the 2006h breakpoint under the cursor, so the SetBreakpoint below finds an existing
    // entry.
    Debugger.ToggleBreakpointState();
    EXPECT_TRUE(Debugger.SetBreakpoint(0x2006));
    ASSERT_EQ(Machine.Breakpoints.size(), 1u);
    EXPECT_FALSE(Machine.Breakpoints[0].Enabled);
    EXPECT_TRUE(Debugger.ClearBreakpoint(0x2006));
    EXPECT_TRUE(Machine.Breakpoints.empty());

    // A run stops there as at one set with F5.
    EXPECT_TRUE(Debugger.SetBreakpoint(0x2010));
    Finish(Debugger.Run());
    EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stBreakpoint);
    EXPECT_EQ(PC(), 0x2010);
}

TEST_F(RunControl, StepOverRunsATakenCallAndStepsAFailedOne) {
    Enter(Program);
    for (int i = 0; i < 7; ++i)
        Debugger.TraceInto(); // to the CALL at 2006 ... and beyond
    // 7 traces: MVI, DCR, JNZ, DCR, JNZ, DCR, JNZ -> PC 2006.
    ASSERT_EQ(PC(), 0x2006);

    // On a CALL line StepOver starts a run, so the reply is Running with the executing status
    // text. Finish then carries the run to the line after the call.
    TReply reply = Debugger.StepOver();
    EXPECT_TRUE(reply.Running);
    EXPECT_EQ(reply.StatusText, "  Executing ...   ");
    reply = Finish(reply);
    EXPECT_EQ(PC(), 0x2009);
    EXPECT_EQ(Machine.Registers.C, 7);
    EXPECT_EQ(Debugger.RunSteps(), 6u); // CALL, MVI, CALL, MOV, RET, RET
    // The tracked return address was reached, so tracking ends and the status text is cleared.
    EXPECT_FALSE(Machine.CallTracking);
    EXPECT_EQ(reply.StatusText, "");

    Finish(Debugger.StepOver()); // CZ, Z = 1: the whole subroutine
    // The MVI and MOV inside the subroutine leave the flags alone, so Z is still set from the last
    // DCR and CZ calls.
    EXPECT_EQ(PC(), 0x200C);
    EXPECT_EQ(Debugger.RunSteps(), 6u);

    reply = Finish(Debugger.StepOver()); // CNZ fails: one instruction
    EXPECT_EQ(PC(), 0x200F);
    EXPECT_EQ(Debugger.RunSteps(), 1u);
}

TEST_F(RunControl, StepOverOnAnotherLineTraces) {
    Enter(Program);
    // On a line that isn't a call, StepOver returns at once without Running. PC advances by the
    // instruction's two bytes.
    const TReply reply = Debugger.StepOver(); // MVI A,3
    EXPECT_FALSE(reply.Running);
    EXPECT_EQ(PC(), 0x2002);
    EXPECT_EQ(Machine.ChangedRegisters, 0x01); // a single step marks A
}

TEST_F(RunControl, BreakpointInsideASteppedOverCallKeepsTheCallTracked) {
    Enter(Program);
    CursorTo(0x2012);
    Debugger.ToggleBreakpoint();
    for (int i = 0; i < 7; ++i)
        Debugger.TraceInto();
    ASSERT_EQ(PC(), 0x2006);

    // The run executes CALL sub and MVI B,7, then stops before CALL sub2. The outer call stays
    // tracked with return address 2009h, the byte after the 3-byte CALL at 2006h.
    TReply stop = Finish(Debugger.StepOver());
    EXPECT_EQ(stop.StatusText, "  Execution stopped due to breakpoint ...");
    EXPECT_EQ(PC(), 0x2012);
    EXPECT_TRUE(Machine.CallTracking);
    EXPECT_EQ(Machine.TrackedReturnAddress, 0x2009);

    // Step Over on the inner CALL runs until the outer call's return address.
    stop = Finish(Debugger.StepOver());
    EXPECT_EQ(PC(), 0x2009);
    EXPECT_FALSE(Machine.CallTracking);
    // The outer tracking wins over the inner call. The run passes the inner RET and stops only
    // after the outer RET lands on 2009h.
    EXPECT_EQ(Debugger.RunSteps(), 4u); // CALL sub2, MOV, RET, RET
}

TEST_F(RunControl, RunHereStopsOnTheCursorLine) {
    Enter(Program);
    // Puts the cursor on the current PC line, where RunHere has nothing to run to.
    CursorTo(Debugger.Listing.Line(Debugger.Listing.CurrentLine).Address);
    EXPECT_FALSE(Debugger.RunHere().Running); // cursor on the PC line: nothing

    CursorTo(0x2009);
    // The run covers the whole loop and CALL sub before stopping on the CZ. The stop is silent: no
    // message and an empty status.
    const TReply stop = Finish(Debugger.RunHere());
    EXPECT_FALSE(stop.Message);
    EXPECT_EQ(stop.StatusText, "");
    EXPECT_EQ(PC(), 0x2009);
    EXPECT_FALSE(Machine.RunHereActive);

    Debugger.SwitchPane(pnMemory); // Run Here only from the code pane
    CursorTo(0x200F);
    EXPECT_FALSE(Debugger.RunHereEnabled());
    EXPECT_FALSE(Debugger.RunHere().Running);
}

// RunHereEnabled follows the active pane, not the run state. HotRescue restores the run actions,
// but Run Here stays off while the memory pane is active. A trace or an undo makes the code pane
// active and switches Run Here back on.
TEST_F(RunControl, RunHereIsEnabledExactlyWhileTheCodePaneIsActive) {
    Enter(Program);
    Debugger.SwitchPane(pnMemory);
    Debugger.HotRescue(); // the run actions come back, Run Here stays off in the grid
    EXPECT_TRUE(Debugger.RunActionsEnabled());
    EXPECT_FALSE(Debugger.RunHereEnabled());
    Debugger.TraceInto(); // a trace gives the code pane the keyboard
    EXPECT_EQ(Debugger.View.ActivePane, pnCode);
    EXPECT_TRUE(Debugger.RunHereEnabled());
    Debugger.SwitchPane(pnStack);
    Debugger.Undo(); // so does an undo
    EXPECT_TRUE(Debugger.RunHereEnabled());
}

// One row of the parameterised stop table: the program, the expected stop reason, box text, box
// kind, status text, and PC after the stop.
struct StopCase {
    const char* Program;
    TStopReason Reason;
    const char* Message;
    TMessageKind Kind;
    const char* Status;
    uint16_t PC;
};

class RunStops : public DebuggerFixture, public ::testing::WithParamInterface<StopCase> {};

// Every stop in the table shows a box with sound. Afterwards the machine is not executing and
// DebuggerBusy is back to 0.
TEST_P(RunStops, ReportTheirTexts) {
    const StopCase& c = GetParam();
    Enter(c.Program);
    const TReply stop = Finish(Debugger.Run());
    EXPECT_EQ(Debugger.LastStopReason(), c.Reason);
    ASSERT_TRUE(stop.Message);
    EXPECT_EQ(stop.Message->Text, c.Message);
    EXPECT_EQ(stop.Message->Kind, c.Kind);
    EXPECT_TRUE(stop.Message->ErrorSound);
    EXPECT_EQ(stop.StatusText, c.Status);
    EXPECT_EQ(PC(), c.PC);
    EXPECT_FALSE(Machine.Executing);
    EXPECT_EQ(Machine.DebuggerBusy, 0);
}

// Worked addresses: in the SHLD case LXI fills 2000h–2002h and PC stays on the SHLD at 2003h. The
// JMP case leaves PC at its target FFFFh. In the port case the OUT at 2002h has already advanced
// PC to the HLT at 2004h before the warning.
INSTANTIATE_TEST_SUITE_P(
    Texts, RunStops,
    ::testing::Values(StopCase{"  MVI A,1\n  HLT\n", TStopReason::stHalted,
                               "Execution is terminated due to \"HLT\" instruction",
                               TMessageKind::mkInformation, "Execution is terminated ...", 0x2002},
                      StopCase{"  LXI HL,1234H\n  SHLD 0FFFFH\n", TStopReason::stAddressLimit,
                               "The parameter of this type instruction must be less than $FFFF",
                               TMessageKind::mkError, "", 0x2003},
                      StopCase{"  JMP 0FFFFH\n", TStopReason::stPcLimit,
                               "Reg PC exceeds 64KB boundary", TMessageKind::mkError, "", 0xFFFF},
                      StopCase{"  MVI A,1\n  OUT 30H\n  HLT\n", TStopReason::stPortError,
                               "Output port is undefined !", TMessageKind::mkWarning,
                               "  Execution stopped due to Port Definition Error ...", 0x2004}));

TEST_F(RunControl, TraceIntoReportsEachEnding) {
    Enter("  HLT\n");
    // A trace reports the same HLT text as a run, but this box has no error sound.
    TReply reply = Debugger.TraceInto();
    ASSERT_TRUE(reply.Message);
    EXPECT_EQ(reply.Message->Text, "Execution is terminated due to \"HLT\" instruction");
    EXPECT_EQ(reply.Message->Kind, TMessageKind::mkInformation);
    EXPECT_FALSE(reply.Message->ErrorSound);

    Enter("  OUT 22H\n  HLT\n"); // port B is an input
    reply = Debugger.TraceInto();
    ASSERT_TRUE(reply.Message);
    EXPECT_EQ(reply.Message->Text, "This port has been defined as an \"Input Port\" !");
    EXPECT_EQ(reply.Message->Kind, TMessageKind::mkWarning);
    // The OUT still completes, so PC moves past its two bytes to the HLT.
    EXPECT_EQ(PC(), 0x2002);
}

TEST_F(RunControl, BreakRequestStopsALongRunBetweenSlices) {
    Enter("loop: JMP loop\n");
    const TReply started = Debugger.Run();
    ASSERT_TRUE(started.Running);
    // An empty optional means the run goes on. On the endless jump a 1000-step slice uses its
    // whole count, and screen input and the run actions stay blocked between slices.
    EXPECT_FALSE(Debugger.RunSlice(1000).has_value());
    EXPECT_FALSE(Debugger.RunActionsEnabled());
    EXPECT_FALSE(Debugger.ScreenInputAllowed());
    EXPECT_EQ(Debugger.RunSteps(), 1000u);
    Debugger.RequestBreak();
    // The break request takes effect at the start of the next slice. That slice returns a stop
    // with the Alt+Break status, and RunSteps stays 1000, so no further instruction ran.
    const auto stop = Debugger.RunSlice(1000);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->StatusText, "  Execution stopped due to  Alt+Break ...");
    EXPECT_EQ(Debugger.RunSteps(), 1000u);
    EXPECT_TRUE(Debugger.ScreenInputAllowed());
}

TEST_F(RunControl, DeadlineEndsASlice) {
    Enter("loop: JMP loop\n");
    Debugger.Run();
    // A deadline already reached ends the slice instead of the step limit. Some steps still run,
    // the count stays far below UINT64_MAX, and no stop is returned.
    EXPECT_FALSE(Debugger.RunSlice(UINT64_MAX, std::chrono::steady_clock::now()).has_value());
    EXPECT_GT(Debugger.RunSteps(), 0u);
    EXPECT_LT(Debugger.RunSteps(), UINT64_MAX);
}

TEST_F(RunControl, TerminateDuringARunEndsItAndForgetsTheSession) {
    Enter(Program);
    CursorTo(0x2006);
    Debugger.ToggleBreakpoint();
    Enter("loop: JMP loop\n"); // Reload-like re-entry keeps breakpoints
    EXPECT_EQ(Machine.Breakpoints.size(), 1u);
    Debugger.Run();
    Debugger.RunSlice(10);
    // Terminate mid-run takes effect on the next RunSlice. That slice executes nothing and returns
    // a stop without a message. The whole session is dropped with it: breakpoints, journal and
    // listing.
    Debugger.Terminate();
    const uint16_t pc = PC();
    const auto after = Debugger.RunSlice(1000);
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(after->Message);
    EXPECT_EQ(PC(), pc);
    EXPECT_FALSE(Machine.DebugModeActive);
    EXPECT_FALSE(Machine.Executing);
    EXPECT_EQ(Machine.DebuggerBusy, 0);
    EXPECT_TRUE(Machine.Breakpoints.empty());
    EXPECT_TRUE(Debugger.Journal.Empty());
    EXPECT_FALSE(Debugger.Listing.Allocated());
}

TEST_F(RunControl, UndoWalksBackThroughASteppedOverSubroutine) {
    Enter(Program);
    for (int i = 0; i < 7; ++i)
        Debugger.TraceInto();
    Finish(Debugger.StepOver()); // CALL sub .. RET: six steps
    ASSERT_EQ(PC(), 0x2009);
    // The six records of the step-over come back in reverse: RET at 2015h, RET at 2021h, MOV at
    // 2020h, CALL sub2 at 2012h, MVI at 2010h, CALL sub at 2006h. The cursor line follows the
    // current line at each step.
    const uint16_t expected[] = {0x2015, 0x2021, 0x2020, 0x2012, 0x2010, 0x2006};
    for (uint16_t address : expected) {
        Debugger.Undo();
        EXPECT_EQ(PC(), address);
        EXPECT_EQ(CurrentAddress(), address);
        EXPECT_EQ(Debugger.CursorLine(), Debugger.Listing.CurrentLine);
    }
    // After the last undo, SP and B are back to their values from before CALL sub.
    EXPECT_EQ(Machine.Registers.SP, 0x3000);
    EXPECT_EQ(Machine.Registers.B, 0);
}

// ChangedRegisters bit 0x01 follows MVI A and bit 0x02 follows MVI B. Undo restores the marks
// recorded for the earlier step, not an empty set, and gives the code pane focus again.
TEST_F(RunControl, UndoRestoresTheChangeMarksOfTheStepBefore) {
    Enter("  MVI A,5\n  MVI B,6\n  HLT\n");
    Debugger.TraceInto();
    EXPECT_EQ(Machine.ChangedRegisters, 0x01);
    Debugger.TraceInto();
    EXPECT_EQ(Machine.ChangedRegisters, 0x02);
    Debugger.View.ActivePane = pnStack;
    Debugger.Undo();
    EXPECT_EQ(Machine.ChangedRegisters, 0x01);
    EXPECT_EQ(Machine.Registers.B, 0);
    EXPECT_EQ(Debugger.View.ActivePane, pnCode);
    Debugger.Terminate();
    // Terminate has ended the session, so this undo leaves A at 5.
    Debugger.Undo(); // outside debug mode: no effect
    EXPECT_EQ(Machine.Registers.A, 5);
}

TEST_F(RunControl, ReloadKeepsBreakpointsAndJournalAndRestartsAtKickOff) {
    const auto lines = SourceLines(Program);
    Debugger.EnterDebugMode(lines, "p.asm");
    CursorTo(0x2009);
    Debugger.ToggleBreakpoint();
    const uint32_t line = LineAt(0x2009);
    Debugger.TraceInto();
    Debugger.TraceInto();
    // Reload reassembles the same lines and puts PC back at the kick-off address with A cleared.
    // It keeps the 2009h breakpoint on the same line index and both trace records in the journal.
    // The next Run then stops at the breakpoint.
    Debugger.Reload(lines, "p.asm");
    EXPECT_EQ(PC(), 0x2000);
    EXPECT_EQ(Machine.Registers.A, 0);
    ASSERT_EQ(Machine.Breakpoints.size(), 1u);
    EXPECT_EQ(Machine.Breakpoints[0].LineIndex, line);
    EXPECT_EQ(Debugger.Journal.Count(), 2);
    Finish(Debugger.Run());
    EXPECT_EQ(PC(), 0x2009);
}

TEST_F(RunControl, ReloadThatNoLongerCompilesLeavesDebugMode) {
    Enter(Program);
    CursorTo(0x2009);
    Debugger.ToggleBreakpoint();
    // A reload that no longer assembles behaves like a failed entry: debug mode ends, the listing
    // is freed and the breakpoints are dropped.
    const TReply reply = Debugger.Reload(SourceLines("  MOV A,Q\n"), "p.asm");
    ASSERT_TRUE(reply.Message);
    EXPECT_EQ(reply.Message->Text, "File has syntax error(s)\n\rCould NOT enter into debug mode !");
    EXPECT_FALSE(Machine.DebugModeActive);
    EXPECT_FALSE(Debugger.Listing.Allocated());
    EXPECT_TRUE(Machine.Breakpoints.empty());
}

TEST_F(RunControl, HotRescueFromPCRebuildsOnlyFromThePCLine) {
    Enter("  NOP\n  NOP\n  NOP\n");
    // Bytes changed behind the listing's back.
    Machine.Memory[0x1000] = 0x3E;
    Machine.Memory[0x2100] = 0x3E;
    ASSERT_TRUE(Debugger.HotRescueFromPC);
    // With HotRescueFromPC set, the listing is rebuilt only from the PC line at 2000h upward. The
    // line at 2100h shows the new byte as MVI A,00, while 1000h keeps its old NOP line.
    Debugger.HotRescue();
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x2100)).Mnemonic, "MVI A,00");
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x1000)).Mnemonic, "NOP");
    EXPECT_TRUE(Debugger.RunActionsEnabled());

    Debugger.HotRescueMenuClick(true); // "from offset PC" again: 0000 gets the check
    EXPECT_FALSE(Debugger.HotRescueFromPC);
    Debugger.HotRescue();
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x1000)).Mnemonic, "MVI A,00");
    // Clicking the PC item again puts the check back on it.
    Debugger.HotRescueMenuClick(true);
    EXPECT_TRUE(Debugger.HotRescueFromPC);
    Debugger.HotRescueMenuClick(false); // "from offset 0000" while unchecked: it takes the check
    EXPECT_FALSE(Debugger.HotRescueFromPC);
}

TEST_F(RunControl, ConsolePortTakesTheOutputInsteadOfThePortBlock) {
    std::string out;
    // Port 30h gets a console hook, so each OUT to it hands A's value to the callback: 48h then
    // 69h make "Hi". The OUT 21H still goes to the port block, leaving LatchA at 69h. The six
    // counted steps include the HLT.
    Debugger.SetConsolePort(0x30, [&](uint8_t c) { out += char(c); });
    Enter("  MVI A,48H\n  OUT 30H\n  MVI A,69H\n  OUT 30H\n  OUT 21H\n  HLT\n");
    Finish(Debugger.Run());
    EXPECT_EQ(out, "Hi");
    EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stHalted);
    EXPECT_EQ(Machine.Ports.LatchA, 0x69);
    EXPECT_EQ(Debugger.RunSteps(), 6u);
}

TEST_F(RunControl, UndefinedOpcodeShowsItsBoxAndTheRunGoesOn) {
    // The undefined byte goes to the message box hook, which the fixture collects in Boxes. The
    // run goes on to the HLT.
    Enter("  Db 08H\n  HLT\n");
    Finish(Debugger.Run());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "This instruction did not included. Please e-mail this error .!");
    EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stHalted);
}

TEST_F(RunControl, ExceptionDuringARunStillEndsIt) {
    // The hook throws when the undefined byte is reached, and the exception leaves RunSlice. The
    // run is still wound down: not executing, not active, DebuggerBusy 0, and the actions and
    // screen input restored. The change marks against the pre-run registers show A set by MVI A,1.
    Debugger.SetMessageBoxHook([](const TMessage&) { throw std::runtime_error("box failed"); });
    Enter("  MVI A,1\n  Db 08H\n  HLT\n");
    ASSERT_TRUE(Debugger.Run().Running);
    EXPECT_THROW(Debugger.RunSlice(100), std::runtime_error);
    EXPECT_FALSE(Machine.Executing);
    EXPECT_FALSE(Machine.RunActive);
    EXPECT_EQ(Machine.DebuggerBusy, 0);
    EXPECT_TRUE(Debugger.RunActionsEnabled());
    EXPECT_TRUE(Debugger.ScreenInputAllowed());
    EXPECT_EQ(Machine.ChangedRegisters, 0x01); // the marks of the run are shown
}

TEST_F(RunControl, RunMarksChangesOnceAtTheEnd) {
    Enter("  MVI A,1\n  MVI B,2\n  MVI A,1\n  HLT\n");
    Finish(Debugger.Run());
    // The marks come from one comparison at the end of the run, against the registers from before
    // it. Both A and B differ (0x01 | 0x02), and PreviousRegisters then equals the current
    // registers.
    EXPECT_EQ(Machine.ChangedRegisters, 0x03); // against the state before the run
    EXPECT_EQ(Machine.PreviousRegisters, Machine.Registers);
    EXPECT_EQ(Debugger.View.ActivePane, pnCode);
}

// Options apply to the next entry. DataEntry FFF0h yields DataTop FFD8h, where a 40-byte grid ends
// exactly at FFFFh. IN 30H reads the input latch into A. The five traces cover IN (4000h–4001h)
// and four NOPs, ending at 4006h.
TEST_F(RunControl, OptionsSetEntryPointsPortsAndUndoDepth) {
    TDebuggerOptions options;
    options.CodeEntry = 0x4000;
    options.StackEntry = 0x2000;
    options.DataEntry = 0xFFF0;
    options.Ports.PortA = 0x30;
    options.Ports.AIsInput = 1;
    Debugger.ApplyOptions(options);
    Enter("  IN 30H\n  NOP\n  NOP\n  NOP\n  NOP\n  HLT\n");
    EXPECT_EQ(PC(), 0x4000);
    EXPECT_EQ(Machine.Registers.SP, 0x2000);
    EXPECT_EQ(Debugger.View.DataTop, 0xFFD8);
    EXPECT_EQ(Machine.Ports.ControlWord, 0x0C); // only C is an output
    Machine.Ports.LatchA = 0x5A;
    for (int i = 0; i < 5; ++i)
        Debugger.TraceInto();
    EXPECT_EQ(Machine.Registers.A, 0x5A);
    EXPECT_EQ(Debugger.Journal.Count(), 5);

    options.MaxUndo = 3; // lowered: nothing is lost until the next step
    Debugger.ApplyOptions(options);
    EXPECT_EQ(Debugger.Journal.Count(), 5);
    // Undo goes back to 4005h. The next trace returns to 4006h and only then trims the journal to
    // three records.
    Debugger.Undo();
    EXPECT_EQ(PC(), 0x4005);
    Debugger.TraceInto(); // this step trims the journal to the new depth
    EXPECT_EQ(Debugger.Journal.Count(), 3);
    for (int i = 0; i < 4; ++i)
        Debugger.Undo(); // the fourth changes nothing
    EXPECT_EQ(PC(), 0x4003);

    options.MaxUndo = 0;
    // A depth of 0 keeps no records at all once the next step is taken.
    Debugger.ApplyOptions(options);
    Debugger.TraceInto();
    EXPECT_TRUE(Debugger.Journal.Empty());
}

// AnimationStep advances ticks and shift and returns the status text: a ten-cell bar between the
// executing head and the Alt+Break tail. Calls 1 to 10 fill the bar with chevrons from the left.
// Call 11 shows nine chevrons behind one blank, so the bar empties from the left. Call 21 shows an
// empty bar and resets ticks and shift to 0, and the cycle starts over.
TEST(Animation, GrowsEmptiesAndRestartsWhereItStopped) {
    const std::string head = "  Executing ...   ";
    const std::string tail = "            Press Alt+Break to STOP";
    // Builds the expected ten-cell middle: leading blanks, U+00BB chevrons, then trailing blanks.
    const auto bar = [](int chevrons, int blanksBefore, int blanksAfter) {
        std::string s(std::size_t(blanksBefore), ' ');
        for (int i = 0; i < chevrons; ++i)
            s += "\u00BB";
        return s + std::string(std::size_t(blanksAfter), ' ');
    };
    uint8_t ticks = 0, shift = 0;
    EXPECT_EQ(AnimationStep(ticks, shift), head + bar(1, 0, 9) + tail);
    for (int i = 2; i <= 10; ++i)
        AnimationStep(ticks, shift);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(AnimationStep(ticks, shift), head + bar(9, 1, 0) + tail);
    for (int i = 12; i <= 20; ++i)
        AnimationStep(ticks, shift);
    EXPECT_EQ(AnimationStep(ticks, shift), head + bar(0, 0, 10) + tail); // 21st: empty
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(AnimationStep(ticks, shift), head + bar(1, 0, 9) + tail);
}

} // namespace
} // namespace vantrix::testing
