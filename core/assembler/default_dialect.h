#pragma once
// The default (Vantrix) dialect's side of the passes: how it cuts a line into label field,
// mnemonic word and operands, reads its five directives and its instructions. What a
// statement then does is the shared statement table's. Internal to the assembler.

#include "core/assembler/assembler_state.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrix::asmline {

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

// What a line holds before a directive or an instruction takes it over: the mnemonic word,
// the first operand and whether a "," follows it.
struct TLineParts {
    std::string_view Line;
    std::string_view Mnemonic;
    TItem First;
    bool HasComma = false;
    std::size_t RestPos = 0; // after the "," when HasComma, else where the first operand ended
    bool LineOK = true;
};

// Pass 1 for line n: appends the labels it defines. Always true (the dialect has no END).
bool CollectDefaultNames(TAssemblerState& state, std::string_view line, uint32_t n);

// Pass 2 (n >= 1) and single-instruction mode (n = 0) for one line.
void AssembleDefaultLine(TAssemblerState& state, TMachineState& machine, std::string_view line,
                         uint32_t n);

// After pass 2: the fix-ups get their labels' addresses.
void FinishDefaultProgram(TAssemblerState& state, TMachineState& machine);

// An instruction line once its parts are cut.
void AssembleInstruction(TAssemblerState& state, TMachineState& machine, const TLineParts& parts,
                         uint32_t n);

} // namespace vantrix::asmline
