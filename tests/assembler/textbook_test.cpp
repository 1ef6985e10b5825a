// The textbook dialect: the lab programs a teacher hands out, its messages, and what it
// shares with the default dialect.
#include "assembler_test_util.h"
#include "core/assembler/export_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vantrix;
using vantrix::testing_util::TAssembled;

namespace {

// Compiles the lines as "lab.asm" with CodeEntry as the starting address, 2000H unless given.
// Tests can therefore read code at 0x2000 without an ORG line. Every message box is collected into
// Boxes. The callback captures a raw pointer to the heap object; since only the unique_ptr moves
// on return, that pointer stays valid.
std::unique_ptr<TAssembled> AssembleIn(TDialect dialect, const std::vector<std::string>& lines,
                                       uint16_t codeEntry = 0x2000) {
    auto a = std::make_unique<TAssembled>();
    a->Machine.EntryPoints.CodeEntry = codeEntry;
    a->State.Dialect = dialect;
    TAssembled* raw = a.get();
    a->Result = Compile(a->State, a->Machine, lines, "lab.asm", true, false,
                        [raw](const TMessage& m) { raw->Boxes.push_back(m); });
    return a;
}

// dlIntel is the dialect these tests call textbook.
std::unique_ptr<TAssembled> Textbook(const std::vector<std::string>& lines) {
    return AssembleIn(TDialect::dlIntel, lines);
}

// Reads a text file line by line; a file that fails to open gives an empty vector, which the lab
// test asserts against.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Two hex digits make one byte, e.g. "3E07" gives {0x3E, 0x07}. Because the loop needs i + 1 <
// size, a lone trailing digit is ignored.
std::vector<uint8_t> HexBytes(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The lab exercises of tests/fixtures/labs with the bytes an independent 8080 assembler
// (asm80) gives for the same files; each region as its start and bytes.
struct TLab {
    // File name under the fixtures' labs directory.
    const char* File;
    // Each region is a start address with its expected bytes as hex; the region sizes summed must
    // equal the code length.
    std::vector<std::pair<uint16_t, const char*>> Regions;
    // The same program in the default dialect, where it can be written there.
    std::vector<std::string> DefaultSource;
};

// A function-local static, built once on first call and shared by every later call.
const std::vector<TLab>& Labs() {
    static const std::vector<TLab> labs = {
        {"lab1_add8.asm",
         {{0x2000, "3A5020473A51208032522076"}},
         {"Org 2000H", "LDA 2050H", "MOV B,A", "LDA 2051H", "ADD B", "STA 2052H", "HLT"}},
        {"lab2_add16.asm",
         {{0x2000, "2A5020EB2A52201922542076"}},
         {"Org 2000H", "LHLD 2050H", "XCHG", "LHLD 2052H", "DAD DE", "SHLD 2054H", "HLT"}},
        {"lab3_block_sum.asm",
         {{0x2000, "2150200E0A3E0086230DC2072032602076"}},
         {"Org 2000H", "LXI HL,2050H", "MVI C,0AH", "MVI A,00H", "LOOP: ADD M", "INX HL", "DCR C",
          "JNZ LOOP", "STA 2060H", "HLT"}},
        {"lab4_largest.asm",
         {{0x2000, "2150204E237E0D23BED20D207E0DC2072032602076"}},
         {"Org 2000H", "LXI HL,2050H", "MOV C,M", "INX HL", "MOV A,M", "DCR C", "NEXT: INX HL",
          "CMP M", "JNC SKIP", "MOV A,M", "SKIP: DCR C", "JNZ NEXT", "STA 2060H", "HLT"}},
        {"lab5_block_move.asm",
         {{0x2000, "0150201170202E050A1203132DC2082076"}},
         {"Org 2000H", "LXI BC,2050H", "LXI DE,2070H", "MVI L,05H", "MOVE: LDAX BC", "STAX DE",
          "INX BC", "INX DE", "DCR L", "JNZ MOVE", "HLT"}},
        {"lab6_port_delay.asm",
         {{0x2000, "3100303E01D3203E00D321CD12203CC30920C5F50100100B79B0C21720F1C1C9"}},
         {"Org 2000H", "LXI SP,3000H", "MVI A,01H", "OUT 20H", "MVI A,00H", "AGAIN: OUT 21H",
          "CALL DELAY", "INR A", "JMP AGAIN", "DELAY: PUSH BC", "PUSH PSW", "LXI BC,1000H",
          "WAIT: DCX BC", "MOV A,C", "ORA B", "JNZ WAIT", "POP PSW", "POP BC", "RET"}},
        {"lab7_data.asm",
         {{0x2000, "211020111A20060A3E41C5D109C3002048690D0A002012201420"}, {0x201E, "19070E2120"}},
         {}},
    };
    return labs;
}

// For each lab, the fixture is compiled in the textbook dialect and every region is compared. The
// emitted code length must equal the bytes in the regions. When a default-dialect version exists,
// its first total bytes at 2000H must match; every such lab has a single region starting there.
TEST(Textbook, LabProgramsGiveTheBytesOfAnIndependentAssembler) {
    for (const TLab& lab : Labs()) {
        const auto lines = ReadLines(std::filesystem::path(VANTRIX_FIXTURES) / "labs" / lab.File);
        ASSERT_FALSE(lines.empty()) << lab.File;
        auto a = Textbook(lines);
        // ASSERT ends the whole test at the first lab that fails to compile, showing that lab's
        // first message.
        ASSERT_TRUE(a->Result.CompileOK)
            << lab.File << ": " << (a->Messages().empty() ? "" : a->Messages()[0]);
        std::size_t total = 0;
        for (const auto& [start, hex] : lab.Regions) {
            const std::vector<uint8_t> want = HexBytes(hex);
            EXPECT_EQ(a->Bytes(start, want.size()), want)
                << lab.File << " at " << std::hex << start;
            total += want.size();
        }
        // For lab7 the regions hold 26 bytes at 2000H and 5 at 201EH, so the 4 bytes between them
        // do not count toward the 31.
        EXPECT_EQ(a->State.CodeLength, total) << lab.File;
        // Labs without a default-dialect source skip the comparison.
        if (lab.DefaultSource.empty()) continue;
        auto d = AssembleIn(TDialect::dlDefault, lab.DefaultSource);
        ASSERT_TRUE(d->Result.CompileOK) << lab.File << " in the default dialect";
        EXPECT_EQ(d->Bytes(0x2000, total), a->Bytes(0x2000, total)) << lab.File;
    }
}

// Each textbook spelling gives one message on its own line in the default dialect, in line order.
TEST(Textbook, TheDefaultDialectRefusesTheTextbookSpellings) {
    auto d = AssembleIn(TDialect::dlDefault, {"LXI H,2050H", "\tINX HL", "PORTA EQU 21H", "END"});
    EXPECT_EQ(d->Messages(),
              (std::vector<std::string>{"Line(1) : Register Pair expected as first parameter",
                                        "Line(2) : Not a command", "Line(3) : Syntax error in line",
                                        "Line(4) : Not a command"}));
}

// Each source must fail with exactly one message. Some values are worked out: 'AB' is 4142H =
// 16706. In "MVI A,LOW(FWD)+300", FWD lies at 2002H after the two-byte MVI, so LOW gives 2 and the
// sum is 302. DW at 0FFFFH needs a second byte past 64 KB.
TEST(Textbook, ErrorsSayWhatIsWrongAndHowToFixIt) {
    const struct {
        std::vector<std::string> Source;
        const char* Message;
    } cases[] = {
        {{"\tCPM B"}, "Line(1) : Unknown instruction 'CPM'"},
        {{"NOP", "\tJMP SKP"}, "Line(2) : Undefined label 'SKP'"},
        {{"MVI A,FFH"}, "Line(1) : Number must start with a digit: write 0FFH"},
        {{"MVI A,300"}, "Line(1) : Value 300 does not fit in a byte"},
        {{"ADI 'AB'"}, "Line(1) : Value 16706 does not fit in a byte"},
        {{"LXI H,70000"}, "Line(1) : Value 70000 does not fit in a word"},
        {{"LOOP MOV A,B"},
         "Line(1) : Unknown instruction 'LOOP': a label needs a colon, write LOOP:"},
        {{"MOV A"}, "Line(1) : 'MOV' takes two operands, for example MOV A,M"},
        {{"MVI A,"}, "Line(1) : 'MVI' takes two operands, for example MVI A,05H"},
        {{"INR"}, "Line(1) : 'INR' takes one operand, for example INR A"},
        {{"NOP 1"}, "Line(1) : 'NOP' takes no operand"},
        {{"MOV A,Q"}, "Line(1) : Register expected (A, B, C, D, E, H, L or M), not 'Q'"},
        {{"INX PSW"}, "Line(1) : Register pair expected (B, D, H or SP), not 'PSW'"},
        {{"PUSH SP"}, "Line(1) : Register pair expected (B, D, H or PSW), not 'SP'"},
        {{"LDAX H"}, "Line(1) : Register pair B or D expected, not 'H'"},
        {{"MOV M,M"}, "Line(1) : MOV M,M does not exist (its code is HLT)"},
        {{"RST 8"}, "Line(1) : RST takes a number from 0 to 7, not 8"},
        {{"MVI A,b"}, "Line(1) : Number or label expected, not the register 'b'"},
        {{"B: NOP"}, "Line(1) : 'B' is a register name: choose another label name"},
        {{"mod: NOP"}, "Line(1) : 'mod' is an operator: choose another label name"},
        {{"1ST: NOP"},
         "Line(1) : '1ST' is not a valid label name: start with a letter and use letters, "
         "digits and _"},
        {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234: NOP", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_12345: NOP",
          "JMP ABCDEFGHIJKLMNOPQRSTUVWXYZ_12345"},
         "Line(2) : Label 'ABCDEFGHIJKLMNOPQRSTUVWXYZ_12345' is longer than 31 characters: "
         "shorten it"},
        {{": NOP"}, "Line(1) : Label name missing before ':'"},
        {{"LP: NOP", "lp: NOP"}, "Line(2) : Label 'lp' is defined twice: rename one of them"},
        {{"ORG LATER", "LATER: NOP"},
         "Line(1) : 'LATER' is defined further down: ORG needs a value known here"},
        {{"DS 70000"}, "Line(1) : DS count must be from 0 to 65535, not 70000"},
        {{"DS -1"}, "Line(1) : DS count must be from 0 to 65535, not -1"},
        {{"ORG -1"}, "Line(1) : Address must be from 0 to 0FFFFH, not -1"},
        {{"DB 1,,2"}, "Line(1) : Value missing between two commas"},
        {{"DB 1,"}, "Line(1) : Value missing after the last comma"},
        {{"DB"}, "Line(1) : DB takes one or more values, for example DB 05H,'A'"},
        {{"DB 'abc"}, "Line(1) : Missing closing apostrophe: close the text with '"},
        {{"EQU 5"}, "Line(1) : EQU needs a name, for example PORTA EQU 21H"},
        {{"X EQU"}, "Line(1) : EQU takes one value, for example PORTA EQU 21H"},
        {{"END 1,2"}, "Line(1) : END takes at most a start address, for example END START"},
        {{"FillByte 3"},
         "Line(1) : FillByte takes a count and a value, for example FillByte 10,0FFH"},
        {{"FillByteStep 3,0,1,'Sideways'"},
         "Line(1) : Direction must be 'Up' or 'Down', not 'Sideways'"},
        {{"NOP", "KickOff 2100H"},
         "Line(2) : (WARNING)  KickOff directive is omitted !  The initial origin is 2000h now !"},
        {{"MVI A,LOW(FWD)+300", "FWD: NOP"}, "Line(1) : Value 302 does not fit in a byte"},
        {{"ORG 0FFFFH", "DW 1"},
         "Line(2) : Warning ; Attempt to place codes beyond 64KB memory ! ; Check the \"ORG\" "
         "directive(s)"},
    };
    // The last source line tags a failure. Every case fails, including the two whose text calls
    // itself a warning.
    for (const auto& c : cases) {
        auto a = Textbook(c.Source);
        EXPECT_FALSE(a->Result.CompileOK) << c.Source.back();
        EXPECT_EQ(a->Messages(), (std::vector<std::string>{c.Message})) << c.Source.back();
    }
}

// Each source gives exactly these messages: the cause, on the line where it is.
TEST(Textbook, MessagesNameTheRealCause) {
    // The full message list is compared, so a bad constant or line must not cause further errors
    // on the lines that use it.
    const struct {
        std::vector<std::string> Source;
        std::vector<std::string> Messages;
    } cases[] = {
        // An operator word is an operator, never a label or a missing bracket.
        {{"TEMP EQU 1234H", "MVI E,(TEMP AND 0FFH)", "MVI A,NOT 0", "MVI A,(TEMP ANDD 0FFH)"},
         {"Line(4) : 'ANDD' is not an operator: operators are + - * / MOD SHL SHR EQ NE LT LE "
          "GT GE NOT AND OR XOR HIGH LOW"}},
        {{"MVI A,5 SHIFT 1"},
         {"Line(1) : 'SHIFT' is not an operator: operators are + - * / MOD SHL SHR EQ NE LT LE "
          "GT GE NOT AND OR XOR HIGH LOW"}},
        {{"MVI A,ANDD"}, {"Line(1) : Undefined label 'ANDD'"}},
        {{"AND: NOP", "xor EQU 1"},
         {"Line(1) : 'AND' is an operator: choose another label name",
          "Line(2) : 'xor' is an operator: choose another label name"}},
        {{"MVI A,1 AND"}, {"Line(1) : Value expected after AND"}},
        {{"MVI A,NOT"}, {"Line(1) : Value expected after NOT"}},
        // A constant with an error is reported on its line only.
        {{"VAL EQU FFH", "MVI A,VAL", "LXI H,VAL+1"},
         {"Line(1) : Number must start with a digit: write 0FFH"}},
        // The colon hint only where the word can be a label.
        {{"LOOP MOV A,B"},
         {"Line(1) : Unknown instruction 'LOOP': a label needs a colon, write LOOP:"}},
        {{"+ MOV A,B"}, {"Line(1) : Unknown instruction '+'"}},
        {{"A MOV A,B"}, {"Line(1) : Unknown instruction 'A'"}},
        // Another simulator's syntax: one message for each such line, nothing else.
        {{"# ORG 2000", "# BEGIN 2000", "\tMVI A,05", "#", "\tHLT"},
         {"Line(1) : '# ORG' is another simulator's syntax, not textbook 8085: write ORG "
          "without '#', and hexadecimal numbers with H (2000H)",
          "Line(2) : '# BEGIN' is another simulator's syntax, not textbook 8085: write BEGIN "
          "without '#', and hexadecimal numbers with H (2000H)",
          "Line(4) : '#' is another simulator's syntax, not textbook 8085: remove it"}},
        {{"LOOP: MVI A,3AH // load", "// a whole line", "JMP LOOP", "LATE EQU NEXT+1 // c",
          "NEXT: MVI A,LOW LATE", "TOP: # ORG 2000", "JMP TOP"},
         {"Line(1) : '//' comments are another simulator's syntax, not textbook 8085: start "
          "the comment with ';'",
          "Line(2) : '//' comments are another simulator's syntax, not textbook 8085: start "
          "the comment with ';'",
          "Line(4) : '//' comments are another simulator's syntax, not textbook 8085: start "
          "the comment with ';'",
          "Line(6) : '# ORG' is another simulator's syntax, not textbook 8085: write ORG "
          "without '#', and hexadecimal numbers with H (2000H)"}},
        {{"MVI A,3A"}, {"Line(1) : '3A' is not a decimal number: write 3AH for hexadecimal"}},
        // Labels too long, and their uses.
        {{"A_VERY_LONG_LABEL_NAME_OF_32_CHS: NOP", "JMP A_VERY_LONG_LABEL_NAME_OF_32_CHS",
          "DW A_VERY_LONG_LABEL_NAME_OF_32_CHS+1"},
         {"Line(1) : Label 'A_VERY_LONG_LABEL_NAME_OF_32_CHS' is longer than 31 characters: "
          "shorten it"}},
        // Kept from before.
        {{"PSW: NOP", "SP EQU 1"},
         {"Line(1) : 'PSW' is a register name: choose another label name",
          "Line(2) : 'SP' is a register name: choose another label name"}},
        {{"L_1: NOP", "l_1: NOP"}, {"Line(2) : Label 'l_1' is defined twice: rename one of them"}},
        {{"DB \"abc"}, {"Line(1) : Missing closing quote: close the text with \""}},
        {{"MVI A,\"\""}, {"Line(1) : Empty character constant \"\": write one character"}},
        {{"MVI A,-1 SHL -1"}, {"Line(1) : Shift count -1 is negative"}},
    };
    // The first source line tags a failing case.
    for (const auto& c : cases) {
        auto a = Textbook(c.Source);
        EXPECT_FALSE(a->Result.CompileOK) << c.Source[0];
        EXPECT_EQ(a->Messages(), c.Messages) << c.Source[0];
    }
}

// What public 8085 programs write: operators, double quotes, escapes, long names.
TEST(Textbook, OperatorsStringsEscapesAndLongNames) {
    // The 44 bytes checked are 14 from the seven MVI lines, 12 and 7 from the two DB lines, then
    // 2, 3, 4 and 2. Precedence is traced in the comments: 1 + 1 SHL 4 is 1 + 16 = 11H. FWD sits
    // at 202AH, greater than 1, so FWD GT 1 is true, stored as FFFFH.
    auto a = Textbook({
        "TEMP0_FOR_THE_DIAGNOSTIC_LOOP_1 EQU 1234H",          // 31 characters
        "?SAVE@ EQU TEMP0_FOR_THE_DIAGNOSTIC_LOOP_1 SHR 8",   // 12H
        "\tMVI L,(TEMP0_FOR_THE_DIAGNOSTIC_LOOP_1 AND 0FFH)", // 2E 34
        "\tMVI H,?SAVE@ OR 80H",                              // 26 92
        "\tMVI A,1 + 1 SHL 4",                                // 3E 11: SHL before +
        "\tMVI B,NOT 0 AND 0FH",                              // 06 0F: NOT before AND
        "\tMVI C,1 OR 2 AND 3",                               // 0E 03: AND before OR
        "\tMVI D,(5 EQ 5) AND 7",                             // 16 07: true is all ones
        "\tMVI E,LOW (8 | 1 ^ 3 & ~0)",                       // 1E 0A
        "\tDB \"Hi\", \"It\"\"s\", 'C:\\DOS'",                // 48 69 49 74 22 73 43 3A 5C 44 4F 53
        "\tDB '\\n', \"\\r\", '\\t', '\\0', '\\\\', '\\'', 0", // 0A 0D 09 00 5C 27 00
        "\tMVI A,\"A\"+'\\'' >> 1",                            // 3E 54: 41 + 13
        "\tLXI H,-1 SHR 8",                                    // 21 FF 00
        "\tDW FWD GT 1, 2 LE 1",                               // FF FF 00 00
        "FWD:\tDB 7 MOD 4 NE 3, 3 << 2",                       // 00 0C
    });
    ASSERT_TRUE(a->Result.CompileOK) << (a->Messages().empty() ? "" : a->Messages()[0]);
    EXPECT_EQ(a->Bytes(0x2000, 44), HexBytes("2E3426923E11060F0E0316071E0A"
                                             "486949742273433A5C444F53"
                                             "0A0D09005C2700"
                                             "3E5421FF00FFFF0000000C"));
}

// Result.Messages is compared here rather than Messages(), so the summary line is included; it
// counts the 2 errors. TABLE is defined further down and is no error.
TEST(Textbook, EveryErrorIsListedWithTheSummaryOfTheDefaultDialect) {
    auto a = Textbook({"\tLXI H,TABLE", "\tCPM B", "\tMVI A,300", "TABLE:\tDB 1"});
    EXPECT_EQ(a->Result.Messages,
              (std::vector<std::string>{"[ Last compiled \"lab.asm\"   with  2  error(s) ]",
                                        "Line(2) : Unknown instruction 'CPM'",
                                        "Line(3) : Value 300 does not fit in a byte"}));
    EXPECT_TRUE(a->Result.ShowMessageWindow);
}

TEST(Textbook, ConstantsDefinedThroughEachOtherAreReported) {
    auto a = Textbook({"X EQU Y+1", "Y EQU X", "MVI A,X"});
    EXPECT_EQ(a->Messages(),
              (std::vector<std::string>{"Line(1) : Constant 'X' is defined through itself",
                                        "Line(2) : Constant 'Y' is defined through itself",
                                        "Line(3) : The value of 'X' cannot be worked out: 'X' is "
                                        "defined through itself"}));
}

// Hostile sources: nesting beyond the limit is a message, long chains of constants are
// worked out without recursion and once each, and an error is reported where it is.
TEST(Textbook, DeepNestingAndLongChainsOfConstants) {
    // The limit is 256 levels of parentheses or signs; 255 still compiles below.
    const std::string tooDeep = "Line(1) : Expression nested too deeply: more than 256 "
                                "parentheses or signs inside each other";
    auto parens = Textbook({"MVI A," + std::string(10000, '(') + "1" + std::string(10000, ')')});
    EXPECT_EQ(parens->Messages(), std::vector<std::string>{tooDeep});
    auto signs = Textbook({"MVI A," + std::string(50000, '-') + "1"});
    EXPECT_EQ(signs->Messages(), std::vector<std::string>{tooDeep});
    std::string nots = "MVI A,";
    // 20000 alternating "NOT " and "~" prefixes, so both spellings count toward the same depth.
    for (int i = 0; i < 20000; ++i)
        nots += i % 2 ? "~" : "NOT ";
    auto negations = Textbook({nots + "0"});
    EXPECT_EQ(negations->Messages(), std::vector<std::string>{tooDeep});
    // Unbalanced input past the depth limit is reported as too deep only, not as a missing
    // bracket.
    auto mixed = Textbook({"MVI A," + std::string(5000, '(') + "~(HIGH -(NOT 1)"});
    EXPECT_EQ(mixed->Messages(), std::vector<std::string>{tooDeep});
    auto deepest = Textbook({"MVI A," + std::string(255, '(') + "7" + std::string(255, ')')});
    EXPECT_TRUE(deepest->Result.CompileOK);
    EXPECT_EQ(deepest->Bytes(0x2000, 2), (std::vector<uint8_t>{0x3E, 0x07}));

    // A0 EQU A1 ... A9999 EQU LAST, LAST a label further down: every link is deferred.
    std::vector<std::string> chain = {"MVI A,LOW A0"};
    // The chain has 10001 constants, A0 to A10000. A10000 = LAST + 1; LAST sits at 2002H after the
    // two-byte MVI, so every link is 2003H and LOW gives 03.
    for (int i = 0; i < 10000; ++i)
        chain.push_back("A" + std::to_string(i) + " EQU A" + std::to_string(i + 1));
    chain.push_back("A10000 EQU LAST+1");
    chain.push_back("LAST: NOP");
    auto linked = Textbook(chain);
    EXPECT_TRUE(linked->Result.CompileOK);
    EXPECT_EQ(linked->Bytes(0x2000, 2), (std::vector<uint8_t>{0x3E, 0x03}));

    // Each constant read twice by the one before, the last closing the circle: every one
    // is reported once (worked out once each, not 2^40 times).
    std::vector<std::string> doubled;
    for (int i = 0; i < 40; ++i)
        doubled.push_back("B" + std::to_string(i) + " EQU B" + std::to_string(i + 1) + "+B" +
                          std::to_string(i + 1));
    doubled.push_back("B40 EQU B0");
    auto circle = Textbook(doubled);
    // ASSERT so that index 40 below is within range.
    ASSERT_EQ(circle->Messages().size(), 41u);
    EXPECT_EQ(circle->Messages()[40], "Line(41) : Constant 'B40' is defined through itself");
}

TEST(Textbook, AConstantWithAnErrorIsReportedOnceOnItsLine) {
    const struct {
        std::vector<std::string> Source;
        std::vector<std::string> Messages;
    } cases[] = {
        {{"VAL EQU FFH", "MVI A,VAL", "MVI B,VAL"},
         {"Line(1) : Number must start with a digit: write 0FFH"}},
        {{"MVI A,VAL", "VAL EQU FFH"}, {"Line(2) : Number must start with a digit: write 0FFH"}},
        {{"X1 EQU X2", "X2 EQU FFH", "MVI A,X1"},
         {"Line(2) : Number must start with a digit: write 0FFH",
          "Line(1) : Constant 'X1' depends on 'X2', which has an error"}},
        {{"X2 EQU 1/0", "X1 EQU X2+1", "LXI H,X1"},
         {"Line(1) : Division by zero",
          "Line(2) : Constant 'X1' depends on 'X2', which has an error"}},
        {{"X0 EQU X1", "X1 EQU X2", "X2 EQU LATER/0", "LATER: NOP", "DW X0"},
         {"Line(1) : Constant 'X0' depends on 'X1', which has an error",
          "Line(2) : Constant 'X1' depends on 'X2', which has an error",
          "Line(3) : Division by zero"}},
    };
    // The first source line tags a failing case.
    for (const auto& c : cases) {
        auto a = Textbook(c.Source);
        EXPECT_FALSE(a->Result.CompileOK) << c.Source[0];
        EXPECT_EQ(a->Messages(), c.Messages) << c.Source[0];
    }
}

// Worked out: $ + 3 at 3007H is 300AH. size is 3015H - 3010H = 5, and the lines after end are
// never read.
TEST(Textbook, ForwardReferencesConstantsAndTheLocationCounter) {
    auto a = Textbook({
        "\torg 3000h",                 // 3000
        "\tlxi h,table+1",             // 3000: 21 11 30
        "\tmvi a,high(table)",         // 3003: 3E 30
        "\tmvi b,count",               // 3005: 06 03   count is defined at the bottom
        "\tjmp $+3",                   // 3007: C3 0A 30
        "\tdw table, $",               // 300A: 10 30 0A 30
        "\tdb low(table), 'x'-1",      // 300E: 10 77
        "table:\tdb 'ab''c', count*2", // 3010: 61 62 27 63 06
        "count\tequ 3",
        "size: equ $-table", // 3015 - 3010 = 5
        "\tmvi c,size",      // 3015: 0E 05
        "\tend",
        "\tthis line is not read",
    });
    ASSERT_TRUE(a->Result.CompileOK) << a->Messages()[0];
    EXPECT_EQ(a->Bytes(0x3000, 0x17), HexBytes("211130"
                                               "3E30"
                                               "0603"
                                               "C30A30"
                                               "10300A30"
                                               "1077"
                                               "6162276306"
                                               "0E05"));
    // 17H = 23 bytes, from 3000H up to 3016H.
    EXPECT_EQ(a->State.CodeLength, 0x17u);
    // Index 12 is the thirteenth line, the one after end.
    EXPECT_EQ(a->State.LinePlacements[12].Kind, TLinePlacement::lpNotRead);
}

TEST(Textbook, AConstantDefinedLaterThroughALabelIsFixedUp) {
    // LEN = 2005H - 2000H = 5, so MVI B gets 05 and LXI H gets 10 = 000AH.
    auto a = Textbook({"LEN EQU FINISH-START", "START: MVI B,LEN", "LXI H,LEN*2", "FINISH: HLT"});
    ASSERT_TRUE(a->Result.CompileOK) << a->Messages()[0];
    EXPECT_EQ(a->Bytes(0x2000, 6), HexBytes("0605210A0076"));
    EXPECT_EQ(BuildSymbolLines(a->State),
              (std::vector<std::string>{"0005 LEN", "2000 START", "2005 FINISH"}));
}

TEST(Textbook, EndWithAStartAddressAndDsSplitTheHexFile) {
    // DS 3 leaves a gap, so the HEX file holds a 2-byte record at 2000H and a 1-byte record at
    // 2005H (2002H + 3). Next comes a type 03 start-address record carrying 2000H from END START,
    // then the end-of-file record.
    auto a = Textbook({"\tORG 2000H", "START:\tMVI A,1", "\tDS 3", "\tHLT", "\tEND START"});
    ASSERT_TRUE(a->Result.CompileOK) << a->Messages()[0];
    EXPECT_EQ(a->Machine.KickOffAddress, 0x2000);
    EXPECT_EQ(BuildIntelHexLines(a->State, a->Machine),
              (std::vector<std::string>{":022000003E019F", ":012005007664", ":0400000300002000D9",
                                        ":00000001FF"}));
}

TEST(Textbook, FillDirectivesAndKickOffKeepTheirMeaning) {
    // The bytes start at 2000H although KickOff gives 2100H, so KickOff sets only KickOffAddress
    // here. 'Up' quoted and Down unquoted are both accepted.
    auto a = Textbook({"KickOff 2100H", "FillByte 3,'A'", "FillByteStep 4,0FEH,1,'Up'",
                       "FillByteStep 3,1,1,Down"});
    ASSERT_TRUE(a->Result.CompileOK) << a->Messages()[0];
    EXPECT_EQ(a->Bytes(0x2000, 10), HexBytes("414141FEFF01020100FE"));
    EXPECT_EQ(a->Machine.KickOffAddress, 0x2100);
}

// Single-instruction mode uses the labels of the previous compilation, matching lower-case loop to
// LOOP at 2000H. Its messages carry no Line(n) prefix.
TEST(Textbook, SingleInstructionModeRefusesDirectives) {
    auto a = Textbook({"LOOP: NOP"});
    TSingleInstruction one = AssembleSingleInstruction(a->State, a->Machine, "jmp loop");
    EXPECT_TRUE(one.Messages.empty());
    EXPECT_EQ(one.ByteCount, 3);
    EXPECT_EQ(std::vector<uint8_t>(one.Bytes, one.Bytes + 3), HexBytes("C30020"));
    one = AssembleSingleInstruction(a->State, a->Machine, "lxi h, 1234h");
    EXPECT_EQ(std::vector<uint8_t>(one.Bytes, one.Bytes + 3), HexBytes("213412"));
    one = AssembleSingleInstruction(a->State, a->Machine, "org 5");
    EXPECT_EQ(one.Messages,
              (std::vector<std::string>{"'ORG' is a directive: write an instruction here"}));
    one = AssembleSingleInstruction(a->State, a->Machine, "CPM B");
    EXPECT_EQ(one.Messages, (std::vector<std::string>{"Unknown instruction 'CPM'"}));
}

} // namespace

namespace {

// Binary mode, so golden files compare byte for byte, line ends included.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::filesystem::path(VANTRIX_FIXTURES) / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The symbol text and the source listing of lab7 must equal the stored golden files exactly.
TEST(Textbook, SymbolFileAndSourceListingOfALabProgramMatchTheGoldenFiles) {
    auto a = Textbook(ReadLines(std::filesystem::path(VANTRIX_FIXTURES) / "labs/lab7_data.asm"));
    ASSERT_TRUE(a->Result.CompileOK);
    EXPECT_EQ(BuildSymbolText(a->State), ReadFixture("lab7_data.sym"));
    EXPECT_EQ(BuildSourceListingText(a->State, a->Machine), ReadFixture("lab7_data.prn"));
}

} // namespace
