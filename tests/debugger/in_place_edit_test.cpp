/*
 * Tests editing the machine from the debugger's panes: ParseEditBytes' reading of hex digit pairs
 * and quoted text, Latin1Codes, and edits of registers, flags, stack words, memory cells and code
 * lines. Each edit is checked against memory and against the listing, which must redecode every
 * byte written. When a code edit changes an instruction's length, the memory after it shifts down
 * or up through FFFFh; a byte shifted past FFFFh is lost, and a shift down leaves 00 at FFFFh.
 * Refusals come back either as a message box or as a reopened input box holding the typed text.
 */
#include "debugger_fixture.h"

#include "core/debugger/in_place_edit.h"

#include <algorithm>

namespace vantrix::testing {
namespace {

using Edits = DebuggerFixture;

// Only the key is set; every other field of the event keeps its default.
TKeyEvent Key(TKey key) {
    TKeyEvent e;
    e.Key = key;
    return e;
}

// The 64 KiB without the scratch bytes of the single-instruction assembly.
bool SameMemory(const TMachineState& a, const TMachineState& b) {
    // b's memory must hold at least 64 KiB, as the range is taken from a alone.
    return std::equal(a.Memory.begin(), a.Memory.begin() + 0x10000, b.Memory.begin());
}

// An odd number of digits gets a leading zero ("123" becomes 01 23), a lone quote reads as empty
// quoted text, and an empty answer asks again without a message.
TEST(ParseEditBytes, ReadsDigitPairsAndQuotedTexts) {
    TEditBytes r = ParseEditBytes("123");
    EXPECT_EQ(r.Kind, TEditBytes::ebBytes);
    EXPECT_EQ(r.Bytes, (std::vector<uint8_t>{0x01, 0x23}));
    EXPECT_EQ(r.HexText, "0123");
    EXPECT_EQ(ParseEditBytes("3e05").Bytes, (std::vector<uint8_t>{0x3E, 0x05}));

    r = ParseEditBytes("\"MVI A,5\"");
    EXPECT_EQ(r.Kind, TEditBytes::ebQuoted);
    EXPECT_EQ(r.Quoted, "MVI A,5");
    EXPECT_EQ(ParseEditBytes("\"").Quoted, "");
    EXPECT_EQ(ParseEditBytes("\"\"").Kind, TEditBytes::ebQuoted);

    EXPECT_EQ(ParseEditBytes("").Kind, TEditBytes::ebAskAgain);
    EXPECT_FALSE(ParseEditBytes("").Message);
    for (const char* oneQuote : {"\"AB", "AB\""}) {
        r = ParseEditBytes(oneQuote);
        EXPECT_EQ(r.Kind, TEditBytes::ebAskAgain);
        ASSERT_TRUE(r.Message);
        EXPECT_EQ(r.Message->Text, "It seems that a quote is missing?");
    }
    // Spaces, non-hex digits and an H suffix are each refused with the same message and an error
    // sound.
    for (const char* bad : {"3E 05", "0G", "12H"}) {
        r = ParseEditBytes(bad);
        ASSERT_TRUE(r.Message) << bad;
        EXPECT_EQ(r.Message->Text, "All the bytes must be hexadecimal.!\r\n(without any space)");
        EXPECT_TRUE(r.Message->ErrorSound);
    }
}

// A UTF-8 character below 100h becomes its own code; one above it becomes '?', and a byte that
// isn't valid UTF-8 is taken as its own code.
TEST(Latin1Codes, CharactersStandForTheirLatin1Code) {
    EXPECT_EQ(Latin1Codes("A\u00E9"), (std::vector<uint8_t>{0x41, 0xE9}));
    EXPECT_EQ(Latin1Codes("\u20AC"), (std::vector<uint8_t>{'?'}));
    EXPECT_EQ(Latin1Codes("\xE9x"), (std::vector<uint8_t>{0xE9, 'x'})); // not UTF-8
}

// Enter on the register pane opens row 0, register A; with the option off, 41H is hexadecimal, 66
// is decimal, and "3E" is refused with a beep and no reopened box.
TEST_F(Edits, RegisterBoxOffersAValueThatReadsBackUnchanged) {
    Enter("  MVI A,3EH\n  HLT\n");
    Debugger.TraceInto();
    Debugger.SwitchPane(pnRegisters);
    const TReply ask = Debugger.KeyDown(Key(TKey::kyEnter));
    ASSERT_TRUE(ask.Input);
    EXPECT_EQ(ask.Input->Caption, "register value change ...");
    EXPECT_EQ(ask.Input->Prompt, "enter new reg \"A\" value");
    EXPECT_EQ(ask.Input->Text, "3EH");
    Debugger.Answer(*ask.Input, ask.Input->Text);
    EXPECT_EQ(Machine.Registers.A, 0x3E);
    Debugger.Answer(*ask.Input, "41H");
    EXPECT_EQ(Machine.Registers.A, 0x41);
    Debugger.Answer(*ask.Input, "66"); // decimal
    EXPECT_EQ(Machine.Registers.A, 66);
    const TReply refused = Debugger.Answer(*ask.Input, "3E");
    EXPECT_TRUE(refused.WarningBeep);
    EXPECT_FALSE(refused.Input);
    EXPECT_EQ(Machine.Registers.A, 66);
    // The 01h mark left by the traced MVI survives every edit.
    EXPECT_EQ(Machine.ChangedRegisters, 0x01); // edits leave the change marks alone
    EXPECT_TRUE(Debugger.Journal.Count() == 1);

    Debugger.View.RegisterRow = 8;
    const TReply sp = Debugger.EditRequest();
    EXPECT_EQ(sp.Input->Prompt, "enter new reg \"SP\" value");
    EXPECT_EQ(sp.Input->Text, "3000H");
    Debugger.Answer(*sp.Input, "2FF0H");
    EXPECT_EQ(Machine.Registers.SP, 0x2FF0);

    // Row 9 lies past SP, so both editing and stepping it only beep.
    Debugger.View.RegisterRow = 9;
    EXPECT_TRUE(Debugger.EditRequest().WarningBeep);
    EXPECT_TRUE(Debugger.StepRegister(+1).WarningBeep);
}

// Row 7 edits the byte at HL, and the traced LXI left HL at 2000h, so the edit hits the LXI's own
// opcode 21h; 22h turns the line into SHLD with the same operand bytes 00 20h.
TEST_F(Edits, ByteAtHLChangesTheListingAtOnce) {
    Enter("  LXI HL,2000H\n  HLT\n");
    Debugger.TraceInto();
    Debugger.SwitchPane(pnRegisters);
    Debugger.View.RegisterRow = 7;
    const TReply ask = Debugger.EditRequest();
    EXPECT_EQ(ask.Input->Caption, "memory value change ...");
    EXPECT_EQ(ask.Input->Prompt, "enter new \"[HL]\" value");
    EXPECT_EQ(ask.Input->Text, "21H");
    Debugger.KeyDown(Key(TKey::kyNumPlus)); // 21h -> 22h: SHLD
    EXPECT_EQ(Machine.Memory[0x2000], 0x22);
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x2000)).Mnemonic, "SHLD 2000");
    Debugger.Answer(*ask.Input, "0");
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x2000)).Mnemonic, "NOP");
    // PC stays at 2003h after the traced LXI, and the current line follows it even though 2000h
    // now decodes as NOP.
    EXPECT_EQ(CurrentAddress(), 0x2003);
}

