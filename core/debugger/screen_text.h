#pragma once
// The exact texts of the debug screen's rows, and the rows as the painter draws them:
// text, position in the pane's picture, colours (indices into DebugColors) and marks.

#include "core/debugger/debugger_options.h"
#include "core/debugger/listing.h"
#include "core/machine/machine_state.h"

#include <array>
#include <cstdint>
#include <string>

namespace vantrix {

enum class TBreakMark : uint8_t { bmNone, bmEnabled, bmDisabled };

struct TCodeRow {
    bool Valid = false; // false past the end of the listing
    uint32_t LineIndex = 0;
    std::string Text;       // drawn at x = 50
    bool Pointer = false;   // the line of PC (pointer picture at x = 18)
    bool ArrowUp = false;   // taken jump to a lower address (picture at x = 270)
    bool ArrowDown = false; // taken jump to the same or a higher address
    // Labels shown: the arrow stays right of this text column (0: at x = 270 as always).
    uint8_t ArrowAfter = 0;
    TBreakMark Breakpoint = TBreakMark::bmNone; // dot at x = 0
    bool Cursor = false;
    bool FollowMark = false; // cursor row only (picture at x = 8)
    uint8_t TextColor = dcDefaultFont;
    uint8_t BrushColor = dcDefaultBackground;
};

// A row of the register, flag or stack pane.
struct TPaneRow {
    std::string Text;
    int X = 0;
    int Y = 0;
    bool Cursor = false; // the bar is filled across the pane with BrushColor
    uint8_t TextColor = dcDefaultFont;
    uint8_t BrushColor = dcDefaultBackground;
};

// The box under the flag rows with the whole flag byte.
struct TFlagByteBox {
    std::string Text;
    uint8_t TextColor = dcDefaultFont;
};

struct TMemoryGrid {
    uint16_t DataTop = 0;
    std::array<uint8_t, 40> Bytes{};
    // Cells[row][column]: column 0 the row's address, 1-8 the bytes in hexadecimal,
    // 9 empty, 10-17 the bytes as characters (UTF-8).
    std::array<std::array<std::string, 18>, 5> Cells;
    uint8_t SelectedRow = 0;
    uint8_t SelectedColumn = 1;
    bool Enabled = false; // exactly while the memory pane is active; then it has the focus
};

// "2000  3E05       MVI A,05": address, two blanks, bytes padded to six, five blanks, mnemonic.
std::string CodeRowText(const TListingLine& line);
// Rows 0-9: A B C D E H L [HL] SP PC.
std::string RegisterRowText(const TMachineState& machine, unsigned row);
// Rows 0-7 for bits 7 down to 0: "S=1", "Z=0", "-", "A=0", "-", "P=1", "-", "C=0".
std::string FlagRowText(uint8_t flags, unsigned row);
// Row r shows the word at SP + 2r - 10: "[SP-000A]  1234".
std::string StackRowText(const TMachineState& machine, unsigned row);
// "[SP-000A]" for the stack-edit prompt and the row text.
std::string StackOffsetText(unsigned row);
// Address of the low byte of the word stack row r shows: SP + 2r - 10.
uint16_t StackRowAddress(const TMachineState& machine, unsigned row);
// The word stack row r shows, low byte first in memory.
uint16_t StackRowWord(const TMachineState& machine, unsigned row);
// The character the memory grid shows for a byte: printable Latin-1 as itself, else ".".
std::string GridCharText(uint8_t value);

// Flag bit of a flag-pane row, or -1 for the rows without meaning.
int FlagBitOfRow(unsigned row);

// The run's status-bar animation: advances the two counters by one tick and returns the
// simple text for it.
std::string AnimationStep(uint8_t& ticks, uint8_t& shift);

} // namespace vantrix
