/*
 * Drives Compile end to end and checks the report it builds: the summary line, the flags that
 * decide between a beep and a message window, the success box text, and how much assembler state a
 * fresh compilation clears.
 */
#include "core/assembler/compile.h"

#include <gtest/gtest.h>

using namespace vantrix;

namespace {

TEST(Compile, SuccessReport) {
    TAssemblerState state;
    TMachineState machine;
    // The path keeps its backslashes, and it appears word for word inside the quoted summary.
    TCompileResult r = Compile(state, machine, {"start: MVI A,5", "  ; comment", "JMP start"},
                               "C:\\work\\demo.asm", false, false, {});
    EXPECT_TRUE(r.CompileOK);
    // 5 bytes: MVI A,5 takes two and JMP start takes three.
    EXPECT_EQ(r.Messages, std::vector<std::string>{
                              "[ Last compiled \"C:\\work\\demo.asm\"   is compiled successfully "
                              "with a object code length of 5 byte(s) ]"});
    EXPECT_TRUE(r.Beep);
    EXPECT_TRUE(r.SelectSummary);
    EXPECT_FALSE(r.ShowMessageWindow);
    // Counts 2 lines, not 3, because the comment-only line is left out.
    EXPECT_EQ(r.SuccessBoxText, "\xC2\xBB (2) lines compiled successfully\r\n\n\xC2\xBB Object "
                                "code length : 5 byte(s)\n");
    EXPECT_EQ(r.LastCompiledFile, "C:\\work\\demo.asm");
}

TEST(Compile, FailureSummaryCountsEveryMessageLine) {
    TAssemblerState state;
    TMachineState machine;
    // Both quiet values must give the same failure report, so quiet hides only success.
    for (bool quiet : {false, true}) {
        TCompileResult r = Compile(state, machine, {"NOP", "X", "MOV A", "KickOff 1", "Y"},
                                   "demo.asm", quiet, false, {});
        EXPECT_FALSE(r.CompileOK);
        ASSERT_EQ(r.Messages.size(), 5u);
        EXPECT_EQ(r.Messages[0], "[ Last compiled \"demo.asm\"   with  4  error(s) ]");
        EXPECT_EQ(r.Messages[1], "Line(2) : Not a command");
        EXPECT_TRUE(r.ShowMessageWindow);
        EXPECT_FALSE(r.Beep);
        EXPECT_TRUE(r.SuccessBoxText.empty());
    }
}

TEST(Compile, QuietSuccessReportsNothing) {
    TAssemblerState state;
    TMachineState machine;
    // With quiet set and files written automatically, a success leaves only the single-space
    // placeholder message.
    TCompileResult r = Compile(state, machine, {"NOP"}, "demo.asm", true, true, {});
    EXPECT_TRUE(r.CompileOK);
    EXPECT_EQ(r.Messages, std::vector<std::string>{" "});
    EXPECT_FALSE(r.Beep || r.ShowMessageWindow);
    EXPECT_TRUE(r.SuccessBoxText.empty());
}

TEST(Compile, ResetsStateBetweenCompilations) {
    TAssemblerState state;
    TMachineState machine;
    machine.EntryPoints.CodeEntry = 0x4000;
    // This first run leaves an Org, a segment, a label and bytes at 3000h. The second run must
    // clear all of them and must reset KickOffAddress to the code entry, 4000h.
    Compile(state, machine, {"Org 3000H", "Db 1,2,3", "L: NOP"}, "a", true, false, {});
    TCompileResult r = Compile(state, machine, {"NOP"}, "a", true, false, {});
    EXPECT_TRUE(r.CompileOK);
    EXPECT_EQ(state.CodeLength, 1u);
    EXPECT_FALSE(state.OrgSeen);
    EXPECT_TRUE(state.Segments.empty());
    EXPECT_EQ(state.LabelTable.size(), 0u);
    EXPECT_EQ(machine.Memory[0x3000], 0);
    EXPECT_EQ(machine.KickOffAddress, 0x4000);
}

} // namespace
