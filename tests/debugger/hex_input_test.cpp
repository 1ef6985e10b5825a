/*
 * Tests how typed numbers are read when the hex-input option is on: ReadTypedNumber's values and
 * refusal reasons, then the Goto Address, register, stack and code-edit boxes that use it. With
 * the option off, a number is decimal unless suffixed, and a refusal has no reason. With it on,
 * the H suffix is optional, and a refused answer reopens the same input box with the reason added
 * under the prompt. The negative values tell refusals apart: -1 for empty text, -2 for a number
 * above the limit and -3 for text that isn't hexadecimal.
 */
#include "debugger_fixture.h"

#include "core/debugger/typed_number.h"

namespace vantrix::testing {
namespace {

TEST(TypedNumber, DecimalUnlessSuffixedWhenOffHexadecimalWhenOn) {
    EXPECT_EQ(ReadTypedNumber("2050", false).Value, 2050);
    EXPECT_EQ(ReadTypedNumber("25", false).Value, 25);
    // Off, "3E" without its H is not a decimal number, so it is refused with -3.
    EXPECT_EQ(ReadTypedNumber("3E", false).Value, -3);
    EXPECT_EQ(ReadTypedNumber("3E", false).Reason, "") << "off: the default reader, no reason";

    // Each case is read with the option on against its own Max; " 25 " shows that surrounding
    // spaces are accepted, "0000FF" that leading zeros don't count against FF, and the
    // fifteen-digit text that an over-long number is reported as too great rather than wrapping.
    const struct {
        const char* Text;
        uint32_t Max;
        int32_t Value;
        const char* Reason;
    } cases[] = {
        {"2050", 0xFFFF, 0x2050, ""},
        {"2050h", 0xFFFF, 0x2050, ""},
        {" 25 ", 0xFF, 0x25, ""},
        {"0000FF", 0xFF, 0xFF, ""},
        {"ffff", 0xFFFF, 0xFFFF, ""},
        {"", 0xFFFF, -1, "Enter a hexadecimal value from 0 to FFFF (H is optional)"},
        {"H", 0xFF, -3, "Enter a hexadecimal value from 0 to FF (H is optional)"},
        {"1G", 0xFF, -3, "'1G' is not hexadecimal: use the digits 0-9 and A-F (H is optional)"},
        {"12 34", 0xFFFF, -3,
         "'12 34' is not hexadecimal: use the digits 0-9 and A-F (H is optional)"},
        {"100", 0xFF, -2, "'100' is greater than FF"},
        {"10000H", 0xFFFF, -2, "'10000H' is greater than FFFF"},
        {"123456789ABCDEF", 0xFFFF, -2, "'123456789ABCDEF' is greater than FFFF"},
    };
    for (const auto& c : cases) {
        const TTypedNumber r = ReadTypedNumber(c.Text, true, c.Max);
        EXPECT_EQ(r.Value, c.Value) << c.Text;
        EXPECT_EQ(r.Reason, c.Reason) << c.Text;
    }
}

using HexInput = DebuggerFixture;

// Register row 1 edits B and row 8 edits SP, as the prompts and checks below show.
TEST_F(HexInput, GotoAddressAndRegistersReadWhatTheScreenShows) {
    Enter("  MVI A,3EH\n  HLT\n");
    Debugger.HexInput = true;
    Debugger.GotoAddress("2050");
    EXPECT_EQ(Debugger.Listing.Line(Debugger.CursorLine()).Address, 0x2050);

    Debugger.SwitchPane(pnRegisters);
    Debugger.View.RegisterRow = 1;
    const TReply ask = Debugger.EditRequest();
    ASSERT_TRUE(ask.Input);
    Debugger.Answer(*ask.Input, "25");
    EXPECT_EQ(Machine.Registers.B, 0x25);
    Debugger.Answer(*ask.Input, ask.Input->Text); // the offered 00H
    EXPECT_EQ(Machine.Registers.B, 0x00);

    // A refused value reopens the box with the typed text and the reason; nothing changes.
    const TReply refused = Debugger.Answer(*ask.Input, "1FF");
    // A refusal with the option on gives no beep; the reason goes into the reopened box instead.
    EXPECT_FALSE(refused.WarningBeep);
    ASSERT_TRUE(refused.Input);
    EXPECT_EQ(refused.Input->Text, "1FF");
    EXPECT_EQ(refused.Input->Prompt, "enter new reg \"B\" value\n\u00BB '1FF' is greater than FF");
    const TReply again = Debugger.Answer(*refused.Input, "XY");
    EXPECT_EQ(again.Input->Prompt,
              "enter new reg \"B\" value\n\u00BB 'XY' is not hexadecimal: use the digits 0-9 "
              "and A-F (H is optional)")
        << "the reason replaces the earlier one";
    EXPECT_EQ(Machine.Registers.B, 0x00);

    Debugger.View.RegisterRow = 8;
    Debugger.Answer(*Debugger.EditRequest().Input, "2FF0");
    EXPECT_EQ(Machine.Registers.SP, 0x2FF0);

    // A bad address also comes back as a reopened input box, not as a message box.
    const TReply badAddress = Debugger.GotoAddress("12345");
    ASSERT_TRUE(badAddress.Input);
    EXPECT_FALSE(badAddress.Message);
    EXPECT_EQ(badAddress.Input->Prompt, "Enter Address :\n\u00BB '12345' is greater than FFFF");
}

// After the traced LXI sets SP to 3000h, stack row 5 addresses the word at 3000h, written low byte
// first.
TEST_F(HexInput, StackWordIsHexadecimalAndRefusalsSayWhy) {
    Enter("  LXI SP,3000H\n  HLT\n");
    Debugger.TraceInto();
    Debugger.HexInput = true;
    Debugger.SwitchPane(pnStack);
    Debugger.View.StackRow = 5;
    const TReply ask = Debugger.EditRequest();
    ASSERT_TRUE(ask.Input);
    Debugger.Answer(*ask.Input, "1234");
    EXPECT_EQ(Machine.Memory[0x3000], 0x34);
    EXPECT_EQ(Machine.Memory[0x3001], 0x12);
    const TReply refused = Debugger.Answer(*ask.Input, "");
    EXPECT_FALSE(refused.Message) << "no box: the reason is in the input box";
    ASSERT_TRUE(refused.Input);
    EXPECT_NE(refused.Input->Prompt.find("Enter a hexadecimal value"), std::string::npos);
}

// The quoted text is assembled at the cursor line; the operand byte of MVI sits at 2001h, and LXI
// at 2002h keeps its word, low byte first, at 2003h and 2004h.
TEST_F(HexInput, CodeEditOperandsAreHexadecimalInTheDefaultDialectOnly) {
    Enter("  MVI A,05H\n  LXI HL,0\n  HLT\n");
    CursorTo(0x2000);
    Debugger.ChangeCodeLine("\"MVI A,25\"");
    EXPECT_EQ(Machine.Memory[0x2001], 25) << "off: decimal";
    Debugger.HexInput = true;
    Debugger.ChangeCodeLine("\"MVI A,25\"");
    EXPECT_EQ(Machine.Memory[0x2001], 0x25);
    CursorTo(0x2002);
    Debugger.ChangeCodeLine("\"LXI HL,2050\"");
    EXPECT_EQ(Machine.Memory[0x2003], 0x50);
    EXPECT_EQ(Machine.Memory[0x2004], 0x20);
    const TReply refused = Debugger.ChangeCodeLine("\"LXI HL,12345\"");
    ASSERT_TRUE(refused.Message);
    EXPECT_NE(refused.Message->Text.find("Second parameter (as a number) is greater than a word"),
              std::string::npos)
        << refused.Message->Text;

    // The textbook dialect keeps its own number rules: 25 is decimal, 25H hexadecimal.
    Assembler.Dialect = TDialect::dlIntel;
    CursorTo(0x2000);
    Debugger.ChangeCodeLine("\"mvi a,25\"");
    EXPECT_EQ(Machine.Memory[0x2001], 25);
}

} // namespace
} // namespace vantrix::testing
