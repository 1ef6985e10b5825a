/*
 * Checks the view builders after entering small programs. CodePane returns sixteen code rows, and
 * RegisterPane, FlagPane and StackPane return rows with text, colours, cursor marks and positions.
 * FlagByteBox returns the flag byte's text, MemoryGrid a cell table, and MouseHint maps a screen
 * point to a hint text. Each test changes the cursor, breakpoints, active pane, registers or
 * memory, then rebuilds the rows to see the effect.
 */
#include "debugger_fixture.h"

namespace vantrix::testing {
namespace {

using Screen = DebuggerFixture;

// Finds the valid row that shows a given listing line. If none does, it records a non-fatal
// failure and returns a static default row, so the caller's checks fail on that row rather than
// reading past the array.
const TCodeRow& RowOfLine(const std::array<TCodeRow, 16>& rows, uint32_t line) {
    for (const TCodeRow& row : rows)
        if (row.Valid && row.LineIndex == line) return row;
    static const TCodeRow none;
    ADD_FAILURE() << "line " << line << " is not shown";
    return none;
}

TEST_F(Screen, CodeRowsSpellAddressBytesAndMnemonic) {
    Enter("  MVI A,05H\n  LXI SP,3000H\n  HLT\n");
    // Rows are the address, two spaces, the instruction bytes in an eleven-character field, then
    // the mnemonic. "3E05" takes seven blanks of padding, "310030" five and "76" nine. Pointer
    // marks only the PC row.
    const auto rows = Debugger.CodePane();
    EXPECT_EQ(RowOfLine(rows, LineAt(0x2000)).Text, "2000  3E05"
                                                    "       MVI A,05");
    EXPECT_EQ(RowOfLine(rows, LineAt(0x2002)).Text, "2002  310030"
                                                    "     LXI SP,3000");
    EXPECT_EQ(RowOfLine(rows, LineAt(0x2005)).Text, "2005  76"
                                                    "         HLT");
    EXPECT_TRUE(RowOfLine(rows, LineAt(0x2000)).Pointer);
    EXPECT_FALSE(RowOfLine(rows, LineAt(0x2002)).Pointer);
}

TEST_F(Screen, CursorBarAndBreakpointColours) {
    Enter("  NOP\n  NOP\n  NOP\n  HLT\n");
    // Enabled breakpoint on the cursor line (2000h, row 1), disabled one on 2001h.
    Debugger.ToggleBreakpoint();
    CursorTo(0x2001);
    Debugger.ToggleBreakpoint();
    Debugger.ToggleBreakpointState();
    Debugger.View.CursorRow = 3; // 2003h, no breakpoint
    auto rows = Debugger.CodePane();
    // Row 3 has the cursor and no breakpoint, so it takes the active current-line colours while
    // the code pane has focus.
    const TCodeRow& cursor = rows[3];
    EXPECT_TRUE(cursor.Cursor);
    EXPECT_EQ(cursor.BrushColor, dcCurrentLineActiveBrush);
    EXPECT_EQ(cursor.TextColor, dcCurrentLineActiveFont);
    EXPECT_EQ(rows[0].Breakpoint, TBreakMark::bmDisabled);
    EXPECT_EQ(rows[0].BrushColor, dcDisabledBreakpointBrush);
    EXPECT_EQ(rows[0].TextColor, dcDisabledBreakpointFont);

    Debugger.SwitchPane(pnRegisters);
    rows = Debugger.CodePane();
    // With the registers pane active, the same cursor row switches to the inactive current-line
    // colours.
    EXPECT_EQ(rows[3].BrushColor, dcCurrentLineInactiveBrush);
    EXPECT_EQ(rows[3].TextColor, dcCurrentLineInactiveFont);

    Debugger.SwitchPane(pnCode);
    CursorTo(0x2000);
    rows = Debugger.CodePane();
    EXPECT_EQ(rows[0].Breakpoint, TBreakMark::bmEnabled);
    EXPECT_EQ(rows[0].BrushColor, dcCurrentLineActiveBrush);
    EXPECT_EQ(rows[0].TextColor, dcEnabledBreakpointBrush); // navy bar, red text
    // Off the cursor, a disabled breakpoint row keeps its own brush.
    EXPECT_EQ(rows[1].BrushColor, dcDisabledBreakpointBrush);
}

TEST_F(Screen, JumpArrowsFollowTheCondition) {
    Enter("loop: DCR A\n  JNZ loop\n  JMP 3000H\n");
    // JNZ loop branches backwards, so when the branch will be taken the up arrow is drawn on the
    // PC row.
    Debugger.TraceInto(); // A = FFh, Z = 0: JNZ backwards is taken
    EXPECT_TRUE(Debugger.View.ArrowUp);
    auto rows = Debugger.CodePane();
    const TCodeRow& pc = RowOfLine(rows, Debugger.Listing.CurrentLine);
    EXPECT_TRUE(pc.ArrowUp);
    EXPECT_FALSE(pc.ArrowDown);

    Machine.Registers.F = 0x40; // Z = 1: not taken
    Debugger.UpdateJumpArrows();
    EXPECT_FALSE(Debugger.View.ArrowUp || Debugger.View.ArrowDown);
    Debugger.TraceInto(); // onto the JMP forwards
    EXPECT_TRUE(Debugger.View.ArrowDown);
    // JMP 3000H targets a higher address, so the arrow points down and FollowMark is set.
    EXPECT_TRUE(Debugger.View.FollowMark);
}

TEST_F(Screen, RegisterRowsMarkWhatTheLastStepChanged) {
    Enter("  MVI A,05H\n  MVI B,1\n  LXI HL,2000H\n  HLT\n");
    Debugger.TraceInto();
    auto rows = Debugger.RegisterPane();
    // A changed in the last step, so its row uses the changed font while B's does not.
    EXPECT_EQ(rows[0].Text, "  A   05");
    EXPECT_EQ(rows[0].TextColor, dcChangedRegisterFont);
    EXPECT_EQ(rows[1].TextColor, dcDefaultFont);
    EXPECT_EQ(rows[9].Text, " PC  2002");
    EXPECT_EQ(rows[9].TextColor, dcChangedRegisterFont); // PC always
    Debugger.TraceInto();
    Debugger.TraceInto();
    rows = Debugger.RegisterPane();
    EXPECT_EQ(rows[0].Cursor, true); // RegisterRow 0, pane inactive
    EXPECT_EQ(rows[0].TextColor, dcCurrentLineInactiveFont);
    EXPECT_EQ(rows[0].BrushColor, dcCurrentLineInactiveBrush);
    // HL is 2000h after LXI, and the [HL] row shows the byte there: 3Eh, the first byte of MVI
    // A,05H.
    EXPECT_EQ(rows[7].Text, " [HL] 3E");
    EXPECT_EQ(rows[8].Text, " SP  3000");
    EXPECT_EQ(rows[5].TextColor, dcChangedRegisterFont);
}

TEST_F(Screen, FlagRowsAndTheFlagByteBox) {
    Enter("  MVI A,0\n  ORA A\n  HLT\n");
    EXPECT_EQ(Debugger.FlagByteBox().Text, "00");
    EXPECT_EQ(Debugger.FlagByteBox().TextColor, dcDefaultFont);
    Debugger.TraceInto();
    Debugger.TraceInto();
    // ORA A on zero sets Z (40h) and P (04h), giving the flag byte 44h.
    EXPECT_EQ(Debugger.FlagByteBox().Text, "44");
    EXPECT_EQ(Debugger.FlagByteBox().TextColor, dcChangedRegisterFont);
    const auto rows = Debugger.FlagPane();
    const char* expected[8] = {"S=0", "Z=1", "-", "A=0", "-", "P=1", "-", "C=0"};
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(rows[r].Text, expected[r]) << r;
    EXPECT_EQ(rows[1].TextColor, dcChangedRegisterFont);
    // The eight rows run from bit 7 to bit 0, with unused bits shown as "-". Each row sits 16
    // pixels below the previous one from Y 5, so row 5 is at Y 85.
    EXPECT_EQ(rows[2].X, 12);
    EXPECT_EQ(rows[5].Y, 5 + 16 * 5);
}

TEST_F(Screen, StackRowsWrapAroundMemory) {
    Enter("  LXI SP,0004H\n  HLT\n");
    Debugger.TraceInto();
    Machine.Memory[0xFFFA] = 0x34;
    Machine.Memory[0xFFFB] = 0x12;
    const auto rows = Debugger.StackPane();
    // With SP at 0004h, SP-000Ah wraps to FFFAh. The word there is read low byte first: 34h, 12h
    // gives 1234.
    EXPECT_EQ(rows[0].Text, "[SP-000A]  1234");
    EXPECT_EQ(rows[5].Text.substr(0, 9), "[SP+0000]");
    EXPECT_EQ(rows[10].Text.substr(0, 9), "[SP+000A]");
    EXPECT_TRUE(rows[5].Cursor);
    EXPECT_EQ(rows[5].Y, 16 * 5 + 3);
}

TEST_F(Screen, MemoryGridShowsFortyBytesFromDataTop) {
    Enter("  NOP\n");
    Machine.Memory[0xFFFF] = 'A';
    Machine.Memory[0xFFFE] = 0x07;
    Machine.Memory[0xFFFD] = 0xE9;
    Debugger.View.DataTop = 0xFFD8;
    TMemoryGrid grid = Debugger.MemoryGrid();
    // Five rows of eight bytes, starting at DataTop. Column 0 holds the address and columns 1–8
    // the hex bytes, so column 8 of row 4 is FFFFh. Column 9 is empty, and columns 10–17 hold the
    // characters, with 07h shown as "." and E9h as U+00E9.
    EXPECT_EQ(grid.Cells[0][0], "FFD8");
    EXPECT_EQ(grid.Cells[4][0], "FFF8");
    EXPECT_EQ(grid.Cells[4][8], "41");
    EXPECT_EQ(grid.Cells[4][17], "A");
    EXPECT_EQ(grid.Cells[4][16], ".");
    EXPECT_EQ(grid.Cells[4][15], "\u00E9");
    EXPECT_EQ(grid.Cells[4][9], "");
    // The grid is disabled until the memory pane becomes active.
    EXPECT_FALSE(grid.Enabled);
    Debugger.SwitchPane(pnMemory);
    EXPECT_TRUE(Debugger.MemoryGrid().Enabled);
}

TEST_F(Screen, StepToLineZeroScrollsItIntoTheFirstRow) {
    Enter("  JMP 0000H\n");
    Debugger.TraceInto();
    EXPECT_EQ(PC(), 0x0000);
    // PC on line zero cannot be centred, so the view scrolls to the top and the cursor takes row
    // 0.
    EXPECT_EQ(Debugger.Listing.TopLine, 0u);
    EXPECT_EQ(Debugger.View.CursorRow, 0u);
    Debugger.TraceInto(); // the RET at 0000h returns to the stack's word
    EXPECT_EQ(Debugger.CursorLine(), Debugger.Listing.CurrentLine);
}

TEST_F(Screen, MouseHintsByArea) {
    Enter("  NOP\n");
    // Points right of x 500 fall in the register, flag and stack areas. Points on the left fall in
    // the code and memory areas. At y 290 the point hits no area and the hint is empty.
    EXPECT_EQ(Debugger.MouseHint(500, 100), texts::HintRegisters);
    EXPECT_EQ(Debugger.MouseHint(600, 100), texts::HintFlags);
    EXPECT_EQ(Debugger.MouseHint(500, 300), texts::HintStack);
    EXPECT_EQ(Debugger.MouseHint(100, 100), texts::HintCode);
    EXPECT_EQ(Debugger.MouseHint(100, 300), texts::HintMemory);
    EXPECT_EQ(Debugger.MouseHint(100, 290), "");
    Debugger.Run();
    // While a run is active, MouseHint returns no hint.
    EXPECT_FALSE(Debugger.MouseHint(100, 100)); // busy: left alone
}

} // namespace
} // namespace vantrix::testing
