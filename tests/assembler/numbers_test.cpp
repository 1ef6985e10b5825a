/*
 * Tests the number parsing and formatting helpers. The cases pin down which prefixes, suffixes and
 * digits are accepted, and which negative error code each kind of bad text returns.
 */
#include "core/assembler/numbers.h"

#include <gtest/gtest.h>

using namespace vantrix;

struct NumberCase {
    const char* text;
    int32_t expected;
};

TEST(ParseNumber, ReadsEveryFormAndErrorCode) {
    // -1 is returned for empty text, -2 for values above 65535 or below zero, and -3 for bad
    // characters, a trailing space included. Unlike the expression evaluator, FFH is accepted
    // here.
    const NumberCase cases[] = {
        {"", -1},
        {"0", 0},
        {"00000000000", 0},
        {"H", 0},
        {"0H", 0},
        {"000H", 0},
        {"0B", 0},
        {"0FFH", 255},
        {"0ffh", 255},
        {"FFH", 255},
        {"1010B", 10},
        {"00001010b", 10},
        {"65535", 65535},
        {"65536", -2},
        {"0FFFFFH", -2},
        {"12A", -3},
        {"0FFX", -3},
        {"0x1F", 31},
        {"$FF", 255},
        {"FFFFH", 65535},
        {"0FFFFH", 65535},
        {"10000H", -2},
        {"1111111111111111B", 65535},
        {"11111111111111111B", -2},
        {"12B", -3},
        {"999999", -2},
        {"1000000", -2},
        {"-1", -2},
        {"A", -3},
        {"+12", 12},
        {" 7", 7},
        {"7 ", -3},
        {"-", -3},
        {"$", -3},
        {"+X1F", 31},
        {"+0X1F", -3},
        {" 0x1F", -3},
        {"-0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParseHex, UsesLastFourDigitsAndRejectsOthers) {
    // Only the last four hex digits are kept, so 12345 gives 2345h. Empty text gives -4.
    const NumberCase cases[] = {
        {"", -4},   {"1FFFF", 0xFFFF}, {"12345", 0x2345}, {"H", -3},
        {"0G", -3}, {"3e", 0x3E},      {"3EH", 0x3E},     {"C30020", 0x0020},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHex(c.text), c.expected) << c.text;
    EXPECT_EQ(ParseBinary(""), -4);
    EXPECT_EQ(ParseBinary("B"), -3);
    EXPECT_EQ(ParseBinary("102"), -3);
}

TEST(FormatOctal, PadsToThreeDigits) {
    // Always three octal digits, padded with zeros on the left: 8 gives 010.
    EXPECT_EQ(FormatOctal(255), "377");
    EXPECT_EQ(FormatOctal(8), "010");
    EXPECT_EQ(FormatOctal(0), "000");
    EXPECT_EQ(FormatOctal(7), "007");
    EXPECT_EQ(FormatOctal(64), "100");
}