// Stepping wraps: B 00h minus one gives FFh, and SP 0000h minus one gives FFFFh, which plus one
// gives 0000h again.
TEST_F(Edits, StepRegisterWrapsBytesAndSP) {
    Enter("  LXI SP,0000H\n  HLT\n");
    Debugger.TraceInto();
    Debugger.SwitchPane(pnRegisters);
    Debugger.View.RegisterRow = 1;
    Debugger.KeyDown(Key(TKey::kyNumMinus));
    EXPECT_EQ(Machine.Registers.B, 0xFF);
    Debugger.View.RegisterRow = 8;
    Debugger.KeyDown(Key(TKey::kyNumMinus));
    EXPECT_EQ(Machine.Registers.SP, 0xFFFF);
    Debugger.KeyDown(Key(TKey::kyNumPlus));
    EXPECT_EQ(Machine.Registers.SP, 0x0000);
}

// Flag row 1 is Z (F becomes 40h), and the up arrow shows that the JZ back to loop would now be
// taken; edits leave the flag change marks at 0.
TEST_F(Edits, ToggleFlagUpdatesTheJumpArrow) {
    Enter("loop: NOP\n  JZ loop\n");
    Debugger.TraceInto(); // PC on JZ backwards, Z = 0
    EXPECT_FALSE(Debugger.View.ArrowUp);
    Debugger.SwitchPane(pnFlags);
    Debugger.View.FlagRow = 1;
    Debugger.KeyDown(Key(TKey::kyEnter));
    EXPECT_EQ(Machine.Registers.F, 0x40);
    EXPECT_TRUE(Debugger.View.ArrowUp);
    Debugger.ToggleFlagAtCursor();
    EXPECT_FALSE(Debugger.View.ArrowUp);
    EXPECT_EQ(Machine.ChangedFlags, 0);
}

