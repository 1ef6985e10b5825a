// The "Flag rules" option reaches the engine, comes back in the options, and a Run with the
// chip's rules sets the auxiliary carry as the chip does.
#include "debugger_fixture.h"

#include "core/machine/alu.h"

using namespace vantrix;
using vantrix::testing::DebuggerFixture;

using FlagRules = DebuggerFixture;

TEST_F(FlagRules, TheOptionSwitchesTheRulesOfARun) {
    const char* const program = "        MVI A,3EH\n        SUB A\n        HLT\n";
    TDebuggerOptions options;
    EXPECT_EQ(options.FlagRules, TFlagRules::frSpecified);
    for (const bool chip : {false, true}) {
        options.FlagRules = chip ? TFlagRules::frChip : TFlagRules::frSpecified;
        Debugger.ApplyOptions(options);
        EXPECT_EQ(Debugger.Engine.ChipFlags(), chip);
        EXPECT_EQ(Debugger.CurrentOptions(), options);
        Enter(program);
        Finish(Debugger.Run());
        EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stHalted);
        EXPECT_EQ(Machine.Registers.A, 0);
        EXPECT_EQ(TestFlag(Machine.Registers.F, fbAC), chip);
        EXPECT_EQ(FlagRulesNames()[std::size_t(options.FlagRules)],
                  chip ? "8085 chip" : "Specified");
    }
}
