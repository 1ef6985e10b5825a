/*
 * Exercises the debugger's keyboard and mouse commands on a small assembled program, using the
 * DebuggerFixture helpers Enter, CursorTo, PC and Machine. Each command returns a TReply that may
 * carry a message, an input request, a status text or a Consumed flag. The tests check these
 * replies together with the view state: the active pane, the cursor row, the listing's top line,
 * the memory grid position and the row selection in each side pane. Dialogs take two steps: a
 * Shift+letter key returns an Input request, and Answer or the direct GotoAddress or SearchFor
 * call completes it.
 */
#include "debugger_fixture.h"

namespace vantrix::testing {
namespace {

using Commands = DebuggerFixture;

TKeyEvent Key(TKey key, bool shift = false, bool ctrl = false) {
    // Only the given modifiers are set; the other fields keep TKeyEvent's defaults.
    TKeyEvent e;
    e.Key = key;
    e.Shift = shift;
    e.Ctrl = ctrl;
    return e;
}

TKeyEvent ShiftLetter(char letter) {
    // Shift+letter events are the command keys used below: A goto, F follow, C caller, N new
    // origin, O origin, S search and L search again.
    TKeyEvent e = Key(TKey::kyLetter, true);
    e.Letter = letter;
    return e;
}

// NOP, then LXI HL at 2001h (three bytes), CALL 2050h at 2004h, JMP 0000h, HLT; data at 2050h.
const char* const Program = R"(
        NOP
        LXI HL,1234H
        CALL 2050H
        JMP 0000H
        HLT
        Org 2050H
        MOV A,B
        RET
        Org 2100H
        Db 41H,41H,41H,42H,03H,0E0H
)";

TEST_F(Commands, GotoAddressPutsTheContainingLineInRowOne) {
    Enter(Program);
    const TReply ask = Debugger.KeyDown(ShiftLetter('A'));
    ASSERT_TRUE(ask.Input);
    EXPECT_EQ(ask.Input->Caption, "Goto Address ...");
    EXPECT_EQ(ask.Input->Prompt, "Enter Address :");
    EXPECT_EQ(ask.Input->Text, "");
    // 2003H lies inside the three-byte LXI at 2001h, so the cursor lands on that instruction's
    // line, shown in view row 1.
    const TReply done = Debugger.Answer(*ask.Input, "2003H");
    EXPECT_FALSE(done.Message);
    EXPECT_EQ(Debugger.Listing.Line(Debugger.CursorLine()).Address, 0x2001);
    EXPECT_EQ(Debugger.View.CursorRow, 1u);
    // Address 0 has no earlier line, so both the top line and the row are 0. At 65535 the top
    // stops at LastLine - 15 with the cursor on the last line, so the view holds 16 rows.
    Debugger.GotoAddress("0");
    EXPECT_EQ(Debugger.Listing.TopLine, 0u);
    EXPECT_EQ(Debugger.View.CursorRow, 0u);
    Debugger.GotoAddress("65535");
    EXPECT_EQ(Debugger.Listing.TopLine, Debugger.Listing.LastLine() - 15);
    EXPECT_EQ(Debugger.CursorLine(), Debugger.Listing.LastLine());
}

TEST_F(Commands, GotoAddressErrorsAskAgainWithTheTypedText) {
    Enter(Program);
    const struct {
        const char* Typed;
        const char* Reason;
    } cases[] = {
        {"", "\u00BB You did NOT enter any thing ..."},
        {"65536", "\u00BB Address must be within word range ..."},
        {"12G", "\u00BB Invalid address value ..."},
    };
    // Each bad answer returns an error with its sound and re-offers the same dialog, prefilled
    // with what was typed. 65536 is one past the word range, and 12G holds a non-hex digit.
    for (const auto& c : cases) {
        const TReply reply = Debugger.GotoAddress(c.Typed);
        ASSERT_TRUE(reply.Message) << c.Typed;
        EXPECT_EQ(reply.Message->Text, std::string("Error in entrance :\r\n\n") + c.Reason);
        EXPECT_EQ(reply.Message->Kind, TMessageKind::mkError);
        EXPECT_TRUE(reply.Message->ErrorSound);
        ASSERT_TRUE(reply.Input);
        EXPECT_EQ(reply.Input->Text, c.Typed);
        EXPECT_EQ(reply.Input->Kind, TInputKind::ikGotoAddress);
    }
}

TEST_F(Commands, MemoryPaneGotoAndPaging) {
    Enter(Program);
    Debugger.SwitchPane(pnMemory);
    // The grid holds 40 bytes in 5 rows of 8, so its top never passes FFD8h (10000h - 40). FFF0h
    // is 24 bytes past FFD8h, which is row 3, byte 0, and hex byte columns start at 1.
    Debugger.GotoAddress("0FFF0H");
    EXPECT_EQ(Debugger.View.DataTop, 0xFFD8);
    EXPECT_EQ(Debugger.View.GridRow, 3);
    EXPECT_EQ(Debugger.View.GridColumn, 1);
    Debugger.GotoAddress("1234H");
    EXPECT_EQ(Debugger.View.DataTop, 0x1234);
    EXPECT_EQ(Debugger.View.GridRow, 0);

    // Every move clamps to the range 0000h to FFD8h. Ctrl+PageDown and Ctrl+PageUp move 1E0h (480)
    // bytes: 0100h becomes 02E0h and 1000h becomes 0E20h.
    struct {
        uint16_t From;
        TKeyEvent Press;
        uint16_t To;
    } pages[] = {
        {0xFFC0, Key(TKey::kyPageDown), 0xFFD8},
        {0xFE00, Key(TKey::kyPageDown, false, true), 0xFFD8},
        {0x0100, Key(TKey::kyPageDown, false, true), 0x02E0},
        {0x0010, Key(TKey::kyPageUp), 0x0000},
        {0x1000, Key(TKey::kyPageUp, false, true), 0x0E20},
        {0x1000, Key(TKey::kyHome), 0x0000},
        {0x1000, Key(TKey::kyEnd), 0xFFD8},
    };
    for (const auto& p : pages) {
        Debugger.View.DataTop = p.From;
        const TReply reply = Debugger.KeyDown(p.Press);
        EXPECT_EQ(Debugger.View.DataTop, p.To) << std::hex << p.From;
        EXPECT_TRUE(reply.Consumed);
    }
}

TEST_F(Commands, MemoryGridArrowsScrollAtTheEdgesAndSkipTheEmptyColumn) {
    Enter(Program);
    Debugger.SwitchPane(pnMemory);
    // Up on row 0 scrolls back one 8-byte row, so 0010h becomes 0008h.
    Debugger.View.DataTop = 0x0010;
    Debugger.KeyDown(Key(TKey::kyUp)); // row 0: the grid scrolls
    EXPECT_EQ(Debugger.View.DataTop, 0x0008);
    for (int i = 0; i < 4; ++i)
        Debugger.KeyDown(Key(TKey::kyDown));
    EXPECT_EQ(Debugger.View.GridRow, 4);
    // Row 4 is the grid's last row, so a fifth Down scrolls instead, from 0008h back to 0010h.
    Debugger.KeyDown(Key(TKey::kyDown));
    EXPECT_EQ(Debugger.View.DataTop, 0x0010);
    // Column 9 separates hex columns 1–8 from character columns 10–17. Right and Left skip it, and
    // Tab jumps between byte 7's hex cell at 8 and its character cell at 17.
    Debugger.View.GridColumn = 8;
    Debugger.KeyDown(Key(TKey::kyRight));
    EXPECT_EQ(Debugger.View.GridColumn, 10);
    Debugger.KeyDown(Key(TKey::kyLeft));
    EXPECT_EQ(Debugger.View.GridColumn, 8);
    Debugger.KeyDown(Key(TKey::kyTab));
    EXPECT_EQ(Debugger.View.GridColumn, 17);
    Debugger.KeyDown(Key(TKey::kyTab));
    EXPECT_EQ(Debugger.View.GridColumn, 8);
    Debugger.SelectGridCell(2, 9); // the empty column cannot be selected
    EXPECT_EQ(Debugger.View.GridColumn, 8);
}

TEST_F(Commands, CodePaneKeysMoveCursorAndView) {
    Enter(Program);
    TListing& listing = Debugger.Listing;
    const uint32_t last = listing.LastLine();
    Debugger.KeyDown(Key(TKey::kyHome));
    EXPECT_EQ(listing.TopLine, 0u);
    Debugger.View.CursorRow = 0;
    Debugger.KeyDown(Key(TKey::kyUp)); // row 0, TopLine 0: nothing
    EXPECT_EQ(listing.TopLine, 0u);
    EXPECT_EQ(Debugger.View.CursorRow, 0u);
    // Ctrl+PageDown moves the top line by 60 and PageUp by 15, and both keep the cursor row.
    Debugger.KeyDown(Key(TKey::kyPageDown, false, true));
    EXPECT_EQ(listing.TopLine, 60u);
    Debugger.KeyDown(Key(TKey::kyPageUp));
    EXPECT_EQ(listing.TopLine, 45u);
    EXPECT_EQ(Debugger.View.CursorRow, 0u); // the cursor row stays
    Debugger.KeyDown(Key(TKey::kyEnd));
    EXPECT_EQ(listing.TopLine, last - 15);
    Debugger.View.CursorRow = 15;
    // At the end of the listing, Down on row 15 and PageDown both leave the top line alone.
    // Ctrl+PageUp then moves back 60, from last - 15 to last - 75.
    Debugger.KeyDown(Key(TKey::kyDown)); // the last line is already shown
    EXPECT_EQ(listing.TopLine, last - 15);
    Debugger.KeyDown(Key(TKey::kyPageDown));
    EXPECT_EQ(listing.TopLine, last - 15);
    Debugger.KeyDown(Key(TKey::kyPageUp, false, true));
    EXPECT_EQ(listing.TopLine, last - 75);
}

TEST_F(Commands, OtherPanesWalkTheirRowsRoundTheEnds) {
    Enter(Program);
    Debugger.SwitchPane(pnRegisters);
    // Register rows wrap, so there are ten: Up from 0 gives 9, and Down from 9 gives 0.
    Debugger.KeyDown(Key(TKey::kyUp));
    EXPECT_EQ(Debugger.View.RegisterRow, 9);
    Debugger.KeyDown(Key(TKey::kyDown));
    EXPECT_EQ(Debugger.View.RegisterRow, 0);
    Debugger.SwitchPane(pnFlags);
    // Down visits flag rows 1, 3, 5 and 7, then wraps to 0; Up from 0 wraps to 7. Rows 2, 4 and 6
    // are never visited.
    const uint8_t down[] = {1, 3, 5, 7, 0};
    for (uint8_t row : down) {
        Debugger.KeyDown(Key(TKey::kyDown));
        EXPECT_EQ(Debugger.View.FlagRow, row);
    }
    Debugger.KeyDown(Key(TKey::kyUp));
    EXPECT_EQ(Debugger.View.FlagRow, 7);
    Debugger.SwitchPane(pnStack);
    Debugger.View.StackRow = 10;
    // Row 10 is the stack pane's last row; Down from it wraps to 0.
    Debugger.KeyDown(Key(TKey::kyDown));
    EXPECT_EQ(Debugger.View.StackRow, 0);
}

TEST_F(Commands, PaneSwitchingKeysAndRunHereEnabling) {
    Enter(Program);
    Debugger.SwitchPane(pnStack);
    // Ctrl+Right goes from stack to memory to code, and Ctrl+Left goes back. F6 moves forward and
    // Shift+F6 backward in the same order. The grid is enabled only while the memory pane is
    // active, and Run Here is enabled in the code pane but not in memory.
    Debugger.KeyDown(Key(TKey::kyRight, false, true));
    EXPECT_EQ(Debugger.View.ActivePane, pnMemory);
    EXPECT_TRUE(Debugger.MemoryGrid().Enabled);
    Debugger.KeyDown(Key(TKey::kyRight, false, true));
    EXPECT_EQ(Debugger.View.ActivePane, pnCode);
    EXPECT_FALSE(Debugger.MemoryGrid().Enabled);
    EXPECT_TRUE(Debugger.RunHereEnabled());
    Debugger.KeyDown(Key(TKey::kyF6, true));
    EXPECT_EQ(Debugger.View.ActivePane, pnMemory);
    EXPECT_FALSE(Debugger.RunHereEnabled());
    Debugger.KeyDown(Key(TKey::kyF6));
    EXPECT_EQ(Debugger.View.ActivePane, pnCode);
    Debugger.KeyDown(Key(TKey::kyLeft, false, true));
    EXPECT_EQ(Debugger.View.ActivePane, pnMemory);
    Debugger.KeyDown(Key(TKey::kyLeft)); // without Ctrl: the grid's own move
    EXPECT_EQ(Debugger.View.ActivePane, pnMemory);
}

TEST_F(Commands, KeyHintsAndTheDisabledKeys) {
    Enter(Program);
    // Pressing Shift or Ctrl alone shows a hint for the current pane. Releasing the key or
    // pressing another key sets the status to an empty string. The flags pane gives no StatusText
    // at all.
    EXPECT_EQ(Debugger.KeyDown(Key(TKey::kyShift, true)).StatusText, texts::HintShiftCode);
    EXPECT_EQ(Debugger.KeyDown(Key(TKey::kyControl, false, true)).StatusText, texts::HintCtrlCode);
    EXPECT_EQ(Debugger.KeyUp(Key(TKey::kyShift)).StatusText, "");
    EXPECT_EQ(Debugger.KeyDown(Key(TKey::kyDown)).StatusText, "");
    Debugger.SwitchPane(pnMemory);
    EXPECT_EQ(Debugger.KeyDown(Key(TKey::kyShift, true)).StatusText, texts::HintShiftMemory);
    EXPECT_EQ(Debugger.KeyDown(Key(TKey::kyControl, false, true)).StatusText,
              texts::HintCtrlMemory);
    Debugger.SwitchPane(pnFlags);
    EXPECT_FALSE(Debugger.KeyDown(Key(TKey::kyShift, true)).StatusText);

    // Insert and Delete both answer with an information message, without the error sound.
    const TReply insert = Debugger.KeyDown(Key(TKey::kyInsert));
    ASSERT_TRUE(insert.Message);
    EXPECT_EQ(insert.Message->Text, "This function is temporary disabled until next version!");
    EXPECT_EQ(insert.Message->Kind, TMessageKind::mkInformation);
    EXPECT_FALSE(insert.Message->ErrorSound);
    EXPECT_TRUE(Debugger.KeyDown(Key(TKey::kyDelete)).Message);
}

TEST_F(Commands, KeysAndClicksAreIgnoredWhileARunHoldsTheScreen) {
    Enter("loop: JMP loop\n");
    // While the endless loop runs, F6, a click and Shift are all dropped. Once RequestBreak and
    // one RunSlice end the run, F6 works again and moves from code to registers.
    Debugger.Run();
    Debugger.KeyDown(Key(TKey::kyF6));
    Debugger.MouseRelease(500, 100);
    EXPECT_EQ(Debugger.View.ActivePane, pnCode);
    EXPECT_FALSE(Debugger.KeyDown(Key(TKey::kyShift, true)).StatusText);
    Debugger.RequestBreak();
    Debugger.RunSlice(1);
    Debugger.KeyDown(Key(TKey::kyF6));
    EXPECT_EQ(Debugger.View.ActivePane, pnRegisters);
}

TEST_F(Commands, FollowAndCaller) {
    Enter(Program);
    CursorTo(0x2004); // CALL 2050h
    // FollowMark is set while the cursor line has a target to follow.
    Debugger.UpdateFollowMark();
    ASSERT_TRUE(Debugger.View.FollowMark);
    const uint32_t top = Debugger.Listing.TopLine;
    // Shift+F jumps to the target 2050h on row 5 and pushes the old position onto FollowHistory.
    // MOV A,B has no target, so the mark clears.
    Debugger.KeyDown(ShiftLetter('F'));
    EXPECT_EQ(Debugger.Listing.Line(Debugger.CursorLine()).Address, 0x2050);
    EXPECT_EQ(Debugger.View.CursorRow, 5u);
    EXPECT_FALSE(Debugger.View.FollowMark); // MOV A,B
    ASSERT_EQ(Debugger.View.FollowHistory.size(), 1u);

    // Shift+C pops the history, restoring the top line, row 0 and the mark. When the history is
    // empty it changes nothing.
    Debugger.KeyDown(ShiftLetter('C'));
    EXPECT_EQ(Debugger.Listing.TopLine, top);
    EXPECT_EQ(Debugger.View.CursorRow, 0u);
    EXPECT_TRUE(Debugger.View.FollowMark);
    Debugger.KeyDown(ShiftLetter('C')); // empty history: nothing
    EXPECT_EQ(Debugger.Listing.TopLine, top);

    CursorTo(0x2007); // JMP 0000h
    Debugger.UpdateFollowMark();
    Debugger.KeyDown(ShiftLetter('F'));
    EXPECT_EQ(Debugger.Listing.TopLine, 0u);
    EXPECT_EQ(Debugger.View.CursorRow, 0u);

    // A target inside an instruction shows the line that holds it.
    CursorTo(0x2001);
    // With PC on LXI, three bytes written at 2300h form a jump whose target, 2002h, is stored low
    // byte first. That target falls inside LXI, so Follow shows the LXI line at 2001h.
    Debugger.NewOrigin(); // PC onto LXI; then a jump into its middle
    Machine.Memory[0x2300] = 0xC3;
    Machine.Memory[0x2301] = 0x02;
    Machine.Memory[0x2302] = 0x20;
    Debugger.HotRescue();
    CursorTo(0x2300);
    Debugger.UpdateFollowMark();
    Debugger.Follow();
    EXPECT_EQ(Debugger.Listing.Line(Debugger.CursorLine()).Address, 0x2001);
}

TEST_F(Commands, NewOriginAndGotoOrigin) {
    Enter(Program);
    CursorTo(0x2007);
    // Shift+N moves PC to the cursor line and makes it the current line without adding a journal
    // entry. ArrowUp is set because the JMP at 2007h targets a lower address.
    Debugger.KeyDown(ShiftLetter('N'));
    EXPECT_EQ(PC(), 0x2007);
    EXPECT_EQ(Debugger.Listing.CurrentLine, Debugger.CursorLine());
    EXPECT_TRUE(Debugger.View.ArrowUp); // JMP 0000h from 2007h
    EXPECT_TRUE(Debugger.Journal.Empty());
    Debugger.KeyDown(Key(TKey::kyHome));
    // Shift+O brings the current line back into view on row 1. In the memory pane it scrolls the
    // grid top to PC instead.
    Debugger.KeyDown(ShiftLetter('O'));
    EXPECT_EQ(Debugger.CursorLine(), Debugger.Listing.CurrentLine);
    EXPECT_EQ(Debugger.View.CursorRow, 1u);
    Debugger.SwitchPane(pnMemory);
    Debugger.KeyDown(ShiftLetter('O'));
    EXPECT_EQ(Debugger.View.DataTop, 0x2007);
}

TEST_F(Commands, SearchReadsQuotedAndHexadecimalPatterns) {
    Enter(Program);
    const TReply ask = Debugger.KeyDown(ShiftLetter('S'));
    ASSERT_TRUE(ask.Input);
    EXPECT_EQ(ask.Input->Caption, "Search ...");
    EXPECT_EQ(ask.Input->Prompt, "Enter HEX search byte(s) or a string :");

    // A quoted pattern searches for the bytes of its characters: "AB" is 41h 42h, found at 2102h
    // in the Db data. The code pane shows the match on row 0.
    TReply r = Debugger.Answer(*ask.Input, "\"AB\"");
    EXPECT_FALSE(r.Message);
    EXPECT_EQ(Debugger.Listing.Line(Debugger.CursorLine()).Address, 0x2102);
    EXPECT_EQ(Debugger.View.CursorRow, 0u);
    EXPECT_EQ(Debugger.Search.LastSearchText, "\"AB\"");
    EXPECT_EQ(Debugger.Search.LastSearchBytes, (std::vector<uint8_t>{0x41, 0x42}));

    Debugger.SwitchPane(pnMemory);
    // Hex input is normalized: 3e0 gets a leading zero and upper case, giving 03E0. It matches at
    // 2104h, and the next Shift+S prefills that text.
    r = Debugger.SearchFor("3e0");
    EXPECT_FALSE(r.Message);
    EXPECT_EQ(Debugger.View.DataTop, 0x2104);
    EXPECT_EQ(Debugger.Search.LastSearchText, "03E0");
    EXPECT_EQ(Debugger.KeyDown(ShiftLetter('S')).Input->Text, "03E0");

    // The overlapping occurrence is found.
    r = Debugger.SearchFor("414142");
    EXPECT_FALSE(r.Message);
    EXPECT_EQ(Debugger.View.DataTop, 0x2101);
}

TEST_F(Commands, SearchForALongPatternThatNearlyMatchesEverywhere) {
    // 20,000 zero bytes and a 01: every zero in memory starts a near match.
    Enter(Program);
    // The pattern is 20,000 zeros followed by 01. Its only match starts 20,000 bytes before the 01
    // written at FFFFh, and every zero before that begins a partial match.
    Machine.Memory[0xFFFF] = 0x01;
    Debugger.SwitchPane(pnMemory);
    const std::string zeros(2 * 20000, '0');
    TReply r = Debugger.SearchFor(zeros + "01");
    EXPECT_FALSE(r.Message);
    EXPECT_EQ(Debugger.View.DataTop, 0xFFFF - 20000);
    r = Debugger.SearchAgain();
    ASSERT_TRUE(r.Message);
    EXPECT_EQ(r.Message->Text, "Search criteria couldn't found.");
    // A failed search leaves the grid where the last success put it.
    r = Debugger.SearchFor(zeros + "02");
    ASSERT_TRUE(r.Message);
    EXPECT_EQ(Debugger.View.DataTop, 0xFFFF - 20000); // view unchanged
}

TEST_F(Commands, SearchInputErrorsAskAgain) {
    Enter(Program);
    // Any space makes hex input invalid. The error re-offers the text as typed.
    TReply r = Debugger.SearchFor("3E 05");
    ASSERT_TRUE(r.Message);
    EXPECT_EQ(r.Message->Text, "All the bytes must be hexadecimal.!\r\n(without any space)");
    EXPECT_EQ(r.Message->Kind, TMessageKind::mkError);
    ASSERT_TRUE(r.Input);
    EXPECT_EQ(r.Input->Text, "3E 05");

    // An unbalanced quote asks for confirmation, without the error sound, and still offers the
    // input again.
    r = Debugger.SearchFor("\"AB");
    ASSERT_TRUE(r.Message);
    EXPECT_EQ(r.Message->Text, "It seems that a quote is missing?");
    EXPECT_EQ(r.Message->Kind, TMessageKind::mkConfirmation);
    EXPECT_FALSE(r.Message->ErrorSound);
    EXPECT_TRUE(r.Input);

    // Empty input and an empty quoted string search for nothing: they show no message, re-offer
    // the input, and leave LastSearchText empty.
    for (const char* nothing : {"", "\"\""}) {
        r = Debugger.SearchFor(nothing);
        EXPECT_FALSE(r.Message);
        EXPECT_TRUE(r.Input);
    }
    EXPECT_TRUE(Debugger.Search.LastSearchText.empty());
}

TEST_F(Commands, SearchAgainContinuesAfterTheMatchUntilExhausted) {
    Enter(Program);
    Debugger.SwitchPane(pnMemory);
    Debugger.SearchFor("41");
    EXPECT_EQ(Debugger.View.DataTop, 0x2100);
    // Shift+L searches again from just past the last match. The three 41h bytes are found at
    // 2100h, 2101h and 2102h.
    Debugger.KeyDown(ShiftLetter('L'));
    EXPECT_EQ(Debugger.View.DataTop, 0x2101);
    Debugger.KeyDown(ShiftLetter('L'));
    EXPECT_EQ(Debugger.View.DataTop, 0x2102);
    // Not finding a match gives an information message with the error sound. The grid stays on the
    // last hit, and later presses keep failing.
    TReply r = Debugger.KeyDown(ShiftLetter('L')); // no fourth 41h
    ASSERT_TRUE(r.Message);
    EXPECT_EQ(r.Message->Text, "Search criteria couldn't found.");
    EXPECT_EQ(r.Message->Kind, TMessageKind::mkInformation);
    EXPECT_TRUE(r.Message->ErrorSound);
    EXPECT_EQ(Debugger.View.DataTop, 0x2102);
    EXPECT_TRUE(Debugger.KeyDown(ShiftLetter('L')).Message);

    // A failed new search keeps the previously remembered bytes.
    r = Debugger.SearchFor("5A5A5A");
    EXPECT_TRUE(r.Message);
    EXPECT_EQ(Debugger.Search.LastSearchBytes, (std::vector<uint8_t>{0x41}));
}

TEST_F(Commands, MouseReleaseSelectsPaneAndRow) {
    Enter(Program);
    // At x=500, register rows start at y=32 and are 16 pixels high, so y = 32 + 16*8 + 3 selects
    // row 8. The stack rows at the same x start at y=203.
    Debugger.MouseRelease(500, 32 + 16 * 8 + 3);
    EXPECT_EQ(Debugger.View.ActivePane, pnRegisters);
    EXPECT_EQ(Debugger.View.RegisterRow, 8);
    EXPECT_FALSE(Debugger.RunHereEnabled());

    // x=600 hits the flags pane: y=60 selects row 1, and y=110, between two flags, keeps the row.
    Debugger.MouseRelease(600, 60);
    EXPECT_EQ(Debugger.View.FlagRow, 1);
    Debugger.MouseRelease(600, 110); // between AC and P: the row stays
    EXPECT_EQ(Debugger.View.ActivePane, pnFlags);
    EXPECT_EQ(Debugger.View.FlagRow, 1);

    Debugger.MouseRelease(500, 203 + 16 * 7);
    EXPECT_EQ(Debugger.View.ActivePane, pnStack);
    EXPECT_EQ(Debugger.View.StackRow, 7);

    // x=100 selects the code pane, with rows again starting at 32 and 16 pixels high, so this
    // click selects row 4. y=330 at the same x selects the memory grid.
    Debugger.MouseRelease(100, 32 + 16 * 4);
    EXPECT_EQ(Debugger.View.ActivePane, pnCode);
    EXPECT_EQ(Debugger.View.CursorRow, 4u);
    EXPECT_TRUE(Debugger.RunHereEnabled());

    Debugger.MouseRelease(100, 330);
    EXPECT_EQ(Debugger.View.ActivePane, pnMemory);
    // Row 2, character column 12 selects byte DataTop + 2*8 + (12 - 10).
    Debugger.SelectGridCell(2, 12);
    EXPECT_EQ(Debugger.View.SelectedAddress(), Debugger.View.DataTop + 16 + 2);
}

} // namespace
} // namespace vantrix::testing