// With SP at 5, row 0 is SP-10, which wraps to FFFBh; the word is read and written low byte first.
TEST_F(Edits, StackWordWrapsAndRefusesBadNumbers) {
    Enter("  LXI SP,0005H\n  HLT\n");
    Debugger.TraceInto();
    Debugger.SwitchPane(pnStack);
    Debugger.View.StackRow = 0;
    Machine.Memory[0xFFFB] = 0x34;
    Machine.Memory[0xFFFC] = 0x12;
    const TReply ask = Debugger.EditRequest();
    EXPECT_EQ(ask.Input->Caption, "memory value change ...");
    EXPECT_EQ(ask.Input->Prompt, "enter new [SP-000A] value");
    EXPECT_EQ(ask.Input->Text, "1234H");
    Debugger.Answer(*ask.Input, "0ABCDH");
    EXPECT_EQ(Machine.Memory[0xFFFB], 0xCD);
    EXPECT_EQ(Machine.Memory[0xFFFC], 0xAB);

    // With the option off, a bad number gets a message box with a sound and no reopened input.
    const TReply refused = Debugger.Answer(*ask.Input, "x");
    ASSERT_TRUE(refused.Message);
    EXPECT_EQ(refused.Message->Text, "You have to enter a valid number.!");
    EXPECT_TRUE(refused.Message->ErrorSound);
    EXPECT_FALSE(refused.Input);

    // The word at FFFFh/0000h: both ends of the listing follow.
    Debugger.View.StackRow = 2; // SP - 6 = FFFFh
    Debugger.ChangeStackWord("3E06H");
    EXPECT_EQ(Machine.Memory[0xFFFF], 0x06);
    EXPECT_EQ(Machine.Memory[0x0000], 0x3E);
    EXPECT_STREQ(Debugger.Listing.Line(0).Mnemonic, "MVI A,00");
}

