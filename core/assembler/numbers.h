#pragma once
// How the system reads numbers a person types and hexadecimal text it produces itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

// Negative results of the number readers.
constexpr int32_t nrEmpty = -1;       // nothing was given
constexpr int32_t nrTooBig = -2;      // does not fit in 16 bits, or text too long
constexpr int32_t nrNotNumber = -3;   // not a number
constexpr int32_t nrEmptyDirect = -4; // empty text passed straight to ParseHex/ParseBinary

int32_t ParseNumber(std::string_view text);
int32_t ParseHex(std::string_view text);
int32_t ParseBinary(std::string_view text);
// Hexadecimal input: hexadecimal digits with an optional H, blanks around ignored; the value
// 0..65535 or the codes of ParseNumber (-1 empty, -2 greater than a word, -3 not a number).
int32_t ParseHexInput(std::string_view text);
std::string FormatOctal(unsigned value);

// Upper-case hexadecimal without suffix.
std::string HexByte(uint8_t value);
std::string HexWord(uint16_t value);

} // namespace vantrix
