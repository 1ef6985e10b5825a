#pragma once
// Colours as the settings file and the options dialogs know them: a value is 00BBGGRRh for
// a fixed colour, FF000000h plus a system-colour index for a colour that follows the
// desktop, and 1FFFFFFFh for "no colour". 42 of them have names ("clNavy", "clBtnFace").

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrix {

using TColorValue = uint32_t;

namespace colors {
inline constexpr TColorValue SystemColorBase = 0xFF000000u;
inline constexpr TColorValue clBlack = 0x00000000;
inline constexpr TColorValue clMaroon = 0x00000080;
inline constexpr TColorValue clGreen = 0x00008000;
inline constexpr TColorValue clOlive = 0x00008080;
inline constexpr TColorValue clNavy = 0x00800000;
inline constexpr TColorValue clPurple = 0x00800080;
inline constexpr TColorValue clTeal = 0x00808000;
inline constexpr TColorValue clGray = 0x00808080;
inline constexpr TColorValue clSilver = 0x00C0C0C0;
inline constexpr TColorValue clRed = 0x000000FF;
inline constexpr TColorValue clLime = 0x0000FF00;
inline constexpr TColorValue clYellow = 0x0000FFFF;
inline constexpr TColorValue clBlue = 0x00FF0000;
inline constexpr TColorValue clFuchsia = 0x00FF00FF;
inline constexpr TColorValue clAqua = 0x00FFFF00;
inline constexpr TColorValue clWhite = 0x00FFFFFF;
inline constexpr TColorValue clWindowText = SystemColorBase + 8;
inline constexpr TColorValue clHighlight = SystemColorBase + 13;
inline constexpr TColorValue clHighlightText = SystemColorBase + 14;
inline constexpr TColorValue clBtnFace = SystemColorBase + 15;
inline constexpr TColorValue clNone = 0x1FFFFFFFu;
} // namespace colors

struct TNamedColor {
    std::string_view Name;
    TColorValue Value;
};

// The colour list of the colour boxes, in their order: the sixteen fixed colours, the
// twenty-five system colours (index 0 to 24), then clNone.
inline constexpr std::size_t NamedColorCount = 42;
const std::array<TNamedColor, NamedColorCount>& NamedColors();

// Index into NamedColors of a value, or -1 when it has no name.
int NamedColorIndex(TColorValue value);
// The value of a name, ignoring case; nothing for a name not in the list.
std::optional<TColorValue> ColorOfName(std::string_view name);

// The contrast of two fixed colours as the accessibility guidelines measure it (1 to 21,
// from their relative luminances); 0 when either follows the desktop or is clNone, whose
// shade is not known here.
double ContrastRatio(TColorValue a, TColorValue b);

// A colour as the file writes it: its name, else "$" and eight hexadecimal digits.
std::string ColorToText(TColorValue value);
// A colour name or a number ("$" or "0x" hexadecimal, or decimal, also negative as the
// 32-bit value it stands for); nothing for any other text.
std::optional<TColorValue> TextToColor(std::string_view text);

// A highlighter colour given as 0xRRGGBB.
constexpr TColorValue RgbToColor(uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

} // namespace vantrix
