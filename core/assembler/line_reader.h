#pragma once
// Shared pieces of the line grammar: how a line is cut into label field, mnemonic word and
// operands, and how a string's characters become 8-bit codes. Internal to the assembler.

#include "core/assembler/assembler.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrix::asmline {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    return pos;
}

// An operand or Db item with its quoted sections read: two apostrophes inside a section
// stand for one, the apostrophes that open and close a section are kept.
struct TItem {
    std::string Text;
    std::ptrdiff_t FirstClose = -1; // index in Text of the apostrophe closing the first section
    // A string item: it opens with an apostrophe and its first section closes at its end.
    bool IsClosedString() const {
        return !Text.empty() && Text[0] == '\'' && FirstClose == std::ptrdiff_t(Text.size()) - 1 &&
               FirstClose > 0;
    }
};

// Reads an item from pos up to a ",", ";", blank or the end of the line outside a quoted
// section; blanks after a closing apostrophe are skipped. Returns the stop position.
std::size_t ReadItem(std::string_view line, std::size_t pos, TItem& item);

// Reads a plain word up to a blank, ",", ";" or the end of the line.
std::size_t ReadPlain(std::string_view line, std::size_t pos);

// Case-insensitive ASCII comparison.
bool SameText(std::string_view a, std::string_view b);

// What AssembleLine reads of a line before a directive or an instruction takes it over:
// the mnemonic word, the first operand and whether a "," follows it.
struct TLineParts {
    std::string_view Line;
    std::string_view Mnemonic;
    TItem First;
    bool HasComma = false;
    std::size_t RestPos = 0; // after the "," when HasComma, else where the first operand ended
    bool LineOK = true;
};

// Writes a message for line n: "Line(n) : " + text, or the text alone when n is 0.
void WriteMessage(TAssemblerState& state, uint32_t n, std::string_view text);
// Writes and fails the compilation.
void WriteError(TAssemblerState& state, uint32_t n, std::string_view text);
// The 64 KB overflow: message, failure, and pass 2 stops.
void Overflow(TAssemblerState& state, uint32_t n);
// Places one byte of line n, or reports the overflow. Line 0 (an in-place edit) writes past
// 64 KB into the scratch bytes instead.
bool PlaceByte(TAssemblerState& state, TMachineState& machine, uint32_t n, uint8_t value);

void AssembleInstruction(TAssemblerState& state, TMachineState& machine, const TLineParts& parts,
                         uint32_t n);

} // namespace vantrix::asmline
