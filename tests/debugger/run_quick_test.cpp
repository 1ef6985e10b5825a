// A run keeps the registers at hand between its steps (the engine's quick steps); every step
// must still leave exactly what a whole step leaves: the same registers, memory, T-states,
// current line, listing, tracked call, stop and undo records. Random programs that rewrite
// and jump into their own code run both ways, in slices of odd lengths, with breakpoints.
#include "debugger_fixture.h"

#include <memory>
#include <random>

namespace vantrix::testing {
namespace {

// One complete debugger over its own machine and assembler state. The test builds two of these,
// with quick runs on and off, and gives both the same commands. Message boxes are gathered in
// Boxes so both sessions can compare how many they raised.
struct TSession {
    TMachineState Machine;
    TAssemblerState Assembler;
    // Declared after Machine and Assembler, so both are already constructed when the debugger is
    // built from them.
    TDebugger Debugger{Machine, Assembler};
    std::vector<TMessage> Boxes;

    explicit TSession(bool quick) {
        Debugger.Engine.QuickRuns = quick;
        // The hook captures this, so a session must stay at one address. The test holds each
        // session through unique_ptr.
        Debugger.SetMessageBoxHook([this](const TMessage& m) { Boxes.push_back(m); });
    }
};

// Emits 96 items after Org 2000H, each as Db lines. Of 12 equally likely kinds, 3 take a writer
// byte, 3 a branch byte, 3 a load byte, 1 a byte from whole, and 2 a fully random byte.
std::string RandomProgram(std::mt19937& rng) {
    // Targets lie in the first 256 bytes from 2000h, where the program itself is placed.
    const auto inRegion = [&] { return uint16_t(0x2000 + rng() % 0x100); };
    // Bytes with a bias towards writes, jumps, calls, returns and stack work in the region;
    // a few that only a whole step executes (ports, interrupts, undefined, HLT).
    const uint8_t writers[] = {0x77, 0x70, 0x36, 0x34, 0x35, 0x02, 0x12, 0x32, 0x22, 0xC5, 0xE3};
    const uint8_t branches[] = {0xC3, 0xC2, 0xCA, 0xCD, 0xC4, 0xE9, 0xC9, 0xC7, 0xCC, 0xD0};
    const uint8_t loads[] = {0x21, 0x01, 0x11, 0x3E, 0x06, 0x0E, 0x23, 0x2B, 0x2A, 0x31};
    const uint8_t whole[] = {0xFB, 0xF3, 0x08, 0x20, 0xD3, 0xDB, 0x76};
    std::string source = "Org 2000H\n";
    for (int i = 0; i < 96; ++i) {
        const unsigned kind = rng() % 12;
        const uint16_t target = inRegion();
        const auto word = [&] {
            // The address word is written low byte first, then high byte.
            return "Db " + std::to_string(target & 0xFF) + "," + std::to_string(target >> 8) + "\n";
        };
        if (kind < 3) {
            source += "Db " + std::to_string(writers[rng() % std::size(writers)]) + "\n";
        } else if (kind < 6) {
            const uint8_t op = branches[rng() % std::size(branches)];
            source += "Db " + std::to_string(op) + "\n";
            // The four bytes excluded here are emitted alone. Every other branch byte is followed
            // by a two-byte target.
            if (op != 0xE9 && op != 0xC9 && op != 0xC7 && op != 0xD0) source += word();
        } else if (kind < 9) {
            source += "Db " + std::to_string(loads[rng() % std::size(loads)]) + "\n" + word();
        } else if (kind == 9) {
            const uint8_t op = whole[rng() % std::size(whole)];
            source += "Db " + std::to_string(op) + "\n";
            // These two bytes of whole take one operand byte: 20h, 21h or 22h.
            if (op == 0xD3 || op == 0xDB) source += "Db " + std::to_string(0x20 + rng() % 3) + "\n";
        } else {
            source += "Db " + std::to_string(rng() % 256) + "\n";
        }
    }
    return source;
}

// Uses fatal assertions. The caller checks HasFatalFailure after the call and stops at the first
// difference.
void ExpectSameState(TSession& quick, TSession& whole, const std::string& where) {
    SCOPED_TRACE(where);
    const TMachineState& a = quick.Machine;
    const TMachineState& b = whole.Machine;
    ASSERT_EQ(a.Registers, b.Registers);
    ASSERT_EQ(a.TStates, b.TStates);
    ASSERT_EQ(a.LastTStates, b.LastTStates);
    ASSERT_EQ(a.CallTracking, b.CallTracking);
    ASSERT_EQ(a.TrackedReturnAddress, b.TrackedReturnAddress);
    ASSERT_EQ(a.SteppedSinceBreak, b.SteppedSinceBreak);
    ASSERT_EQ(a.Interrupts, b.Interrupts);
    ASSERT_EQ(a.InterruptControl, b.InterruptControl);
    ASSERT_EQ(a.Ports, b.Ports);
    ASSERT_EQ(a.ChangedRegisters, b.ChangedRegisters);
    ASSERT_EQ(a.ChangedFlags, b.ChangedFlags);
    ASSERT_TRUE(std::equal(a.Memory.begin(), a.Memory.end(), b.Memory.begin()));
    const TListing& la = quick.Debugger.Listing;
    const TListing& lb = whole.Debugger.Listing;
    ASSERT_EQ(la.CurrentLine, lb.CurrentLine);
    ASSERT_EQ(la.LastLine(), lb.LastLine());
    // The programs write around their own code and stack.
    for (uint32_t i = la.LineContaining(0x1E00); i <= la.LineContaining(0x2300); ++i) {
        ASSERT_EQ(la.Line(i).Address, lb.Line(i).Address) << "line " << i;
        ASSERT_STREQ(la.Line(i).Mnemonic, lb.Line(i).Mnemonic) << "line " << i;
    }
    ASSERT_EQ(quick.Debugger.Journal.Count(), whole.Debugger.Journal.Count());
    ASSERT_EQ(quick.Boxes.size(), whole.Boxes.size());
}

} // namespace

TEST(RunQuick, StepsLeaveWhatWholeStepsLeave) {
    // A fixed seed makes the 40 programs, registers and slice lengths the same on every run.
    std::mt19937 rng(1985);
    int quickSteps = 0;
    for (int program = 0; program < 40; ++program) {
        const std::string source = RandomProgram(rng);
        auto quick = std::make_unique<TSession>(true);
        auto whole = std::make_unique<TSession>(false);
        // HL, BC and DE point into the program's region, and SP starts at 2002h or above within
        // it, so stack traffic also rewrites code.
        uint16_t regs[4] = {uint16_t(0x2000 + rng() % 0x100), uint16_t(0x2000 + rng() % 0x100),
                            uint16_t(0x2000 + rng() % 0x100), uint16_t(0x2002 + rng() % 0x100)};
        const unsigned breakpointLine = rng() % 60, runHereLine = rng() % 80;
        // Across programs, kind cycles through 0, 1 and 2.
        const unsigned kind = program % 3; // Run, Run with a breakpoint, Run Here
        for (TSession* s : {quick.get(), whole.get()}) {
            s->Debugger.EnterDebugMode(SourceLines(source), "random.asm");
            ASSERT_TRUE(s->Machine.DebugModeActive) << source;
            s->Machine.SetPair(rpHL, regs[0]);
            s->Machine.SetPair(rpBC, regs[1]);
            s->Machine.SetPair(rpDE, regs[2]);
            s->Machine.Registers.SP = regs[3];
            TListing& listing = s->Debugger.Listing;
            const uint32_t first = listing.LineContaining(0x2000);
            if (kind == 1) {
                // ToggleBreakpoint acts on the cursor row. Moving TopLine to a random line with
                // the cursor on row 0 puts the breakpoint there.
                listing.TopLine = first + breakpointLine;
                s->Debugger.View.CursorRow = 0;
                s->Debugger.ToggleBreakpoint();
            }
            // The cursor is moved again to a second random line. RunHere uses that line as its
            // target; for the other kinds it only places the view.
            listing.TopLine = first + runHereLine;
            s->Debugger.View.CursorRow = 0;
            if (kind == 2)
                s->Debugger.RunHere();
            else
                s->Debugger.Run();
        }
        const std::string name = "program " + std::to_string(program);
        for (int slice = 0; slice < 30; ++slice) {
            // Slice lengths range from 1 to 97 steps, so slices end at varied points in both
            // sessions.
            const uint64_t length = 1 + rng() % 97;
            const auto endQuick = quick->Debugger.RunSlice(length);
            const auto endWhole = whole->Debugger.RunSlice(length);
            ExpectSameState(*quick, *whole, name + " slice " + std::to_string(slice));
            if (::testing::Test::HasFatalFailure()) return;
            ASSERT_EQ(endQuick.has_value(), endWhole.has_value());
            ASSERT_EQ(quick->Debugger.RunSteps(), whole->Debugger.RunSteps());
            // No stop means the slice ran out of steps; the next slice continues the same run.
            if (!endQuick) continue;
            ASSERT_EQ(quick->Debugger.LastStopReason(), whole->Debugger.LastStopReason());
            // A breakpoint or no-reason stop ends this program. Any other stop is resumed below.
            if (quick->Debugger.LastStopReason() == TStopReason::stBreakpoint ||
                quick->Debugger.LastStopReason() == TStopReason::stNone)
                break;
            // A stop on an instruction: go on past it with another run.
            quickSteps += int(quick->Debugger.RunSteps());
            quick->Debugger.Run();
            whole->Debugger.Run();
        }
        // Every record takes its step back alike.
        const int records = quick->Debugger.Journal.Count();
        for (int i = 0; i < records; ++i) {
            quick->Debugger.Undo();
            whole->Debugger.Undo();
            ExpectSameState(*quick, *whole, name + " undo " + std::to_string(i));
            if (::testing::Test::HasFatalFailure()) return;
        }
        quickSteps += int(quick->Debugger.RunSteps());
    }
    EXPECT_GT(quickSteps, 2000); // the programs did run
}

} // namespace vantrix::testing
