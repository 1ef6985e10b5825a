/*
 * Turns typed text into a TTypedNumber. Decimal input goes straight to ParseNumber with no reason.
 * Hexadecimal input is checked against maxValue and gets a reason text for each refusal, which
 * PromptWithReason places under the input box's prompt.
 */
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
    const int32_t value = ParseHexInput(text);
    // The limit is written as a word when maxValue exceeds a byte and as a byte otherwise, so the
    // default 0xFFFF and a limit of 0xFF each show in their own width.
    const std::string limit =
        maxValue > 0xFF ? HexWord(uint16_t(maxValue)) : HexByte(uint8_t(maxValue));
    std::string_view shown = text;
    while (!shown.empty() && shown.front() == ' ')
        shown.remove_prefix(1);
    while (!shown.empty() && shown.back() == ' ')
        shown.remove_suffix(1);
    // A lone H holds no digits, so it gets the same "Enter a value" message as empty input rather
    // than the not-hexadecimal one.
    if (value == nrEmpty || (value == nrNotNumber && (shown == "H" || shown == "h"))) {
        result.Value = value;
        result.Reason = "Enter a hexadecimal value from 0 to " + limit + " (H is optional)";
    } else if (value == nrNotNumber) {
        result.Value = value;
        result.Reason = Quoted(shown);
        result.Reason += " is not hexadecimal: use the digits 0-9 and A-F (H is optional)";
    } else if (value == nrTooBig || uint32_t(value) > maxValue) {
        result.Value = nrTooBig;
        result.Reason = Quoted(shown);
        result.Reason += " is greater than ";
        result.Reason += limit;
    } else {
        result.Value = value;
    }
    return result;
}

std::string PromptWithReason(const std::string& prompt, const std::string& reason) {
    return prompt + "\n\u00BB " + reason;
}

} // namespace vantrix
