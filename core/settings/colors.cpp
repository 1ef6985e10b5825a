/*
 * Converts colour values to and from settings text, trying a fixed table of names first, then "$"
 * or "0x" hexadecimal, then signed decimal. It also gives the contrast ratio of two plain RGB
 * colours. Name lookups scan the table in order, so a value's index is its position there.
 */
#include "core/settings/colors.h"

#include "core/text/ascii.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrix {

namespace {

using ascii::HexDigitValue;

// Up to eight hexadecimal digits.
std::optional<uint32_t> ParseHexDigits(std::string_view digits) {
    // At most eight digits, so the 32-bit value cannot overflow; an empty string is rejected.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0) return std::nullopt;
        // Each digit shifts the value one nibble, e.g. "1F" gives 1 then 0x1F = 31.
        value = value << 4 | uint32_t(d);
    }
    return value;
}

// A signed or unsigned 32-bit decimal number.
std::optional<uint32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit accumulator.
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    // A negative number may reach -2147483648; a positive one up to 0xFFFFFFFF, e.g. "-1" gives
    // 0xFFFFFFFF.
    if (negative ? value > 0x80000000ull : value > 0xFFFFFFFFull) return std::nullopt;
    return negative ? uint32_t(-int64_t(value)) : uint32_t(value);
}

} // namespace

const std::array<TNamedColor, NamedColorCount>& NamedColors() {
    using namespace colors;
    // System colours are numbered from this base in table order, from clScrollBar upward.
    constexpr TColorValue sys = SystemColorBase;
    static constexpr std::array<TNamedColor, NamedColorCount> list = {{
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clScrollBar", sys + 0},
        {"clBackground", sys + 1},
        {"clActiveCaption", sys + 2},
        {"clInactiveCaption", sys + 3},
        {"clMenu", sys + 4},
        {"clWindow", sys + 5},
        {"clWindowFrame", sys + 6},
        {"clMenuText", sys + 7},
        {"clWindowText", sys + 8},
        {"clCaptionText", sys + 9},
        {"clActiveBorder", sys + 10},
        {"clInactiveBorder", sys + 11},
        {"clAppWorkSpace", sys + 12},
        {"clHighlight", sys + 13},
        {"clHighlightText", sys + 14},
        {"clBtnFace", sys + 15},
        {"clBtnShadow", sys + 16},
        {"clGrayText", sys + 17},
        {"clBtnText", sys + 18},
        {"clInactiveCaptionText", sys + 19},
        {"clBtnHighlight", sys + 20},
        {"cl3DDkShadow", sys + 21},
        {"cl3DLight", sys + 22},
        {"clInfoText", sys + 23},
        {"clInfoBk", sys + 24},
        {"clNone", clNone},
    }};
    return list;
}

int NamedColorIndex(TColorValue value) {
    const auto& list = NamedColors();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Value == value) return int(i);
    return -1;
}

std::optional<TColorValue> ColorOfName(std::string_view name) {
    for (const TNamedColor& c : NamedColors())
        if (ascii::SameText(c.Name, name)) return c.Value;
    return std::nullopt;
}

std::string ColorToText(TColorValue value) {
    const int index = NamedColorIndex(value);
    // A value with a name is written as that name; any other as "$" and eight uppercase
    // hexadecimal digits.
    if (index >= 0) return std::string(NamedColors()[std::size_t(index)].Name);
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", unsigned(value));
    return text;
}

std::optional<TColorValue> TextToColor(std::string_view text) {
    // Names are tried first, with case ignored, and only then the number forms.
    if (auto named = ColorOfName(text)) return named;
    if (!text.empty() && text[0] == '$') return ParseHexDigits(text.substr(1));
    // "0x" needs at least one digit after it; "0x" alone falls through to ParseDecimal and fails.
    if (text.size() > 2 && text[0] == '0' && ascii::Lower(text[1]) == 'x')
        return ParseHexDigits(text.substr(2));
    return ParseDecimal(text);
}

double ContrastRatio(TColorValue a, TColorValue b) {
    // A set high byte marks a value that is no RGB colour, so the ratio is 0 for it.
    if ((a | b) & 0xFF000000u) return 0; // system colours and clNone
    const auto luminance = [](TColorValue c) {
        const auto linear = [](unsigned channel) {
            // Each channel is converted from its gamma-encoded form to linear light before
            // weighting, red in the low byte and blue in the third.
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c & 0xFF) + 0.7152 * linear((c >> 8) & 0xFF) +
               0.0722 * linear((c >> 16) & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    // The result runs from 1 for equal luminance to 21 for black against white: (1 + 0.05) / (0 +
    // 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace vantrix
