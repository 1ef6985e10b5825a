#include "debugger_fixture.h"

namespace vantrix::testing {
namespace {

using RunControl = DebuggerFixture;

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

} // namespace
} // namespace vantrix::testing
