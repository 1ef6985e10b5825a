// Strict runs stop where execution leaves the program: at a byte no source line placed and
// the run did not write.
#include "core/debugger/debugger_options.h"
#include "core/grading/program_run.h"
#include "core/settings/ini_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace vantrix;

namespace {

struct TStrictCase {
    const char* Name;
    const char* Source; // lines separated by '\n'
    const char* Stop;   // the stop kind of the strict run
    uint16_t PC;        // where it stopped
    std::vector<TScheduledInterrupt> Interrupts = {};
};

class StrictRun : public testing::TestWithParam<TStrictCase> {};

std::vector<std::string> Lines(const char* source) {
    std::vector<std::string> lines;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_P(StrictRun, StopsWhereExecutionLeavesTheProgram) {
    TRunPlan plan;
    plan.Strict = true;
    plan.MaxSteps = 10000;
    plan.Interrupts = GetParam().Interrupts;
    TProgramRun run(plan);
    TReply entered;
    ASSERT_TRUE(run.Enter(Lines(GetParam().Source), "t.asm", entered));
    run.ApplyPresets();
    const TRunEnd end = run.Run();
    EXPECT_STREQ(StopKindText(end.Reason), GetParam().Stop);
    EXPECT_EQ(run.Machine().Registers.PC, GetParam().PC);
    if (end.Reason == TStopReason::stOutsideProgram) {
        ASSERT_TRUE(end.Message.has_value());
        char at[16];
        std::snprintf(at, sizeof at, "byte at %04XH", GetParam().PC);
        EXPECT_NE(end.Message->find(at), std::string::npos) << *end.Message;
    }
}

const TScheduledInterrupt Rst75{2, TInterruptKind::ikRst75};

INSTANTIATE_TEST_SUITE_P(
    Programs, StrictRun,
    testing::Values(
        TStrictCase{"balanced_call", "CALL SUB\nHLT\nSUB: PUSH PSW\nPOP PSW\nRET\n", "halt",
                    0x2003},
        // RET pops the pushed PSW as the return address: A=00, F=00 gives 0000H.
        TStrictCase{"push_without_pop", "MVI A,00H\nCALL SUB\nHLT\nSUB: PUSH PSW\nRET\n",
                    "outside-program", 0x0000},
        // The RET compiling places at a restart vector is outside.
        TStrictCase{"restart_without_handler", "RST 1\nHLT\n", "outside-program", 0x0008},
        TStrictCase{"restart_with_handler", "RST 1\nHLT\nOrg 0008H\nRET\n", "halt", 0x2001},
        TStrictCase{"falls_off_the_end", "MVI A,01H\n", "outside-program", 0x2002},
        TStrictCase{"jumps_into_data", "JMP DATA\nDATA: Db 76H\n", "halt", 0x2003},
        // Code the program writes during the run is its own: MVI M,76H writes HLT at 2100H.
        TStrictCase{"runs_code_it_wrote", "LXI HL,2100H\nMVI M,76H\nJMP 2100H\n", "halt", 0x2100},
        TStrictCase{"jumps_to_unwritten_memory", "JMP 2100H\n", "outside-program", 0x2100},
        TStrictCase{"interrupt_with_handler",
                    "MVI A,08H\nSIM\nEI\nNOP\nNOP\nHLT\nOrg 003CH\nEI\nRET\n",
                    "halt",
                    0x2006,
                    {Rst75}},
        TStrictCase{"interrupt_without_handler",
                    "MVI A,08H\nSIM\nEI\nNOP\nNOP\nHLT\n",
                    "outside-program",
                    0x003C,
                    {Rst75}}),
    [](const testing::TestParamInfo<TStrictCase>& info) { return info.param.Name; });

TEST(StrictRun, OffByDefault) {
    TProgramRun run(TRunPlan{});
    TReply entered;
    ASSERT_TRUE(run.Enter(Lines("RST 1\nHLT\n"), "t.asm", entered));
    const TRunEnd end = run.Run();
    // The compiled RET at 0008H returns to the caller: the run ends at the HLT.
    EXPECT_EQ(end.Reason, TStopReason::stHalted);
}

// The window's debugger setting: read from the settings file, applied, and in force from
// the next debug mode on.
TEST(StrictRun, DebuggerSettingFencesTheWindowsRuns) {
    TDebuggerOptions options;
    settings::Load(settings::TIniDocument::Parse("[Debugger]\nStopOutsideProgram=1\n"), options);
    ASSERT_TRUE(options.StopOutsideProgram);
    TMachineState machine;
    TAssemblerState assembler;
    TDebugger debugger(machine, assembler);
    debugger.ApplyOptions(options);
    EXPECT_TRUE(debugger.CurrentOptions().StopOutsideProgram);
    const std::vector<std::string> lines = Lines("RST 1\nHLT\n");
    const auto runToStop = [&] {
        debugger.EnterDebugMode(lines, "t.asm");
        debugger.Run();
        std::optional<TReply> stop;
        while (!stop)
            stop = debugger.RunSlice(1000);
        debugger.Terminate();
        return stop;
    };
    const std::optional<TReply> strict = runToStop();
    EXPECT_EQ(debugger.LastStopReason(), TStopReason::stOutsideProgram);
    ASSERT_TRUE(strict->Message.has_value());
    EXPECT_EQ(strict->Message->Kind, TMessageKind::mkError);

    options.StopOutsideProgram = false;
    debugger.ApplyOptions(options);
    runToStop();
    EXPECT_EQ(debugger.LastStopReason(), TStopReason::stHalted);
    // A settings file of defaults does not get the key.
    EXPECT_FALSE(TDebuggerOptions().StopOutsideProgram);
}

} // namespace
