#pragma once
// The debugger's settings as the options dialog edits them, with their defaults: the
// entry points, the undo depth, the port block's numbers and directions, the eleven
// debug-screen colours and the debugger font.

#include "assembler/dialect.h"
#include "machine/machine_state.h"

#include <array>
#include <cstdint>
#include <string>

namespace vantrix {

// Colours are kept as the settings file spells their values: 00BBGGRRh for a fixed
// colour, FF000000h plus the system-colour index for a colour that follows the desktop.
using TColorValue = uint32_t;

namespace colors {
inline constexpr TColorValue clWhite = 0x00FFFFFF;
inline constexpr TColorValue clNavy = 0x00800000;
inline constexpr TColorValue clSilver = 0x00C0C0C0;
inline constexpr TColorValue clRed = 0x000000FF;
inline constexpr TColorValue clAqua = 0x00FFFF00;
inline constexpr TColorValue clWindowText = 0xFF000008;
inline constexpr TColorValue clBtnFace = 0xFF00000F;
} // namespace colors

// Indices into DebugColors, in the order of the options dialog's element list.
enum TDebugColor : uint8_t {
    dcDefaultFont = 0,
    dcDefaultBackground = 1,
    dcCurrentLineActiveFont = 2,
    dcCurrentLineActiveBrush = 3,
    dcCurrentLineInactiveFont = 4,
    dcCurrentLineInactiveBrush = 5,
    dcEnabledBreakpointFont = 6,
    dcEnabledBreakpointBrush = 7,
    dcDisabledBreakpointFont = 8,
    dcDisabledBreakpointBrush = 9,
    dcChangedRegisterFont = 10,
};

using TDebugColors = std::array<TColorValue, 11>;

inline constexpr TDebugColors DefaultDebugColors = {
    colors::clWindowText, colors::clBtnFace, colors::clWhite, colors::clNavy,
    colors::clNavy,       colors::clSilver,  colors::clWhite, colors::clRed,
    colors::clRed,        colors::clSilver,  colors::clAqua,
};

// Font style bits as the settings file writes them.
enum TFontStyleBit : uint8_t { fsStrikeOut = 1, fsUnderline = 2, fsItalic = 4, fsBold = 8 };

struct TDebuggerOptions {
    TDebugColors Colors = DefaultDebugColors;
    // Port numbers and directions; the latches, control word and timer values stay 0 here.
    TPortBlock Ports{};
    uint16_t CodeEntry = 0x2000;
    uint16_t DataEntry = 0x2000;
    uint16_t StackEntry = 0x3000;
    int MaxUndo = 100; // 0 to 999 steps
    std::string FontName = "Courier New";
    int FontSize = 10;
    int FontStyle = fsBold;
    // Key HexInput: typed numbers are hexadecimal (TDialectSettings holds the default).
    bool HexInput = TDialectSettings{}.HexInput;
};

} // namespace vantrix
