/*
 * Checks SplitTextbookLine, which cuts one source line into labels, an optional name before EQU, a
 * mnemonic and operands, and reports an unclosed quote through Error. Joined prints each list as
 * bracketed parts so that empty operands stay visible.
 */
#include "core/assembler/textbook_line.h"

#include <gtest/gtest.h>

using namespace vantrix;

namespace {

// Each part is wrapped in brackets, so empty entries show as "[]": "DB 1,,2," gives "[1][][2][]".
std::string Joined(const std::vector<std::string_view>& parts) {
    std::string out;
    for (std::string_view p : parts) {
        out += '[';
        out += p;
        out += ']';
    }
    return out;
}

// The table's rules are these. Several labels may precede a mnemonic, each ending in a colon. A
// name is taken only when the next word is exactly EQU, so "EQUAL EQUX 5" has no name and keeps
// "EQUX 5" as one operand. Commas inside quotes or parentheses do not split operands, and ';'
// inside quotes does not start a comment.
TEST(TextbookLine, CutsLabelsNameMnemonicAndOperands) {
    const struct {
        const char* Line;
        const char* Labels;
        const char* Name;
        const char* Mnemonic;
        const char* Operands;
    } cases[] = {
        {"\tLXI\tH,2050H", "", "", "LXI", "[H][2050H]"},
        {"LOOP:\tMOV A, M ; add", "[LOOP]", "", "MOV", "[A][M]"},
        {"LOOP:MVI A,':'", "[LOOP]", "", "MVI", "[A][':']"},
        {"A1: B1:  NOP", "[A1][B1]", "", "NOP", ""},
        {"DONE:", "[DONE]", "", "", ""},
        {"DONE: ; only a label", "[DONE]", "", "", ""},
        {"PORTA EQU 21H", "", "PORTA", "EQU", "[21H]"},
        {"porta\tequ\t21h;x", "", "porta", "equ", "[21h]"},
        {"SIZE: EQU $-TABLE", "[SIZE]", "", "EQU", "[$-TABLE]"},
        {"  DB 'Hi, there; ok', 0DH,'''',0", "", "", "DB", "['Hi, there; ok'][0DH][''''][0]"},
        {"DW HIGH(A,B), (1,2)", "", "", "DW", "[HIGH(A,B)][(1,2)]"},
        {"DB 1,,2,", "", "", "DB", "[1][][2][]"},
        {"   ", "", "", "", ""},
        {"; comment", "", "", "", ""},
        {"EQUAL EQUX 5", "", "", "EQUAL", "[EQUX 5]"},
        {"END", "", "", "END", ""},
    };
    for (const auto& c : cases) {
        // A fresh line object for each row, so no row can see another's parts.
        TTextbookLine line;
        // Every row here splits successfully; blank and comment-only lines give all parts empty.
        EXPECT_TRUE(SplitTextbookLine(c.Line, line)) << c.Line;
        EXPECT_EQ(Joined(line.Labels), c.Labels) << c.Line;
        EXPECT_EQ(line.Name, c.Name) << c.Line;
        EXPECT_EQ(line.Mnemonic, c.Mnemonic) << c.Line;
        EXPECT_EQ(Joined(line.Operands), c.Operands) << c.Line;
    }
}

// The same object is reused after a failed split, so a successful split must clear the earlier
// Error.
TEST(TextbookLine, AnOpenQuoteIsAnError) {
    TTextbookLine line;
    EXPECT_FALSE(SplitTextbookLine("DB 'abc", line));
    EXPECT_EQ(line.Error, "Missing closing apostrophe: close the text with '");
    EXPECT_TRUE(SplitTextbookLine("LOOP: NOP", line));
    EXPECT_EQ(line.Error, "") << "a reused line starts clean";
    // TrimBlanks removes spaces and tabs at both ends only; the blank between x and y stays.
    EXPECT_EQ(TrimBlanks(" \t x y\t "), "x y");
}

} // namespace
