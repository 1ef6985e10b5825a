// The textbook dialect's warnings: which programs get which, where they stand among the
// messages, and that they neither fail a compilation nor reach the default dialect.
#include "assembler_test_util.h"

#include <gtest/gtest.h>

using namespace vantrix;

namespace {

// Like the textbook test helper, but with no message callback; code starts at 2000H.
std::unique_ptr<testing_util::TAssembled> Compiled(TDialect dialect,
                                                   const std::vector<std::string>& lines) {
    auto a = std::make_unique<testing_util::TAssembled>();
    a->Machine.EntryPoints.CodeEntry = 0x2000;
    a->State.Dialect = dialect;
    a->Result = Compile(a->State, a->Machine, lines, "lab.asm", false, false, {});
    return a;
}

// One program, the messages expected below the summary line, and a name for the trace.
struct TWarningCase {
    const char* Name;
    std::vector<std::string> Source;
    std::vector<std::string> Messages; // below the summary line
};

// A closing HLT, so a case can avoid the run-off-the-end warning.
const char* const Hlt = "        HLT";

TEST(TextbookWarnings, WhichProgramsGetWhichWarnings) {
    const std::vector<TWarningCase> cases = {
        {"decimal origin",
         {"ORG 2000", "HLT"},
         {"Line(1) : Warning: 2000 is decimal (07D0H); write 2000H for the hexadecimal address"}},
        {"decimal operands of loads, stores, jumps and LXI",
         {"LXI H,2050", "LDA 8000", "STA 2051H", "SHLD 0800", "CALL 1000", "JMP 2000H"},
         {"Line(1) : Warning: 2050 is decimal (0802H); write 2050H for the hexadecimal address",
          "Line(2) : Warning: 8000 is decimal (1F40H); write 8000H for the hexadecimal address",
          "Line(4) : Warning: 0800 is decimal (0320H); write 0800H for the hexadecimal address",
          "Line(5) : Warning: 1000 is decimal (03E8H); write 1000H for the hexadecimal address"}},
        {"numbers that are no such mistake",
         {"LXI H,0009", "LDA 200", "STA 12345", "MVI A,25", "LXI D,COUNT", "COUNT EQU 2000H",
          "JMP 2000H+3"},
         {}},
        {"a program without its end",
         {"MVI A,1", "ADD B", "STA 2050H"},
         {"Line(3) : Warning: the program can run off its end here: no HLT, JMP or RET before "
          "2006H, which the program does not fill"}},
        {"a conditional jump is no end; a comment line after the last",
         {"LOOP: DCR B", "      JNZ LOOP", "; done"},
         {"Line(2) : Warning: the program can run off its end here: no HLT, JMP or RET before "
          "2004H, which the program does not fill"}},
        {"a call returns; RET, JMP and PCHL end the path",
         {"CALL SUB", "JMP DONE", "SUB: RET", "DONE: PCHL"},
         {}},
        {"reserved bytes are not the program",
         {"MVI A,1", "DS 2", Hlt},
         {"Line(1) : Warning: the program can run off its end here: no HLT, JMP or RET before "
          "2002H, which the program does not fill"}},
        {"END names the start",
         {"DB 1", "START: MVI A,1", "END START"},
         {"Line(2) : Warning: the program can run off its end here: no HLT, JMP or RET before "
          "2003H, which the program does not fill"}},
        {"execution that starts outside the program is not this warning", {"ORG 3000H", "NOP"}, {}},
        {"DAA after each subtraction and compare",
         {"SUB B", "DAA", "SBB C", "DAA", "SUI 1", "DAA", "SBI 1", "DAA", "CMP M", "DAA", "CPI 9",
          "NEXT:", "  DAA", Hlt},
         {"Line(2) : Warning: DAA right after SUB: the 8085's DAA corrects additions only "
          "(subtract in BCD by adding the ten's complement)",
          "Line(4) : Warning: DAA right after SBB: the 8085's DAA corrects additions only "
          "(subtract in BCD by adding the ten's complement)",
          "Line(6) : Warning: DAA right after SUI: the 8085's DAA corrects additions only "
          "(subtract in BCD by adding the ten's complement)",
          "Line(8) : Warning: DAA right after SBI: the 8085's DAA corrects additions only "
          "(subtract in BCD by adding the ten's complement)",
          "Line(10) : Warning: DAA right after CMP: the 8085's DAA corrects additions only "
          "(subtract in BCD by adding the ten's complement)",
          "Line(13) : Warning: DAA right after CPI: the 8085's DAA corrects additions only "
          "(subtract in BCD by adding the ten's complement)"}},
        {"DAA after an addition, or not right after the subtraction",
         {"ADD B", "DAA", "SUB B", "MOV B,A", "DAA", "SUI 1", "DB 0", "DAA", Hlt},
         {}},
        {"warnings follow the errors, in line order",
         {"ORG 2000", "SUB B", "DAA", "FOO", "BAR"},
         {"Line(4) : Unknown instruction 'FOO'", "Line(5) : Unknown instruction 'BAR'",
          "Line(1) : Warning: 2000 is decimal (07D0H); write 2000H for the hexadecimal address",
          "Line(3) : Warning: DAA right after SUB: the 8085's DAA corrects additions only "
          "(subtract in BCD by adding the ten's complement)"}},
    };
    // SCOPED_TRACE attaches the case name to every failure inside this iteration.
    for (const TWarningCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto a = Compiled(TDialect::dlIntel, c.Source);
        EXPECT_EQ(a->Messages(), c.Messages);
        // Warnings alone leave the compilation successful; the default dialect has none.
        const bool errors =
            std::any_of(c.Messages.begin(), c.Messages.end(), [](const std::string& line) {
                // Any message without ": Warning: " is an error, and CompileOK must be true
                // exactly when there are none.
                return line.find(": Warning: ") == std::string::npos;
            });
        EXPECT_EQ(a->Result.CompileOK, !errors);
        // Every warning message must have a matching entry in State.Warnings.
        EXPECT_EQ(a->State.Warnings.size(),
                  std::size_t(std::count_if(
                      c.Messages.begin(), c.Messages.end(), [](const std::string& line) {
                          return line.find(": Warning: ") != std::string::npos;
                      })));
        // On success, ShowWarnings is set only when warnings exist, and the first message is the
        // success summary with the code length.
        if (!errors) {
            EXPECT_EQ(a->Result.ShowWarnings, !c.Messages.empty());
            EXPECT_EQ(a->Result.Messages[0], SuccessSummary("lab.asm", a->State.CodeLength));
        }
    }
}

TEST(TextbookWarnings, SummaryCountsErrorsAndDefaultDialectSaysNothing) {
    // One error, FOO, and two warnings give 4 messages with the summary line; the summary counts
    // only the one error.
    const auto failed = Compiled(TDialect::dlIntel, {"ORG 2000", "FOO", "SUB B", "DAA"});
    EXPECT_EQ(failed->Result.Messages[0], FailureSummary("lab.asm", 1));
    EXPECT_EQ(failed->Result.Messages.size(), 4u);

    // The same decimal addresses, DAA after SUB and missing end give no warnings and no messages
    // in the default dialect.
    const auto plain = Compiled(TDialect::dlDefault, {"Org 2000", "SUB B", "DAA", "STA 2050"});
    EXPECT_TRUE(plain->Result.CompileOK);
    EXPECT_TRUE(plain->State.Warnings.empty());
    EXPECT_EQ(plain->Messages(), std::vector<std::string>{});
    EXPECT_FALSE(plain->Result.ShowWarnings);
}

} // namespace
