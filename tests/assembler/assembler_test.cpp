#include "assembler_test_util.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vantrix;
using vantrix::testing_util::Assemble;

namespace {

using Bytes = std::vector<uint8_t>;

struct TLineCase {
    const char* Source;
    Bytes Expected;      // bytes at 2000h; empty means nothing placed
    const char* Message; // the single message for line 1 (without prefix), or nullptr
};

// Lets the test framework name a failing case by its source line.
void PrintTo(const TLineCase& c, std::ostream* os) {
    *os << c.Source;
}

class SingleLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(SingleLine, BytesOrMessage) {
    const TLineCase& c = GetParam();
    auto a = Assemble({c.Source});
    if (c.Message) {
        EXPECT_FALSE(a->Result.CompileOK);
        ASSERT_EQ(a->Messages(), std::vector<std::string>{std::string("Line(1) : ") + c.Message});
        // A refused line must also leave CodeLength at 0, so no partial bytes count.
        EXPECT_EQ(a->State.CodeLength, 0u);
    } else {
        // On failure, prints the first message to show why the line was refused.
        EXPECT_TRUE(a->Result.CompileOK) << (a->Messages().empty() ? "" : a->Messages()[0]);
        // Length and bytes are both checked, so bytes beyond the expected ones fail the case too.
        EXPECT_EQ(a->State.CodeLength, c.Expected.size());
        // Cases place from 2000h, the origin when no Org or KickOff comes first.
        EXPECT_EQ(a->Bytes(0x2000, c.Expected.size()), c.Expected);
    }
}

// Instruction groups and their refusals.
INSTANTIATE_TEST_SUITE_P(
    Instructions, SingleLine,
    ::testing::Values(
        TLineCase{"mov a,b", {0x78}, nullptr}, TLineCase{"MOV A,M", {0x7E}, nullptr},
        TLineCase{"  RPO", {0xE0}, nullptr}, TLineCase{"RST 3", {0xDF}, nullptr},
        TLineCase{"RST 8", {}, "Not a command"}, TLineCase{"MVI A,5", {0x3E, 0x05}, nullptr},
        TLineCase{"MVI A,0FFH ; load", {0x3E, 0xFF}, nullptr},
        TLineCase{"MVI A,300", {}, "The parameter must be in the byte-range (<256)"},
        TLineCase{"MVI A,LOOP", {}, "Number expected as second parameter"},
        TLineCase{"MVI X,1", {}, "Register expected as first parameter"},
        TLineCase{"ADI 0FFH", {0xC6, 0xFF}, nullptr},
        TLineCase{"ADI FFH", {}, "Number expected as first parameter"},
        TLineCase{"ADI 256", {}, "The parameter must be in the byte-range (<256)"},
        TLineCase{"ADI 1,2", {}, "This command takes only one parameter which is a Number < 256"},
        TLineCase{"OUT 21H", {0xD3, 0x21}, nullptr},
        TLineCase{"LXI SP,3000H", {0x31, 0x00, 0x30}, nullptr},
        TLineCase{"lxi hl,1234h", {0x21, 0x34, 0x12}, nullptr},
        TLineCase{"LXI H,2000H", {}, "Register Pair expected as first parameter"},
        TLineCase{"LXI BC,XYZ", {}, "Number expected as second parameter  (or a label)"},
        TLineCase{"LXI BC", {}, "Number expected as second parameter  (or a label)"},
        TLineCase{"JMP 2000H", {0xC3, 0x00, 0x20}, nullptr},
        TLineCase{"JMP UNDEF", {}, "Number expected as first parameter  (or a label)"},
        TLineCase{"JMP 1,2", {}, "This command takes only one parameter which is a Number < 65536"},
        TLineCase{"JMP 10000H", {}, "First parameter (as a number) is greater than a word"},
        TLineCase{"JMP 12A", {}, "First parameter expected as a number"},
        TLineCase{"MVI A,12Z", {}, "Second parameter expected as a number"},
        TLineCase{"LXI BC,99999", {}, "Second parameter (as a number) is greater than a word"},
        TLineCase{"MOV A B", {}, "Syntax error in line"},
        TLineCase{"MOV A,B C", {}, "Syntax error in line"},
        TLineCase{"MOV A,B,C", {}, "Syntax error in line"},
        TLineCase{"MOV Q,B", {}, "Register expected as first parameter"},
        TLineCase{"MOV A,Q", {}, "Register expected as second parameter"},
        TLineCase{"NOP 1", {}, "This command takes NO parameter"},
        TLineCase{"NOP ; nothing", {0x00}, nullptr},
        TLineCase{"ADD A,B", {}, "This command takes only one parameter which is a Register"},
        TLineCase{"ADD X", {}, "Register expected as first parameter"},
        TLineCase{"PUSH PSW", {0xF5}, nullptr}, TLineCase{"pop bc", {0xC1}, nullptr},
        TLineCase{"DAD PSW", {}, "Register Pair expected as first parameter"},
        TLineCase{"DAD B", {}, "Register Pair expected as first parameter"},
        TLineCase{"INX SP", {0x33}, nullptr},
        TLineCase{"DCX HL,1", {}, "This command takes only one parameter which is a Register Pair"},
        TLineCase{"LDAX DE", {0x1A}, nullptr},
        TLineCase{"STAX HL", {}, "BC or DE Register Pair expected as first parameter"},
        TLineCase{
            "STAX BC,1", {}, "This command takes only one parameter which is a Register Pair"},
        TLineCase{"FOO A", {}, "Not a command"}));

// Directives with every message.
INSTANTIATE_TEST_SUITE_P(
    Directives, SingleLine,
    ::testing::Values(
        TLineCase{"Db 1,2,0FFH", {1, 2, 0xFF}, nullptr},
        TLineCase{"Db 'Time: '", {'T', 'i', 'm', 'e', ':', ' '}, nullptr},
        TLineCase{"db 'It''s'", {'I', 't', '\'', 's'}, nullptr},
        TLineCase{"Db 'Hi; there' ; c", {'H', 'i', ';', ' ', 't', 'h', 'e', 'r', 'e'}, nullptr},
        TLineCase{"Db '', 7", {7}, nullptr},
        TLineCase{"Db 1, 'a,b' , 2", {1, 'a', ',', 'b', 2}, nullptr},
        TLineCase{"Db 'caf\xC3\xA9'", {'c', 'a', 'f', 0xE9}, nullptr},
        TLineCase{"Db '\xE2\x82\xAC'", {}, NotLatin1Message},
        TLineCase{"Db", {}, "Syntax error in \"DB\" line"},
        TLineCase{"Db ,1", {}, "Syntax error in \"DB\" line"},
        TLineCase{"Db 1,,2", {}, "Syntax error in \"DB\" line"},
        TLineCase{"Db 1,", {}, "Syntax error in \"DB\" line"},
        TLineCase{"Db 1,2 3", {}, "Syntax error in \"DB\" line"},
        TLineCase{"Db 1,12Z", {}, "Syntax error in bytes"},
        TLineCase{"Db 1,256", {}, "There is a number that greater than a byte"},
        TLineCase{"Db 'abc", {}, "Syntax error in string, apostrophe not closed"},
        TLineCase{"Db 'ab'c', 1", {}, "Syntax error in string, apostrophe not closed"},
        TLineCase{"Db 1,'ab,2", {}, "Syntax error in string, apostrophe not closed"},
        TLineCase{"FillByte 4,'A'", {0x41, 0x41, 0x41, 0x41}, nullptr},
        TLineCase{"fillbyte 3 , 0FFH ; x", {0xFF, 0xFF, 0xFF}, nullptr},
        TLineCase{"FillByte 0,1", {}, nullptr},
        TLineCase{"FillByte 4,''", {}, "Second parameter has to be one character"},
        TLineCase{"FillByte 4,'ab'", {}, "Second parameter has to be one character"},
        TLineCase{"FillByte 4", {}, "Second parameter expected"},
        TLineCase{"FillByte 4,", {}, "Second parameter expected"},
        TLineCase{"FillByte 4,'A", {}, "Syntax error in string, apostrophe not closed"},
        TLineCase{"FillByte 4,'A' x", {}, "Syntax error in \"FillByte\" line"},
        TLineCase{"FillByte 4,1 2", {}, "Syntax error in \"FillByte\" line"},
        TLineCase{"FillByte 4,256", {}, "Second parameter (as a number) is greater than a byte"},
        TLineCase{"FillByte 4,1Z", {}, "Second parameter expected as a number or character"},
        TLineCase{"FillByte 4,'\xE2\x82\xAC'", {}, NotLatin1Message},
        // The last message found is the one written.
        TLineCase{"FillByte 1Z,1", {}, "First parameter expected as a number"},
        TLineCase{"FillByte 1Z,'ab'", {}, "Second parameter has to be one character"},
        TLineCase{"FillByte 99999,1", {}, "First parameter (as a number) is greater than a word"},
        TLineCase{"FillByte ,1", {}, "First parameter expected"},
        TLineCase{"FillByteStep 4,0FEH,1,'Up'", {0xFE, 0xFF, 0x01, 0x02}, nullptr},
        TLineCase{"FillByteStep 3,1,1,'down'", {0x01, 0x00, 0xFE}, nullptr},
        TLineCase{"FillByteStep 2,0F0H,20H,'UP' ; c", {0xF0, 0x11}, nullptr},
        TLineCase{"FillByteStep 2,'A',1,'Up'", {0x41, 0x42}, nullptr},
        TLineCase{"FillByteStep 2,'A,1,'Up'",
                  {},
                  "Syntax error in string, apostrophe of second parameter not closed"},
        TLineCase{"FillByteStep 2,'AB',1,'Up'", {}, "Second parameter has to be one character"},
        TLineCase{"FillByteStep 2,1 1,'Up'", {}, "Third and Fourth parameters expected"},
        TLineCase{"FillByteStep 2,1,1Z,'Up'", {}, "Third parameter expected as a number"},
        TLineCase{"FillByteStep 2,1,256,'Up'",
                  {},
                  "Third parameter (as a number) is greater than a byte"},
        TLineCase{"FillByteStep 2,1,,'Up'", {}, "Third parameter expected"},
        TLineCase{"FillByteStep 2,1,1 'Up'", {}, "Fourth parameter expected"},
        TLineCase{"FillByteStep 2,1,1,Up",
                  {},
                  "Fourth parameter expected (as string) \"Up\" or \"Down\""},
        TLineCase{"FillByteStep 2,1,1,'Side'",
                  {},
                  "Fourth parameter expected (as string) \"Up\" or \"Down\""},
        TLineCase{
            "FillByteStep 2,1,1", {}, "Fourth parameter expected (as string) \"Up\" or \"Down\""},
        TLineCase{"FillByteStep 2,1,1,'Up",
                  {},
                  "Syntax error in string, apostrophe of fourth parameter not closed"},
        TLineCase{"FillByteStep 2,1,1,'Up' x", {}, "Syntax error in \"FillByteStep\" line"},
        TLineCase{"Org 2000H,1", {}, "Syntax error in line"},
        TLineCase{"Org 10000H", {}, "Offset is greater than a word"},
        TLineCase{"Org XYZ", {}, "Syntax error in offset value"},
        TLineCase{"Org", {}, "Syntax error in offset value"},
        TLineCase{"Org 1 2", {}, "Syntax error in line"},
        TLineCase{"KickOff 1,2", {}, "Syntax error in line"},
        TLineCase{"KickOff 10000H", {}, "Offset is greater than a word"},
        TLineCase{"KickOff Z", {}, "Syntax error in offset value"}));

// A bad first item gives its own message and then a DB syntax error for the line, in that order.
TEST(Assembler, TwoMessagesForABadFirstDbItem) {
    auto a = Assemble({"Db 300,1"});
    EXPECT_EQ(a->Messages(),
              (std::vector<std::string>{"Line(1) : There is a number that greater than a byte",
                                        "Line(1) : Syntax error in \"DB\" line"}));
}

// Here the first item is good: each bad item gives one message, and no DB syntax error follows.
TEST(Assembler, SeveralBadDbItemsGiveSeveralMessages) {
    auto a = Assemble({"Db 1,300,12Z,2"});
    EXPECT_EQ(a->Messages(),
              (std::vector<std::string>{"Line(1) : There is a number that greater than a byte",
                                        "Line(1) : Syntax error in bytes"}));
}

TEST(Assembler, EmptySourcePlacesNothing) {
    auto a = Assemble({});
    EXPECT_TRUE(a->Result.CompileOK);
    EXPECT_TRUE(a->Messages().empty());
    EXPECT_EQ(a->State.CodeLength, 0u);
    // With no KickOff, the start address is 2000h.
    EXPECT_EQ(a->Machine.KickOffAddress, 0x2000);
    EXPECT_EQ(a->Machine.Memory[0x0038], 0xC9); // restart vectors hold RET
}

TEST(Assembler, LabelsAndForwardReferences) {
    // The layout is JMP LOOP at 2000h, loop: NOP at 2003h and MOV A,C at 2004h. C1 and JMP loop
    // are at 2005h, the LXI at 2008h and the LDA at 200Bh. Labels match without regard to case.
    auto a = Assemble({"        JMP LOOP", "  loop: NOP", "X1: X2: MOV A,C", "C1:", "  JMP loop",
                       "  LXI HL,C1 ; comment", "LOOP2:LDA Loop2"});
    ASSERT_TRUE(a->Result.CompileOK) << a->Result.Messages[1];
    EXPECT_EQ(a->Bytes(0x2000, 3), (Bytes{0xC3, 0x03, 0x20}));
    EXPECT_EQ(a->Bytes(0x2005, 3), (Bytes{0xC3, 0x03, 0x20}));
    EXPECT_EQ(a->Bytes(0x2008, 3), (Bytes{0x21, 0x05, 0x20}));
    // LDA Loop2 names its own line's label: 3A 0B 20.
    EXPECT_EQ(a->Bytes(0x200B, 3), (Bytes{0x3A, 0x0B, 0x20}));
    // The table holds LOOP, X1, C1 and LOOP2; X2 is not entered.
    EXPECT_EQ(a->State.LabelTable.size(), 4u); // only the first label of a line
    EXPECT_EQ(a->State.LinesCompiled, 6u);
}

TEST(Assembler, LabelRules) {
    auto a = Assemble({"ABCDEFGHIJKLMN: NOP", ":NOP", "loop: NOP", "LOOP: NOP", "LOOP : NOP",
                       "JMP ABCDEFGHIJKLMN", "ABCDEFGHIJKLM: NOP"});
    EXPECT_EQ(a->Messages(), (std::vector<std::string>{
                                 "Line(1) : Label length can not exceed 13 characters",
                                 "Line(2) : Label length can not exceed 13 characters",
                                 "Line(4) : Duplicate label name", "Line(5) : Syntax error in line",
                                 "Line(6) : Number expected as first parameter  (or a label)"}));
    // Thirteen characters counted as characters, not bytes.
    auto b = Assemble({"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9: NOP"});
    // Seven two-byte characters are fourteen bytes but only seven characters, well under the
    // limit.
    EXPECT_TRUE(b->Result.CompileOK);
}

TEST(Assembler, KickOff) {
    auto a = Assemble({"KickOff 2100H", "kickoff 2200H", "NOP"});
    EXPECT_TRUE(a->Result.CompileOK);
    // Of two KickOffs before any code, the later one sets the start.
    EXPECT_EQ(a->Machine.KickOffAddress, 0x2200);
    EXPECT_EQ(a->Machine.Memory[0x2000], 0x00);
    EXPECT_EQ(a->State.LinesCompiled, 3u);

    auto b = Assemble({"NOP", "NOP", "NOP", "NOP", "NOP", "NOP", "NOP", "NOP", "KickOff 2100H"});
    EXPECT_EQ(b->Messages(),
              (std::vector<std::string>{"Line(9) : (WARNING)  KickOff directive is omitted !  The "
                                        "initial origin is 2000h now !"}));
    EXPECT_EQ(b->Machine.KickOffAddress, 0x2000);
}

TEST(Assembler, OverflowAtTheTopOfMemory) {
    auto ok = Assemble({"Org 0FFFFH", "Db 1"});
    EXPECT_TRUE(ok->Result.CompileOK);
    // Segment ends are exclusive, so one byte at FFFFh ends the segment at 10000h.
    EXPECT_EQ(ok->State.Segments, (std::vector<TSegment>{{0xFFFF, 0x10000}}));

    auto a = Assemble({"Org 0FFFFH", "Db 1,2", "NOP"});
    EXPECT_EQ(a->Messages(),
              (std::vector<std::string>{std::string("Line(2) : ") + OverflowMessage}));
    EXPECT_EQ(a->Machine.Memory[0xFFFF], 0x01);
    EXPECT_TRUE(a->State.CompileAborted);

    // A three-byte instruction at FFFEh places two bytes; the label is still patched low.
    auto b = Assemble({"Org 0FFFEH", "JMP L", "L: NOP"});
    EXPECT_EQ(b->Messages().size(), 1u);
    EXPECT_EQ(b->Machine.Memory[0xFFFE], 0xC3);
    EXPECT_EQ(b->Machine.Memory[0x0000], 0xC9); // nothing wrapped to address 0

    // FillByte weighs its whole length first: 17 bytes from FFF0h would end at 10001h, so none is
    // placed, unlike the Db above.
    auto c = Assemble({"Org 0FFF0H", "FillByte 17,1"});
    EXPECT_EQ(c->Messages().size(), 1u);
    EXPECT_EQ(c->Machine.Memory[0xFFF0], 0x00); // nothing placed
}

TEST(Assembler, FixupsAreWrittenAfterAFailedCompilation) {
    // BAD places nothing, so L is at 2003h, and JMP L still gets 03 20 though the compilation
    // failed.
    auto a = Assemble({"JMP L", "BAD", "L: NOP"});
    EXPECT_FALSE(a->Result.CompileOK);
    EXPECT_EQ(a->Bytes(0x2000, 3), (Bytes{0xC3, 0x03, 0x20}));
}

TEST(Assembler, FullMemoryReportsItsLength) {
    // 65535 bytes from 0 fill 0..FFFEh and Db takes FFFFh, so all memory is used. The length 65536
    // does not fit in 16 bits, and no overflow is reported.
    auto a = Assemble({"Org 0", "FillByte 65535,1", "Db 2"}, 0);
    EXPECT_TRUE(a->Result.CompileOK);
    EXPECT_EQ(a->State.CodeLength, 65536u);
}

TEST(Assembler, Segments) {
    auto a = Assemble({"NOP", "Org 3000H", "Org 2800H", "MVI B,2", "Org 2000H", "NOP"});
    // Each Org opens a segment [start, end) even when nothing follows (3000h..3000h), and coming
    // back to 2000h adds a second segment over the first.
    EXPECT_EQ(a->State.Segments,
              (std::vector<TSegment>{
                  {0x2000, 0x2001}, {0x3000, 0x3000}, {0x2800, 0x2802}, {0x2000, 0x2001}}));
    // The empty segment at the KickOff origin is not kept when an Org moves on before any byte,
    // unlike the empty one after Org 3000H above.
    auto b = Assemble({"KickOff 2000H", "Org 2100H", "NOP"});
    EXPECT_EQ(b->State.Segments, (std::vector<TSegment>{{0x2100, 0x2101}}));
}

TEST(Assembler, InternalErrorBox) {
    // MOV M,M, MOV A,B once a label B exists, and PUSH SP each give a FATAL ERROR message. The
    // single-line cases show mov a,b alone assembling to 78h.
    auto a = Assemble({"MOV M,M", "B: NOP", "MOV A,B", "PUSH SP"});
    EXPECT_EQ(a->Messages(), (std::vector<std::string>{"Line(1) FATAL ERROR : Not a command",
                                                       "Line(3) FATAL ERROR : Not a command",
                                                       "Line(4) FATAL ERROR : Not a command"}));
    // One box for each of the three fatal lines.
    ASSERT_EQ(a->Boxes.size(), 3u);
    EXPECT_EQ(a->Boxes[0], (TMessage{"Fatal Error!\r\nPlease e-mail me this error immediately.",
                                     TMessageKind::mkError, true}));
}

TEST(Assembler, LxiTakesALabelOnlyAsItsSecondOperand) {
    // A label named like the pair must not stand in for a missing second operand.
    auto a = Assemble({"HL: NOP", "LXI HL,XYZ", "LXI HL,HL"});
    EXPECT_EQ(a->Messages(), (std::vector<std::string>{
                                 "Line(2) : Number expected as second parameter  (or a label)"}));
    EXPECT_EQ(a->Bytes(0x2001, 3), (Bytes{0x21, 0x00, 0x20}));
}

TEST(Assembler, LongLinesAndLongDbAreReadInFull) {
    // One byte and then 299 more make 300, and the NOP's one byte makes the 301 checked below.
    std::string db = "Db 1";
    for (int i = 0; i < 299; ++i)
        db += ",2";
    std::string nop(400, ' ');
    nop += "NOP";
    auto a = Assemble({db, nop});
    EXPECT_TRUE(a->Result.CompileOK);
    EXPECT_EQ(a->State.CodeLength, 301u);
    // The NOP after 400 spaces lands right after the Db bytes, at 2000h + 300 = 212Ch.
    EXPECT_EQ(a->Machine.Memory[0x2000 + 300], 0x00);
}

TEST(SingleInstruction, BytesAtTheScratchArea) {
    auto a = Assemble({"JMP LOOP", "LOOP: NOP"});
    TSingleInstruction r = AssembleSingleInstruction(a->State, a->Machine, "CALL 1234H");
    EXPECT_TRUE(r.Messages.empty());
    ASSERT_EQ(r.ByteCount, 3);
    EXPECT_EQ(Bytes(r.Bytes, r.Bytes + 3), (Bytes{0xCD, 0x34, 0x12}));
    // The three bytes leave LocationCounter at 10003h, three past 10000h, above the 64 KiB of
    // addresses.
    EXPECT_EQ(a->State.LocationCounter, 0x10003u);

    // LOOP is 2003h in the compiled program, while this JMP carries 0000. Fixups still holds only
    // the entry from the compiled JMP LOOP.
    r = AssembleSingleInstruction(a->State, a->Machine, "jmp loop");
    ASSERT_EQ(r.ByteCount, 3);
    EXPECT_EQ(Bytes(r.Bytes, r.Bytes + 3), (Bytes{0xC3, 0x00, 0x00}));
    EXPECT_EQ(a->State.Fixups.size(), 1u); // none added

    // Directives are refused by name. Only the syntax error carries a Line(0) prefix, while RST 9
    // and MOV M,M give a bare Not a command.
    struct {
        const char* Text;
        const char* Message;
    } refusals[] = {
        {"Db 1", "You can NOT use \"Db\" here , that is NOT an instruction"},
        {"org 1", "You can NOT use \"Org\" here , that is NOT an instruction"},
        {"FillByteStep 1,1,1,'Up'",
         "You can NOT use \"FillByteStep\" here , that is NOT an instruction"},
        {"MOV A B", "Line(0) : Syntax error in line"},
        {"RST 9", "Not a command"},
        {"MOV M,M", "Not a command"},
    };
    // Each refusal gives exactly one message and no bytes.
    for (const auto& c : refusals) {
        r = AssembleSingleInstruction(a->State, a->Machine, c.Text);
        EXPECT_EQ(r.Messages, std::vector<std::string>{c.Message}) << c.Text;
        EXPECT_EQ(r.ByteCount, 0);
    }
    // A comment alone yields neither bytes nor messages.
    r = AssembleSingleInstruction(a->State, a->Machine, "  ; only a comment");
    EXPECT_TRUE(r.Messages.empty());
    EXPECT_EQ(r.ByteCount, 0);
}

} // namespace
