// The textbook dialect's note on a RET that pops an address no CALL or RST pushed: which
// returns are noted, and where the window and the reports find them.
#include "debugger_fixture.h"

using namespace vantrix;
using vantrix::testing::DebuggerFixture;

namespace {

using TNote = TReturnWatch::TNote;

// Fixture with a helper that assembles a program in the textbook dialect and runs it until it
// stops.
class ReturnNotes : public DebuggerFixture {
protected:
    // Enter must return no message, and Finish turns Run's result into the final reply whose
    // status text the cases check.
    TReply RunTextbook(const std::string& program) {
        Assembler.Dialect = TDialect::dlIntel;
        EXPECT_FALSE(Enter(program).Message);
        return Finish(Debugger.Run());
    }
};

// Notes holds each distinct note once, as the RET's address and the address it returned to; Count
// counts every time a note was raised, repeats included.
struct TReturnCase {
    const char* Name;
    const char* Program;
    std::vector<TNote> Notes;
    uint64_t Count;
};

// The programs start at 2000h; in the PUSH case LXI SP sits at 2000h, CALL at 2003h, HLT at 2006h,
// LXI B at 2007h, PUSH at 200Ah, RET at 200Bh and DONE at 200Ch, giving {200Bh, 200Ch}.
TEST_F(ReturnNotes, WhichReturnsAreNoted) {
    const std::vector<TReturnCase> cases = {
        {"a call and its return",
         R"(
        LXI SP,3000H
        CALL SUB
        HLT
SUB:    CALL INNER
        RET
INNER:  MVI A,1
        RET)",
         {},
         0},
        {"RST and the RET that compiling places at its vector",
         R"(
        LXI SP,3000H
        RST 1
        HLT)",
         {},
         0},
        {"a PUSH without its POP before the RET",
         R"(
        LXI SP,3000H
        CALL SUB
        HLT
SUB:    LXI B,DONE
        PUSH B
        RET
DONE:   HLT)",
         {{0x200B, 0x200C}},
         1},
        {"a conditional return taken",
         R"(
        LXI SP,3000H
        LXI H,DONE
        PUSH H
        XRA A
        RNZ
        RZ
        HLT
DONE:   HLT)",
         {{0x2009, 0x200B}},
         1},
        {"the return address overwritten on the stack",
         R"(
        LXI SP,3000H
        CALL SUB
        HLT
SUB:    POP H
        LXI H,DONE
        PUSH H
        RET
DONE:   HLT)",
         {{0x200C, 0x200D}},
         1},
        {"the same RET noted again each time, listed once",
         R"(
        LXI SP,3000H
        MVI C,3
LOOP:   LXI H,NEXT
        PUSH H
        RET
NEXT:   DCR C
        JNZ LOOP
        HLT)",
         {{0x2009, 0x200A}},
         3},
    };
    for (const TReturnCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TReply end = RunTextbook(c.Program);
        EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stHalted);
        EXPECT_EQ(Debugger.Returns.Notes(), c.Notes);
        EXPECT_EQ(Debugger.Returns.Count(), c.Count);
        // With notes, the status text adds the first note's text and, for a Count of 3, "(and 2
        // more)" for the repeats.
        if (c.Notes.empty())
            EXPECT_EQ(end.StatusText, std::string(texts::StatusHalted));
        else
            EXPECT_EQ(end.StatusText, std::string(texts::StatusHalted) + "   " +
                                          TReturnWatch::NoteText(c.Notes[0]) +
                                          (c.Count > 1 ? " (and 2 more)" : ""));
        // Ends the session before the next case enters its own program.
        Debugger.Terminate();
    }
}

TEST_F(ReturnNotes, TraceShowsTheNoteOnceAndTheDefaultDialectHasNone) {
    const char* program = R"(
        LXI SP,3000H
        LXI H,DONE
        PUSH H
        RET
DONE:   HLT)";
    Assembler.Dialect = TDialect::dlIntel;
    Enter(program);
    // The first step runs LXI SP and leaves an empty status text.
    EXPECT_EQ(Debugger.TraceInto().StatusText, "");
    Debugger.TraceInto();
    Debugger.TraceInto();
    // The fourth step runs the RET at 2007h, which pops the address that PUSH H placed.
    EXPECT_EQ(Debugger.TraceInto().StatusText,
              "  RET at 2007H returned to 2008H, which no CALL or RST pushed");
    // The note shows only on the step that raised it; the HLT step brings back an empty text.
    EXPECT_EQ(Debugger.TraceInto().StatusText, std::optional<std::string>(""));
    // A new session forgets the old one's notes.
    Enter(program);
    EXPECT_EQ(Debugger.Returns.Count(), 0u);
    Debugger.Terminate();

    // The same code in the default dialect, with an explicit Org, halts without any note.
    Assembler.Dialect = TDialect::dlDefault;
    Enter("Org 2000H\nLXI SP,3000H\nLXI HL,2008H\nPUSH HL\nRET\nHLT");
    EXPECT_EQ(Finish(Debugger.Run()).StatusText, std::string(texts::StatusHalted));
    EXPECT_EQ(Debugger.Returns.Count(), 0u);
}

} // namespace
