/*
 * Defines the debugger's settings record along with its key table, its colour palettes and the
 * merge of port settings into a running machine. The constructor zeroes the port block and then
 * calls settings::SetDefaults on the record. Table builds the key table once, and
 * DefaultDebugColors reads its palette from a freshly built record, so the colour defaults are
 * written only in that table. The colour captions, the colour keys, the projector palette and the
 * colour pairs all follow TDebugColor's index order. Any of them has to change together with the
 * others.
 */
#include "core/debugger/debugger_options.h"

#include "core/machine/ports.h"

#include <initializer_list>

namespace vantrix {

// Ports{} value-initialises the whole port block, so fields that no key reaches, such as the
// latches and timer values, start at 0 before the defaults are applied.
TDebuggerOptions::TDebuggerOptions() : Ports{} {
    settings::SetDefaults(*this);
}

TPortBlock MergePortSettings(const TPortBlock& machine, const TPortBlock& options,
                             const TPortBlock& before) {
    TPortBlock merged = machine;
    // Only these nine fields are compared, and every other field of merged keeps the machine's
    // value. With before.PortA 0x21, options.PortA 0x31 and machine.PortA 0x41, the result holds
    // 0x31. An unchanged options.PortA leaves 0x41.
    for (uint8_t TPortBlock::*field :
         {&TPortBlock::ControlPort, &TPortBlock::PortA, &TPortBlock::PortB, &TPortBlock::PortC,
          &TPortBlock::TimerLsbPort, &TPortBlock::TimerMsbPort, &TPortBlock::AIsInput,
          &TPortBlock::BIsInput, &TPortBlock::CIsInput})
        if (options.*field != before.*field) merged.*field = options.*field;
    return merged;
}

const std::array<std::string_view, DebugColorCount>& DebugColorElementNames() {
    // The captions are indexed by TDebugColor, so their order must match the enum and the colour
    // keys in Table.
    static constexpr std::array<std::string_view, DebugColorCount> names = {
        "default font",
        "default background",
        "current line active font",
        "current line active brush",
        "current line inactive font",
        "current line inactive brush",
        "enabled breakpoint font",
        "enabled breakpoint brush",
        "disabled breakpoint font",
        "disabled breakpoint brush",
        "changed register font",
    };
    return names;
}

const settings::TSectionTable<TDebuggerOptions>& TDebuggerOptions::Table() {
    using S = TDebuggerOptions;
    using namespace settings;
    using namespace colors;
    using TFieldRef = settings::TFieldRef;
    // The lambda runs once, on the first call, and the table then lives for the rest of the
    // program. Each key pairs a name, a default and a range with a function that returns a
    // reference to the matching field of a record.
    static const TSectionTable<S> table = [] {
        TSectionTable<S> t{"Debugger", {}};
        const std::pair<const char*, TColorValue> colorKeys[DebugColorCount] = {
            {"MainFont", clWindowText},          {"MainBrush", clBtnFace},
            {"CurrentLineActiveFont", clWhite},  {"CurrentLineActiveBrush", clNavy},
            {"CurrentLineInactiveFont", clNavy}, {"CurrentLineInactiveBrush", clSilver},
            {"EnabledBreakpointFont", clWhite},  {"EnabledBreakpointBrush", clRed},
            {"DisabledBreakpointFont", clRed},   {"DisabledBreakpointBrush", clSilver},
            {"ChangedRegisterFont", clAqua},
        };
        // Each colour key captures its index by value, so key i reads and writes Colors[i]. The
        // order of colorKeys therefore fixes which default goes to which element.
        for (std::size_t i = 0; i < DebugColorCount; ++i)
            t.Keys.push_back({ColorKey(colorKeys[i].first, colorKeys[i].second),
                              [i](S& s) -> TFieldRef { return s.Colors[i]; }});
        // Port numbers are limited to 0 to 0xFF. The direction keys store booleans in uint8_t
        // fields of the same block, and both kinds reach their field through the member pointer
        // passed in.
        const auto port = [](const char* name, int value, uint8_t TPortBlock::*field) {
            return TKey<S>{IntegerKey(name, value, 0, 0xFF),
                           [field](S& s) -> TFieldRef { return s.Ports.*field; }};
        };
        const auto direction = [](const char* name, bool value, uint8_t TPortBlock::*field) {
            return TKey<S>{BoolKey(name, value),
                           [field](S& s) -> TFieldRef { return s.Ports.*field; }};
        };
        t.Keys.push_back(port("ControlRegisterPort", 0x20, &TPortBlock::ControlPort));
        t.Keys.push_back(port("PortA", 0x21, &TPortBlock::PortA));
        t.Keys.push_back(direction("PortAIsIn", false, &TPortBlock::AIsInput));
        t.Keys.push_back(port("PortB", 0x22, &TPortBlock::PortB));
        t.Keys.push_back(direction("PortBIsIn", true, &TPortBlock::BIsInput));
        t.Keys.push_back(port("PortC", 0x23, &TPortBlock::PortC));
        t.Keys.push_back(direction("PortCIsIn", false, &TPortBlock::CIsInput));
        t.Keys.push_back(port("TimerPortLSB", 0x24, &TPortBlock::TimerLsbPort));
        t.Keys.push_back(port("TimerPortMSB", 0x25, &TPortBlock::TimerMsbPort));
        // The three entry addresses take the full 16-bit range, 0 to 0xFFFF.
        t.Keys.push_back({IntegerKey("InitialCodeEntry", 0x2000, 0, 0xFFFF),
                          [](S& s) -> TFieldRef { return s.CodeEntry; }});
        t.Keys.push_back({IntegerKey("InitialDataEntry", 0x2000, 0, 0xFFFF),
                          [](S& s) -> TFieldRef { return s.DataEntry; }});
        t.Keys.push_back({IntegerKey("InitialStackEntry", 0x3000, 0, 0xFFFF),
                          [](S& s) -> TFieldRef { return s.StackEntry; }});
        t.Keys.push_back(
            {IntegerKey("MaxUndo", 100, 0, 999), [](S& s) -> TFieldRef { return s.MaxUndo; }});
        t.Keys.push_back(
            {TextKey("FontName", "Courier New"), [](S& s) -> TFieldRef { return s.FontName; }});
        t.Keys.push_back(
            {IntegerKey("FontSize", 10, 1, 999), [](S& s) -> TFieldRef { return s.FontSize; }});
        t.Keys.push_back(
            {FontStyleKey("FontStyle", fsBold), [](S& s) -> TFieldRef { return s.FontStyle; }});
        // Keys beyond the first set stay out of a file until they differ from their defaults.
        t.Keys.push_back({OnlyWhenChanged(BoolKey("ShowLabels", false)),
                          [](S& s) -> TFieldRef { return s.ShowLabels; }});
        t.Keys.push_back({OnlyWhenChanged(BoolKey("HexInput", false)),
                          [](S& s) -> TFieldRef { return s.HexInput; }});
        t.Keys.push_back({OnlyWhenChanged(BoolKey("StopOutsideProgram", false)),
                          [](S& s) -> TFieldRef { return s.StopOutsideProgram; }});
        // Timing: a clock that is not a number from 0.001 to 100 reads as 3.072 when applied.
        t.Keys.push_back({OnlyWhenChanged(TextKey("ClockMHz", "3.072")),
                          [](S& s) -> TFieldRef { return s.ClockMHz; }});
        t.Keys.push_back({OnlyWhenChanged(ChoiceKey("RunSpeed", RunSpeedNames(), 0)),
                          [](S& s) -> TFieldRef { return s.RunSpeed; }});
        t.Keys.push_back({OnlyWhenChanged(ChoiceKey("OtherPorts", OtherPortsNames(), 0)),
                          [](S& s) -> TFieldRef { return s.OtherPorts; }});
        return t;
    }();
    return table;
}

const TDebugColors& DefaultDebugColors() {
    // The record is built once by default construction, so these colours are whatever defaults the
    // table's colour keys give.
    static const TDebugColors colors = TDebuggerOptions().Colors;
    return colors;
}

const TDebugColors& ProjectorDebugColors() {
    using namespace colors;
    // The eleven values follow TDebugColor order: a font and its brush for each line kind, then
    // one value for changed values.
    static const TDebugColors projector = {
        clBlack,    clWhite,    // default font and background
        clBlack,    0x0000D7FF, // active line: black on gold
        clNavy,     0x00E0E0E0, // inactive line: navy on light grey
        clWhite,    0x000000B0, // enabled breakpoint: white on dark red
        0x000000B0, 0x00E0E0E0, // disabled breakpoint: dark red on light grey
        0x00A000A0,             // changed values: purple
    };
    return projector;
}

std::span<const TDebugColorPair> DebugColorPairs() {
    // Each entry pairs a text colour with the background it is drawn on, both as TDebugColor
    // indices. The changed-register font appears three times, once on the default background and
    // once on each current-line brush.
    static constexpr TDebugColorPair pairs[] = {
        {dcDefaultFont, dcDefaultBackground},
        {dcCurrentLineActiveFont, dcCurrentLineActiveBrush},
        {dcCurrentLineInactiveFont, dcCurrentLineInactiveBrush},
        {dcEnabledBreakpointFont, dcEnabledBreakpointBrush},
        {dcDisabledBreakpointFont, dcDisabledBreakpointBrush},
        {dcChangedRegisterFont, dcDefaultBackground},
        {dcChangedRegisterFont, dcCurrentLineActiveBrush},
        {dcChangedRegisterFont, dcCurrentLineInactiveBrush},
    };
    return pairs;
}

} // namespace vantrix