TEST_F(Edits, MemoryBytesFromTheSelectedCell) {
    Enter("  NOP\n");
    Debugger.SwitchPane(pnMemory);
    Debugger.SelectGridCell(0, 13); // the character cell of 2003h
    const TReply ask = Debugger.KeyDown(Key(TKey::kyEnter));
    ASSERT_TRUE(ask.Input);
    EXPECT_EQ(ask.Input->Caption, "data change ...");
    EXPECT_EQ(ask.Input->Prompt, "enter new HEX data byte or a data string");
    EXPECT_EQ(ask.Input->Text, "");
    Debugger.Answer(*ask.Input, "\"AB\"");
    EXPECT_EQ(Machine.Memory[0x2003], 0x41);
    EXPECT_EQ(Machine.Memory[0x2004], 0x42);

    // Grid rows hold eight bytes and hex column 1 is a row's first byte, so row 1, column 1 is
    // 2000h + 8.
    Debugger.SelectGridCell(1, 1); // 2008h
    Debugger.ChangeMemoryBytes("123");
    EXPECT_EQ(Machine.Memory[0x2008], 0x01);
    EXPECT_EQ(Machine.Memory[0x2009], 0x23);
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x2008)).Mnemonic, "LXI BC,0023");

    // A refusal here gives both a message and a reopened box holding the typed text.
    TReply again = Debugger.ChangeMemoryBytes("1 2");
    EXPECT_TRUE(again.Message);
    ASSERT_TRUE(again.Input);
    EXPECT_EQ(again.Input->Text, "1 2");

    Debugger.View.DataTop = 0xFFD8;
    // FFD8h + 4 rows of 8 + column 8 minus 1 gives FFFFh; with only one byte left, the write is
    // refused and neither byte changes.
    Debugger.SelectGridCell(4, 8); // FFFFh: two bytes would pass the end
    Debugger.ChangeMemoryBytes("1122");
    EXPECT_EQ(Machine.Memory[0xFFFF], 0x00);
    EXPECT_EQ(Machine.Memory[0x0000], 0xC9);
}

TEST_F(Edits, EveryWrittenByteReachesTheListing) {
    // The first written byte decodes as before (NOP), which alone would stop the listing's
    // update before the bytes after it.
    Enter("  NOP\n");
    Debugger.SwitchPane(pnMemory);
    Debugger.SelectGridCell(0, 1); // 2000h
    Debugger.ChangeMemoryBytes("0001");
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x2000)).Mnemonic, "NOP");
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x2001)).Mnemonic, "LXI BC,0000");

    // A stack word whose low byte keeps its value and whose high byte starts a line.
    Machine.Registers.SP = 0x2205; // row 0 shows the word at 21FBh/21FCh
    Debugger.SwitchPane(pnStack);
    Debugger.View.StackRow = 0;
    // Only the high byte differs, yet the line at 21FCh must be redecoded.
    Debugger.ChangeStackWord("3E00H");
    EXPECT_EQ(Machine.Memory[0x21FC], 0x3E);
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x21FC)).Mnemonic, "MVI A,00");
}

// NOP is one byte shorter than MVI, so INR B moves from 2002h to 2001h, the 77h at FFFFh moves to
// FFFEh, and FFFFh is left at 00.
TEST_F(Edits, ShorterInstructionMovesMemoryDown) {
    Enter("  MVI A,05H\n  INR B\n  HLT\n");
    Machine.Memory[0xFFFF] = 0x77;
    Debugger.HotRescueMenuClick(false);
    Debugger.HotRescue();
    CursorTo(0x2000);
    const TReply ask = Debugger.EditRequest();
    EXPECT_EQ(ask.Input->Caption, "code data change ...");
    EXPECT_EQ(ask.Input->Prompt, "enter new HEX data byte(s) or an instruction");
    EXPECT_EQ(ask.Input->Text, "\"MVI A,05H\"");
    Debugger.Answer(*ask.Input, "\"NOP\"");
    EXPECT_EQ(Machine.Memory[0x2000], 0x00);
    EXPECT_EQ(Machine.Memory[0x2001], 0x04);
    EXPECT_EQ(Machine.Memory[0xFFFE], 0x77);
    EXPECT_EQ(Machine.Memory[0xFFFF], 0x00);
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x2001)).Mnemonic, "INR B");
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x2002)).Mnemonic, "HLT");
}

