/*
 * Tests the expression evaluator against a small symbol table. The cases cover number bases,
 * character constants, operators and their binding, HIGH and LOW, and the text of each error
 * message. They also cover the pending state for forward names, and the helpers for byte and word
 * range checks and label names.
 */
#include "core/assembler/expression.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace vantrix;

namespace {

// Names in upper case; PENDING is defined further down the program.
class TTableResolver : public TSymbolResolver {
public:
    // Keys must be upper case, because Resolve converts the name before looking it up.
    std::map<std::string, int32_t> Known{{"PORTA", 0x21}, {"TABLE", 0x2050}, {"COUNT", 10}};
    // Converts only ASCII a to z to upper case. PENDING is always reported as pending, and an
    // unknown name returns the default value, which the evaluator reports as an undefined label.
    TSymbolValue Resolve(std::string_view name) override {
        std::string upper(name);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (upper == "PENDING") return {TSymbolValue::svPending, 0};
        auto it = Known.find(upper);
        if (it == Known.end()) return {};
        return {TSymbolValue::svKnown, it->second};
    }
};

// The default location counter of 2000h is what "$" evaluates to.
TExpressionResult Eval(const std::string& text, uint32_t lc = 0x2000) {
    TTableResolver symbols;
    return EvaluateExpression(text, lc, symbols);
}

TEST(Expression, Values) {
    // Some cases show binding. "1 + 1 SHL 4" is 17, so SHL binds tighter than +, and "1 + 2 EQ 3"
    // is -1, true. "-1 SHR 8" gives FFh, so the shift works on 16 bits. "'AB'" puts the first
    // character in the high byte, and the unknown escape '\a' keeps the backslash as a character.
    const struct {
        const char* Text;
        int64_t Value;
    } cases[] = {
        {"0FFH", 255},
        {"0ffh", 255},
        {"2050H", 0x2050},
        {"25", 25},
        {"25D", 25},
        {"1010B", 10},
        {"17O", 15},
        {"17q", 15},
        {"0x1F", 31},
        {"0XFFFF", 65535},
        {"1BH", 0x1B},
        {"'A'", 65},
        {"''''", 39},
        {"'AB'", 0x4142},
        {"$", 0x2000},
        {"$+3", 0x2003},
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10/3", 3},
        {"10 MOD 3", 1},
        {"10 mod 3", 1},
        {"HIGH(TABLE)", 0x20},
        {"LOW(TABLE)", 0x50},
        {"high table + 1", 0x21},
        {"LOW(-1)", 0xFF},
        {"-1", -1},
        {"- 2 + +5", 3},
        {"PORTA", 0x21},
        {"table+count*2", 0x2064},
        {" ( ( 7 ) ) ", 7},
        {"'a'-'A'", 32},
        {"8 - 2 - 1", 5},
        {"HIGH(1234H)*256+LOW(1234H)", 0x1234},
        {"0F0H OR 0FH XOR 3", 0xFC},
        {"0F0H | 0FH ^ 3", 0xFC},
        {"1 OR 6 AND 3", 3},
        {"NOT 0", -1},
        {"NOT 1 EQ 1", 0},
        {"~0FFH AND 0FFFFH", 0xFF00},
        {"3 LT 4 AND 5 GE 5", -1},
        {"3 GT 4 OR 5 NE 5 OR 4 LE 3", 0},
        {"1 + 2 EQ 3", -1},
        {"1 + 1 SHL 4", 17},
        {"1 << 3 >> 1", 4},
        {"-1 SHR 8", 0xFF},
        {"8000H SHR 15", 1},
        {"1 SHR 40", 0},
        {"COUNT and 0ch", 8},
        {"\"A\"", 65},
        {"\"\"\"\"", 34},
        {"'\\n'", 10},
        {"\"\\0\"", 0},
        {"'\\''", 39},
        {"'\\a'", 0x5C61},
    };
    for (const auto& c : cases) {
        const TExpressionResult r = Eval(c.Text);
        EXPECT_EQ(r.Status, TExpressionResult::esValue) << c.Text << ": " << r.Error;
        EXPECT_EQ(r.Value, c.Value) << c.Text;
    }
}

TEST(Expression, ErrorsSayWhatToWrite) {
    // An operand inside unclosed parentheses reports the missing ')' instead of a missing
    // operator. So "(1 2)" and "5 6" give different messages.
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"FFH", "Number must start with a digit: write 0FFH"},
        {"SKP", "Undefined label 'SKP'"},
        {"12A", "'12A' is not a decimal number: write 12AH for hexadecimal"},
        {"12B", "'12B' is not a binary number: write 12BH for hexadecimal"},
        {"19O", "'19O' is not an octal number"},
        {"0x", "'0x' is not a decimal number"},
        {"0xG1", "'0xG1' is not a hexadecimal number"},
        {"1G0H", "'1G0H' is not a hexadecimal number"},
        {"5/0", "Division by zero"},
        {"5 MOD (3-3)", "Division by zero"},
        {"(5+1", "Missing ')': every '(' needs its ')'"},
        {"5+1)", "Unmatched ')': remove it or add '(' before it"},
        {"()", "Value expected inside '( )'"},
        {"5+", "Value expected after '+'"},
        {"HIGH", "Value expected after HIGH"},
        {"5 6", "Operator expected before '6'"},
        {"", "Value expected"},
        {"#3", "Unexpected '#3' in the expression"},
        {"'A", "Character constant not closed: write 'A' with both apostrophes"},
        {"''", "Empty character constant '': write one character"},
        {"'ABC'", "Character constant 'ABC' is too long: use DB for strings"},
        {"99999999999", "Number 99999999999 is too large"},
        {"0FFFFH*0FFFFH*0FFFFH", "Value of the expression is too large"},
        {"0FFFFFFFFH*0FFFFFFFFH", "Value of the expression is too large"},
        {"1 SHL 40", "Value of the expression is too large"},
        {"1 SHR -1", "Shift count -1 is negative"},
        {"(1 ORR 2)", "'ORR' is not an operator: operators are + - * / MOD SHL SHR EQ NE LT LE "
                      "GT GE NOT AND OR XOR HIGH LOW"},
        {"(1 2)", "Missing ')': every '(' needs its ')'"},
        {"5 AND", "Value expected after AND"},
        {"AND 5", "Value expected before AND"},
        {"(shl 1)", "Value expected before SHL"},
        {"HIGH NOT 0", "'NOT' here needs parentheses: write (NOT ...)"},
        {"-~1", "'~' here needs parentheses: write (~ ...)"},
        {"| 1", "Value expected before '|'"},
        {"5 <<", "Value expected after '<<'"},
        {"~", "Value expected after '~'"},
        {"\"A", "Character constant not closed: write \"A\" with both quotes"},
    };
    for (const auto& c : cases) {
        const TExpressionResult r = Eval(c.Text);
        // Both the status and the exact message text are checked, so any rewording of an error
        // breaks this test.
        EXPECT_EQ(r.Status, TExpressionResult::esError) << c.Text;
        EXPECT_EQ(r.Error, c.Error) << c.Text;
    }
}

