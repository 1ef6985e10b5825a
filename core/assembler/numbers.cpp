/*
 * Reads numbers a person types in decimal, binary with a B suffix or hexadecimal with an H suffix,
 * reporting failures as the negative nr codes. It also formats values as hexadecimal bytes and
 * words or as octal. ParseNumber upper-cases the text, strips leading zeros and picks the base
 * from the last character. It hands binary and hexadecimal text to ParseDigits and decimal text to
 * ConvertInteger. ParseHexInput is a separate reader for fields that take only hexadecimal.
 */
#include "core/assembler/numbers.h"

#include "core/text/ascii.h"

namespace vantrix {

namespace {

using ascii::HexDigitValue;

// Suffix-stripped digits in the given base; the value is taken from the last
// maxDigits digits only.
int32_t ParseDigits(std::string_view text, char suffix, int base, std::size_t maxDigits) {
    if (text.empty()) return nrEmptyDirect;
    std::string s = ascii::UpperText(text);
    // The suffix is optional, so "1F" and "1FH" read the same, but the suffix alone is not a
    // number.
    if (s.back() == suffix) {
        s.pop_back();
        if (s.empty()) return nrNotNumber;
    }
    for (char c : s) {
        const int d = HexDigitValue(c);
        if (d < 0 || d >= base) return nrNotNumber;
    }
    // Only the last maxDigits digits count: "12345" through ParseHex gives 0x2345.
    const std::size_t from = s.size() > maxDigits ? s.size() - maxDigits : 0;
    int32_t value = 0;
    for (std::size_t i = from; i < s.size(); ++i)
        value = value * base + HexDigitValue(s[i]);
    return value;
}

// A signed integer as the system's string-to-integer conversion reads it: leading
// blanks, an optional sign, then decimal digits or hexadecimal digits after "$" or "X".
bool ConvertInteger(std::string_view s, int64_t& out) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    // Only "$" or "X" introduce hexadecimal: after a blank or a sign, "0X1F" is not a number.
    if (i < s.size() && (s[i] == '$' || s[i] == 'X' || s[i] == 'x')) {
        base = 16;
        ++i;
    }
    if (i >= s.size()) return false;
    int64_t value = 0;
    for (; i < s.size(); ++i) {
        const int d = HexDigitValue(s[i]);
        if (d < 0 || d >= base) return false;
        value = value * base + d;
        // Giving up past 0xFFFFFFFF keeps the int64_t accumulator from overflowing on long input.
        if (value > 0xFFFFFFFFLL) return false;
    }
    out = negative ? -value : value;
    return true;
}

} // namespace

int32_t ParseNumber(std::string_view text) {
    if (text.empty()) return nrEmpty;
    std::string s = ascii::UpperText(text);
    // Stripping leading zeros first lets "0000FFH" pass the length limits below; an empty rest, or
    // a lone B or H, reads as 0.
    const std::size_t zeros = s.find_first_not_of('0');
    s.erase(0, zeros == std::string::npos ? s.size() : zeros);
    if (s.empty() || s == "B" || s == "H") s.assign(1, '0');
    const char last = s.back();
    if (last == 'B') {
        // The limits are 16 binary digits plus B here, 4 hex digits plus H below, and 6 decimal
        // characters, enough for "65535" or a sign before it.
        if (s.size() > 17) return nrTooBig;
        return ParseBinary(s);
    }
    if (last == 'H') {
        if (s.size() > 5) return nrTooBig;
        return ParseHex(s);
    }
    if (s.size() > 6) return nrTooBig;
    int64_t value = 0;
    // Because s is upper-case, "$1F" and "X1F" also read as hexadecimal here; a negative result is
    // reported as nrTooBig.
    if (!ConvertInteger(s, value)) return nrNotNumber;
    if (value < 0 || value > 65535) return nrTooBig;
    return int32_t(value);
}

int32_t ParseHex(std::string_view text) {
    return ParseDigits(text, 'H', 16, 4);
}

int32_t ParseBinary(std::string_view text) {
    return ParseDigits(text, 'B', 2, 16);
}

std::string FormatOctal(unsigned value) {
    std::string digits;
    do {
        // Digits are built from the lowest three bits up, then padded to at least three: 8 gives
        // "010", 511 gives "777".
        digits.insert(digits.begin(), char('0' + (value & 7u)));
        value >>= 3;
    } while (value != 0);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    return digits;
}

std::string HexByte(uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 15]};
}

std::string HexWord(uint16_t value) {
    return HexByte(uint8_t(value >> 8)) + HexByte(uint8_t(value));
}

int32_t ParseHexInput(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return nrEmpty;
    // A single trailing H or h is dropped; "H" alone then leaves nothing and is not a number.
    if (text.back() == 'H' || text.back() == 'h') text.remove_suffix(1);
    if (text.empty()) return nrNotNumber;
    uint32_t value = 0;
    for (char c : text) {
        const int d = HexDigitValue(c);
        if (d < 0) return nrNotNumber;
        // Past 0xFFFF the value stops growing, so it cannot overflow while later digits are still
        // checked: "10000" reaches 0x10000 and ends as nrTooBig.
        if (value <= 0xFFFF) value = value * 16 + uint32_t(d);
    }
    return value > 0xFFFF ? nrTooBig : int32_t(value);
}

} // namespace vantrix
