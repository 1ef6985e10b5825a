#pragma once
// Where the debugging tool windows (Source, Timing, Interrupts) open, and how their place
// and open state are kept in section Debugger. All geometry is in screen pixels with the
// window frames included; rectangles are half-open (Right and Bottom are outside).

#include "core/settings/key_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrix {

struct TPlaceRect {
    int X = 0, Y = 0, Width = 0, Height = 0;

    int Right() const { return X + Width; }
    int Bottom() const { return Y + Height; }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Intersects(const TPlaceRect& other) const;
    // Pixels shared with `other`.
    int64_t OverlapArea(const TPlaceRect& other) const;
    bool Inside(const TPlaceRect& outer) const;
    bool operator==(const TPlaceRect&) const = default;
};

// The tool window's wanted size and the smallest it may take (equal for a fixed size).
struct TPlaceSize {
    int Width = 0, Height = 0;
    int MinWidth = 0, MinHeight = 0;
};

// The place of a tool window that opens, given the screen's available area, the main
// window, the debug screen's panes and the other tool windows already open (`taken`):
// beside the main window where the screen has room (right, left, below, above), else in
// the part of the screen the panes do not use, as little over the main window as may be.
// A resizable window is made smaller, down to its minimum, rather than cover the main
// window's menus and tool bar, and rather than cover a pane; only
// when no place of the screen is clear of the panes does it take the one that covers the
// least of them. Other tool windows are avoided where there is room.
TPlaceRect PlaceToolWindow(const TPlaceRect& area, const TPlaceRect& main,
                           std::span<const TPlaceRect> panes, std::span<const TPlaceRect> taken,
                           const TPlaceSize& size);

// The three tool windows, in the order of their keys.
enum class TToolWindow : uint8_t { twSource, twTiming, twInterrupts };
inline constexpr std::size_t ToolWindowCount = 3;

// A tool window's place relative to the main window's top-left corner, with its size.
struct TToolWindowPlace {
    int Dx = 0, Dy = 0, Width = 0, Height = 0;
    bool operator==(const TToolWindowPlace&) const = default;
};
// "dx,dy,width,height" as the settings file holds it; nullopt for anything else (an empty
// text: never placed).
std::optional<TToolWindowPlace> ParseToolWindowPlace(std::string_view text);
std::string ToolWindowPlaceText(const TToolWindowPlace& place);

// Whether each tool window was open in debug mode and where it was, so they come back at
// the next Debug Mode and the next start. Keys SourceWindowOpen/SourceWindowPlace,
// TimingWindow..., InterruptsWindow... of section Debugger, written only once they differ
// from their defaults (closed, never placed).
struct TToolWindowSettings {
    std::array<bool, ToolWindowCount> Open;
    std::array<std::string, ToolWindowCount> Place;

    TToolWindowSettings() { settings::SetDefaults(*this); }
    static const settings::TSectionTable<TToolWindowSettings>& Table();
    bool operator==(const TToolWindowSettings&) const = default;
};

} // namespace vantrix
