#pragma once
// Numbers typed into the debug screen's input boxes. By default they are decimal unless
// they end in H or B; with hexadecimal input on they are hexadecimal with or without H,
// like every number the screen shows, and a refused one comes back with its reason.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrix {

struct TTypedNumber {
    int32_t Value = -1; // 0..maxValue, or the negative codes of ParseNumber
    std::string Reason; // why it was refused (hexadecimal input only); empty when read
    bool Ok() const { return Value >= 0; }
};

// Reads text as ParseNumber does, or, with hexInput, as 1 to 4 hexadecimal digits with an
// optional H (blanks around it ignored) no greater than maxValue.
TTypedNumber ReadTypedNumber(std::string_view text, bool hexInput, uint32_t maxValue = 0xFFFF);

// The prompt of an input box asked again: the old prompt and the reason below it.
std::string PromptWithReason(const std::string& prompt, const std::string& reason);

} // namespace vantrix