// Two bytes replace the one-byte NOP, so everything from 2001h moves up by one: INR B lands on
// 2002h, and the 11h at FFFEh moves to FFFFh.
TEST_F(Edits, LongerBytesMoveMemoryUp) {
    Enter("  NOP\n  INR B\n  HLT\n");
    Machine.Memory[0xFFFE] = 0x11;
    Machine.Memory[0xFFFF] = 0x22;
    CursorTo(0x2000);
    Debugger.ChangeCodeLine("3E05");
    EXPECT_EQ(Machine.Memory[0x2000], 0x3E);
    EXPECT_EQ(Machine.Memory[0x2001], 0x05);
    EXPECT_EQ(Machine.Memory[0x2002], 0x04);
    EXPECT_EQ(Machine.Memory[0xFFFF], 0x11); // 22h was pushed out
    EXPECT_STREQ(Debugger.Listing.Line(LineAt(0x2002)).Mnemonic, "INR B");
    EXPECT_EQ(Debugger.Listing.Line(LineAt(0x2002)).Address, 0x2002);
}

// The assembler's reason follows the fixed text, and the box reopens with the quoted text
// unchanged.
TEST_F(Edits, RefusedInstructionAsksAgainWithTheAssemblersReason) {
    Enter("  NOP\n");
    CursorTo(0x2000);
    const TReply r = Debugger.ChangeCodeLine("\"MOV A,Q\"");
    ASSERT_TRUE(r.Message);
    EXPECT_EQ(r.Message->Text,
              "Error in instruction.!\r\n\r\n\u00BB Register expected as second parameter");
    EXPECT_EQ(r.Message->Kind, TMessageKind::mkError);
    EXPECT_TRUE(r.Message->ErrorSound);
    ASSERT_TRUE(r.Input);
    EXPECT_EQ(r.Input->Text, "\"MOV A,Q\"");
    EXPECT_EQ(Machine.Memory[0x2000], 0x00);
}

// Empty quotes, a comment alone and a label alone assemble no bytes, so nothing is written and
// nothing is asked.
TEST_F(Edits, TextWithoutAnInstructionChangesNothing) {
    Enter("  MVI A,05H\n  HLT\n");
    CursorTo(0x2000);
    const TMachineState before = Machine;
    for (const char* empty : {"\"\"", "\"; just a comment\"", "\"here:\""}) {
        const TReply r = Debugger.ChangeCodeLine(empty);
        EXPECT_FALSE(r.Message) << empty;
        EXPECT_FALSE(r.Input);
        EXPECT_TRUE(SameMemory(before, Machine)) << empty;
    }
}

// Every kind of line: accepting the offered text gives back the same bytes.
TEST_F(Edits, AcceptingTheOfferedCodeChangesNothing) {
    // The lines take 2, 3, 3, 2, 1, 1, 1, 1 and 1 bytes, which puts RST 5 at 200Ah and the Db at
    // 200Dh; the loop steps by each line's length up to 2012h.
    Enter(R"(
        MVI A,0FFH
        LXI HL,2050H
        JMP 0ABCDH
        IN 22H
        RST 5
        PUSH PSW
        MOV M,A
        Db 08H
        HLT
)");
    const TMachineState before = Machine;
    for (uint16_t address = 0x2000; address < 0x2012;) {
        CursorTo(address);
        const TListingLine line = Debugger.Listing.Line(Debugger.CursorLine());
        const TReply ask = Debugger.EditRequest();
        ASSERT_TRUE(ask.Input);
        const TReply done = Debugger.Answer(*ask.Input, ask.Input->Text);
        EXPECT_FALSE(done.Message) << ask.Input->Text;
        EXPECT_TRUE(SameMemory(before, Machine)) << ask.Input->Text;
        address = uint16_t(address + line.Length);
    }
    CursorTo(0x200A);
    EXPECT_EQ(Debugger.EditRequest().Input->Text, "\"RST 5\"");
    CursorTo(0x200D);
    // A Db line is offered as bare hex digits; instruction lines are offered as quoted text.
    EXPECT_EQ(Debugger.EditRequest().Input->Text, "08");
}

} // namespace
} // namespace vantrix::testing