TEST(Expression, ANameDefinedLaterLeavesTheValuePending) {
    const TExpressionResult plain = Eval("PENDING");
    EXPECT_EQ(plain.Status, TExpressionResult::esPending);
    // SingleName is true only for a bare name. Adding an operator or parentheses clears it.
    EXPECT_TRUE(plain.SingleName);
    EXPECT_EQ(Eval("PENDING+1").Status, TExpressionResult::esPending);
    EXPECT_FALSE(Eval("PENDING+1").SingleName);
    EXPECT_FALSE(Eval("(PENDING)").SingleName);
    // A divisor that is not known yet is no division by zero; a syntax error still wins.
    EXPECT_EQ(Eval("10/PENDING").Status, TExpressionResult::esPending);
    EXPECT_EQ(Eval("PENDING+").Status, TExpressionResult::esError);
    EXPECT_TRUE(Eval("TABLE").SingleName);
}

TEST(Expression, RangeChecksAndNames) {
    // A byte accepts -128 through 255, and a word accepts values up to 65535.
    EXPECT_EQ(ByteRangeError(255), "");
    EXPECT_EQ(ByteRangeError(-128), "");
    EXPECT_EQ(ByteRangeError(300), "Value 300 does not fit in a byte");
    EXPECT_EQ(ByteRangeError(-129), "Value -129 does not fit in a byte");
    EXPECT_EQ(WordRangeError(65535), "");
    EXPECT_EQ(WordRangeError(65536), "Value 65536 does not fit in a word");
    // As these cases show, names may contain letters, digits, _, ? and @. They may not start with
    // a digit, contain -, or be empty.
    EXPECT_TRUE(IsTextbookName("LOOP_1"));
    EXPECT_TRUE(IsTextbookName("?tmp@"));
    EXPECT_FALSE(IsTextbookName("1LOOP"));
    EXPECT_FALSE(IsTextbookName("A-B"));
    EXPECT_FALSE(IsTextbookName(""));
}

} // namespace
