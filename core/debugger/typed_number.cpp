#include "core/debugger/typed_number.h"

#include "core/assembler/numbers.h"

namespace vantrix {

namespace {
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted += text;
    quoted += '\'';
    return quoted;
}
} // namespace

TTypedNumber ReadTypedNumber(std::string_view text, bool hexInput, uint32_t maxValue) {
    TTypedNumber result;
    if (!hexInput) {
        result.Value = ParseNumber(text);
        return result;
    }
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string_view digits = text;
    if (!digits.empty() && (digits.back() == 'H' || digits.back() == 'h')) digits.remove_suffix(1);
    const std::string limit =
        maxValue > 0xFF ? HexWord(uint16_t(maxValue)) : HexByte(uint8_t(maxValue));
    if (digits.empty()) {
        result.Value = text.empty() ? nrEmpty : nrNotNumber;
        result.Reason = "Enter a hexadecimal value from 0 to " + limit + " (H is optional)";
        return result;
    }
    uint32_t value = 0;
    for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0) {
            result.Value = nrNotNumber;
            result.Reason = Quoted(text);
            result.Reason += " is not hexadecimal: use the digits 0-9 and A-F (H is optional)";
            return result;
        }
        if (value <= 0xFFFF) value = value * 16 + uint32_t(d);
    }
    if (value > maxValue) {
        result.Value = nrTooBig;
        result.Reason = Quoted(text);
        result.Reason += " is greater than ";
        result.Reason += limit;
        return result;
    }
    result.Value = int32_t(value);
    return result;
}

std::string PromptWithReason(const std::string& prompt, const std::string& reason) {
    return prompt + "\n\u00BB " + reason;
}

} // namespace vantrix
