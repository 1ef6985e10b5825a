#pragma once
// The debugger's settings as the options dialog edits them: the entry points, the undo
// depth, the port block's numbers and directions, the eleven debug-screen colours and the
// debugger font, and hexadecimal input. Their keys and defaults are the table of section
// Debugger.

#include "core/debugger/run_pacer.h"
#include "core/machine/machine_state.h"
#include "core/settings/colors.h"
#include "core/settings/font_style.h"
#include "core/settings/key_table.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantrix {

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

inline constexpr std::size_t DebugColorCount = 11;
using TDebugColors = std::array<TColorValue, DebugColorCount>;

// The element list's captions, in TDebugColor order.
const std::array<std::string_view, DebugColorCount>& DebugColorElementNames();

struct TDebuggerOptions {
    TDebugColors Colors;
    // The port block image: numbers and directions are edited; the latches, the control word
    // and the timer values stay 0 unless a snapshot put others here.
    TPortBlock Ports;
    uint16_t CodeEntry;
    uint16_t DataEntry;
    uint16_t StackEntry;
    int MaxUndo; // 0 to 999 steps
    std::string FontName;
    int FontSize;
    int FontStyle;        // TFontStyle bits
    bool ShowLabels;      // "Show labels in the code pane"
    std::string ClockMHz; // the clock of Real time and the Timing window, as "3.072"
    TRunSpeed RunSpeed;   // the Run button's drop-down
    // Numbers typed into the debug screen's boxes are hexadecimal (key HexInput, off).
    bool HexInput;
    // "Stop when execution leaves the program" (key StopOutsideProgram, off): runs stop when
    // PC reaches a byte the program neither placed nor wrote.
    bool StopOutsideProgram;
    // "Other ports" (key OtherPorts, Error): what IN and OUT do with a port number outside
    // the block.
    TOtherPorts OtherPorts;

    TDebuggerOptions();
    static const settings::TSectionTable<TDebuggerOptions>& Table();
    bool operator==(const TDebuggerOptions&) const = default;
};

// The port block after a change of the options while the machine has a state of its own:
// the machine's latches, control word and timer values stay, and so do its port numbers
// and directions, except each one the options changed from `before`.
TPortBlock MergePortSettings(const TPortBlock& machine, const TPortBlock& options,
                             const TPortBlock& before);

// The defaults of the table: the colours of a first start.
const TDebugColors& DefaultDebugColors();
// Dark text on light bars for a projector: every pair DebugColorPairs lists has a contrast
// of 4.5:1 or more.
const TDebugColors& ProjectorDebugColors();
// The text colours the debug screen draws on each background: every line kind's font on its
// brush, and changed values on the panes' face and on both cursor bars.
struct TDebugColorPair {
    TDebugColor Text, Background;
};
std::span<const TDebugColorPair> DebugColorPairs();

} // namespace vantrix
