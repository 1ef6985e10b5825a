/*
 * Drives the calculator engine through key scripts and through direct calls on TCalculatorState,
 * checking the display text and the count ExecuteCalculatorCommands returns. ParseKeyScript turns
 * characters and brace-wrapped key names into command ids, which are then applied in order to one
 * state. DisplayText renders the result in the current base. The table fixes the engine's rules:
 * 32-bit entry, left-to-right evaluation, repeated equals, sticky errors, logical-mode operators,
 * backspace, clear and base changes.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/calculator/calculator_commands.h"
#include "core/calculator/calculator_state.h"

using namespace numerra;

namespace {

struct TKeyCase {
    // Beeps is the value ExecuteCalculatorCommands must return for the whole script.
    const char* Keys; // key script, starting from base 16 and arithmetic mode
    const char* Display;
    int Beeps;
};

// Lets gtest print a failing parameter as its key script.
std::ostream& operator<<(std::ostream& os, const TKeyCase& c) {
    return os << c.Keys;
}

class CalculatorKeys : public testing::TestWithParam<TKeyCase> {};

TEST_P(CalculatorKeys, ShowsDisplayText) {
    const TKeyCase& c = GetParam();
    std::string error;
    auto commands = ParseKeyScript(c.Keys, &error);
    // On a parse failure the case stops with the parser's message instead of running a missing
    // command list.
    ASSERT_TRUE(commands) << error;
    TCalculatorState state;
    EXPECT_EQ(ExecuteCalculatorCommands(state, *commands), c.Beeps);
    EXPECT_EQ(state.DisplayText(), c.Display);
}

const std::string ManyEquals(40, '=');
// FFFFFFFF squared already overflows, and forty repeated equals keep multiplying until the value
// lies beyond every finite double. The mode switch, NOT, AND 5 and clr that follow must then still
// leave 0 with no beep.
const std::string HugeChain = "FFFFFFFF*FFFFFFFF" + ManyEquals + "{mode}~&5={clr}";

// Worked cases. {dec}2+3*4= is (2+3)*4 = 20, since there is no precedence. 5+3== adds 3 again to
// reach 11. An operator typed right after another leaves the first one pending: 5+*3= gives 8 and
// 6-+2= gives 4. 7/2= shows 3 but keeps 3.5, so *2= gives 7. The tenth decimal digit of 4294967296
// and each hex letter in decimal are refused with a beep. In logical mode, 1<4= gives 10h, while a
// shift by 20h leaves 1. ~ acts at once on the shown value, and a digit typed after it is appended
// (F then 1 gives F1). A{dec}5 shows 10, then appends 5 to give 105.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorKeys,
    testing::Values(
        // Digit entry and the 32-bit limit.
        TKeyCase{"", "0", 0}, TKeyCase{"FFFFFFFF", "FFFFFFFF", 0},
        TKeyCase{"FFFFFFFFF", "FFFFFFFF", 1}, TKeyCase{"{dec}4294967295", "4294967295", 0},
        TKeyCase{"{dec}4294967296", "429496729", 1}, TKeyCase{"{dec}1abcdef", "1", 6},
        TKeyCase{"00012", "12", 0},
        // Left to right, no precedence; repeated "=" and the kept operand.
        TKeyCase{"{dec}2+3*4=", "20", 0}, TKeyCase{"{dec}5+3=", "8", 0},
        TKeyCase{"{dec}5+3==", "11", 0}, TKeyCase{"{dec}10-3=", "7", 0},
        TKeyCase{"{dec}10-3==", "less than 0", 0}, TKeyCase{"{dec}10-3=2=", "5", 0},
        TKeyCase{"5==", "5", 0}, TKeyCase{"=", "0", 0}, TKeyCase{"{dec}5+*3=", "8", 0},
        TKeyCase{"{dec}6-+2=", "4", 0},
        // Real division keeps the fraction.
        TKeyCase{"{dec}7/2=", "3", 0}, TKeyCase{"{dec}7/2=*2=", "7", 0},
        // Errors, sticky until Clr.
        TKeyCase{"FFFFFFFF+1=", "overflow", 0}, TKeyCase{"FFFFFFFF+1={clr}", "0", 0},
        TKeyCase{"FFFFFFFF+1={clr}2+3=", "5", 0}, TKeyCase{"FFFFFFFF*FFFFFFFF=", "overflow", 0},
        TKeyCase{"3-5=", "less than 0", 0}, TKeyCase{"3-5=7+9=", "less than 0", 0},
        TKeyCase{"7/0=", "div by 0", 0}, TKeyCase{"7/0={clr}5+1=", "6", 0},
        TKeyCase{"7/0={bs}", "div by 0", 1},
        // A chain of products that ends beyond every finite double stays an error, and the
        // logical operators on it are harmless.
        TKeyCase{HugeChain.c_str(), "0", 0},
        // Logical mode.
        TKeyCase{"{mode}F0&3C=", "30", 0}, TKeyCase{"{mode}F0|F=", "FF", 0},
        TKeyCase{"{mode}FF^F=", "F0", 0}, TKeyCase{"{mode}1<4=", "10", 0},
        TKeyCase{"{mode}1<20=", "1", 0}, TKeyCase{"{mode}80000000<1=", "0", 0},
        TKeyCase{"{mode}80000000>1F=", "1", 0}, TKeyCase{"{mode}5~", "FFFFFFFA", 0},
        TKeyCase{"{mode}~", "FFFFFFFF", 0}, TKeyCase{"{mode}FFFFFFF0~1", "F1", 0},
        TKeyCase{"{mode}5&~", "FFFFFFFA", 0}, TKeyCase{"{dec}7/2={mode}&3=", "3", 0},
        // Operator keys outside their mode do nothing, without a beep.
        TKeyCase{"{mode}5+3*", "53", 0}, TKeyCase{"5|3&1^~<>", "531", 0},
        // Backspace.
        TKeyCase{"12{bs}", "1", 0}, TKeyCase{"12{bs}{bs}{bs}", "0", 1},
        TKeyCase{"12={bs}", "12", 1}, TKeyCase{"{bs}", "0", 1},
        // Clr: only the number after a digit, the pending operation after an operator.
        TKeyCase{"12+3{clr}5=", "17", 0}, TKeyCase{"12+{clr}5=", "5", 0},
        // Base changes keep the value and the number being typed.
        TKeyCase{"FF{dec}", "255", 0}, TKeyCase{"FF{base}", "255", 0},
        TKeyCase{"FF{base}{base}", "FF", 0}, TKeyCase{"A{dec}5", "105", 0},
        TKeyCase{"{dec}{dec}255{hex}{hex}", "FF", 0}));

// Truncates toward zero and wraps modulo 2^32. For example, -1 gives FFFFFFFF, -0.5 gives 0,
// 2^32+5 gives 5, and 1e300 gives its remainder modulo 2^32. Infinity and NaN give 0.
TEST(CalculatorState, IntegerPartKeepsLow32BitsOfAnyValue) {
    EXPECT_EQ(IntegerPart(3.9), 3u);
    EXPECT_EQ(IntegerPart(-1), 0xFFFFFFFFu);
    EXPECT_EQ(IntegerPart(-0.5), 0u);
    EXPECT_EQ(IntegerPart(4294967296.0 + 5), 5u);
    EXPECT_EQ(IntegerPart(1e300), static_cast<uint32_t>(std::fmod(1e300, 4294967296.0)));
    EXPECT_EQ(IntegerPart(std::numeric_limits<double>::infinity()), 0u);
    EXPECT_EQ(IntegerPart(std::numeric_limits<double>::quiet_NaN()), 0u);
}

// Each refused call returns false, and every field must still equal the copy taken before it.
TEST(CalculatorState, RefusedOperationsChangeNothing) {
    TCalculatorState state;
    state.EnterDigit('5');
    const TCalculatorState before = state;
    EXPECT_FALSE(state.ApplyOperator('x'));
    EXPECT_FALSE(state.SetBase(8));
    EXPECT_FALSE(state.EnterDigit('G'));
    EXPECT_EQ(state.Value, before.Value);
    EXPECT_EQ(state.PendingOp, before.PendingOp);
    EXPECT_EQ(state.Base, before.Base);
    EXPECT_EQ(state.NewEntry, before.NewEntry);
}

// No DisplayText call comes between the keys, so the error must be recorded in the state when 3-5
// is evaluated, not detected when the display is built.
TEST(CalculatorState, ErrorShowsEvenWithoutDisplayBetweenKeys) {
    TCalculatorState state;
    state.EnterDigit('3');
    state.ApplyOperator('-');
    state.EnterDigit('5');
    state.ApplyOperator('=');
    state.ApplyOperator('+');
    state.EnterDigit('9');
    state.ApplyOperator('='); // back in range, but the error stays until Clear
    EXPECT_EQ(state.DisplayText(), "less than 0");
    state.Clear();
    EXPECT_EQ(state.DisplayText(), "0");
}

// Index 0 is arithmetic mode and 1 is logical mode. In arithmetic mode, cmOperator4 divides 6 by 3
// to give 2. In logical mode it inverts 6 at once, giving FFFFFFF9.
TEST(CalculatorCommands, OperatorButtonsFollowTheMode) {
    TCalculatorState state;
    for (int command : {cmOperator1, cmOperator2, cmOperator3, cmOperator4})
        EXPECT_STRNE(OperatorCaption(command, 0), OperatorCaption(command, 1));
    EXPECT_STREQ(OperatorCaption(cmOperator4, 1), "~");

    // 6 / 3 with the button in arithmetic mode; 6 ~ in logical mode.
    ExecuteCalculatorCommands(state, {cmDigit0 + 6, cmOperator4, cmDigit0 + 3, cmEquals});
    EXPECT_EQ(state.DisplayText(), "2");
    ExecuteCalculatorCommands(state, {cmSwitchMode, cmClear, cmDigit0 + 6, cmOperator4});
    EXPECT_EQ(state.DisplayText(), "FFFFFFF9");
    // A command outside the engine is reported as crNotEngine, so the caller handles it.
    EXPECT_EQ(ExecuteCalculatorCommand(state, cmToggleOnTop), TCommandResult::crNotEngine);
}

// In arithmetic mode the shift button is ignored, so 1 and 4 join into 14. After Clear and the
// mode switch, the same keys shift 1 left by 4 to give 10h.
TEST(CalculatorCommands, ShiftButtonsOnlyInLogicalMode) {
    TCalculatorState state;
    ExecuteCalculatorCommands(state, {cmDigit0 + 1, cmShiftLeftButton, cmDigit0 + 4, cmEquals});
    EXPECT_EQ(state.DisplayText(), "14");
    ExecuteCalculatorCommands(
        state, {cmClear, cmSwitchMode, cmDigit0 + 1, cmShiftLeftButton, cmDigit0 + 4, cmEquals});
    EXPECT_EQ(state.DisplayText(), "10");
}

// Unknown names are quoted with their braces. Positions are 1-based: the space in "12 3" is
// character 3, and the open brace of "1{clr" is character 2.
TEST(KeyScript, RejectsWhatIsNoKey) {
    struct {
        const char* Script;
        const char* Message;
    } cases[] = {{"{foo}", "unknown key name {foo}"},
                 {"12 3", "unknown key character ' ' at position 3"},
                 {"1{clr", "unclosed key name at position 2"},
                 {"{}", "unknown key name {}"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseKeyScript(c.Script, &error)) << c.Script;
        EXPECT_EQ(error, c.Message);
    }
}

TEST(KeyScript, NamesAreCaseInsensitive) {
    // Passing nullptr for the error text is accepted when parsing succeeds.
    auto commands = ParseKeyScript("{CLR}{Bs}{base}{hex}{dec}{mode}", nullptr);
    ASSERT_TRUE(commands);
    EXPECT_EQ(*commands, (std::vector<int>{cmClear, cmBackspace, cmToggleBase, cmBaseHex, cmBaseDec,
                                           cmSwitchMode}));
}

} // namespace
