#pragma once
// Where the debug screen stands: the pane that has the keyboard, the cursor row of each
// pane, the memory grid's first address and selection, the marks of the code pane, the
// Follow history and the memory search. TopLine and CurrentLine belong to the listing.

#include "core/debugger/commands.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrix {

struct TFollowEntry {
    uint32_t TopLine = 0;
    uint32_t CursorRow = 0;
    bool operator==(const TFollowEntry&) const = default;
};

struct TViewState {
    static constexpr uint16_t LastDataTop = 0xFFD8; // the grid shows 40 bytes
    static constexpr uint32_t CodeRows = 16;
    static constexpr uint8_t RegisterRows = 10;
    static constexpr uint8_t StackRows = 11;
    static constexpr uint8_t GridRows = 5;
    static constexpr uint8_t GridColumns = 18; // 0 address, 1-8 hex, 9 empty, 10-17 characters

    TPane ActivePane = pnCode;
    uint32_t CursorRow = 0;  // 0..15; the cursor line is TopLine + CursorRow
    uint8_t RegisterRow = 0; // A B C D E H L [HL] SP PC
    uint8_t FlagRow = 0;     // 0 S, 1 Z, 3 AC, 5 P, 7 CY
    uint8_t StackRow = 5;    // row r shows the word at SP + 2r - 10
    uint8_t GridRow = 0;     // the memory grid's selected cell
    uint8_t GridColumn = 1;
    uint16_t DataTop = 0x2000;
    bool ArrowUp = false;
    bool ArrowDown = false;
    bool FollowMark = false;
    std::vector<TFollowEntry> FollowHistory;

    // The state of a freshly entered debug mode.
    void Reset(uint16_t dataEntry);
    // The byte under the grid's selection.
    uint16_t SelectedAddress() const;
};

struct TSearchState {
    uint32_t SearchPosition = 0; // 10000h: exhausted
    std::string LastSearchText;  // offered again by the next Search
    std::vector<uint8_t> LastSearchBytes;
};

} // namespace vantrix
