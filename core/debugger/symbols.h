#pragma once
// The program's labels as the debugger shows them: the code pane's labels and operand names
// (when the option is on) and the Source window's symbol tab. Built from the label table
// when debug mode is entered; the label table itself is emptied by Terminate.

#include "core/assembler/label_table.h"
#include "core/debugger/listing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrix {

struct TSymbol {
    std::string Name;
    uint16_t Address = 0;
};

class TSymbolIndex {
public:
    void Build(const TLabelTable& labels);
    void Clear();

    // In source order.
    const std::vector<TSymbol>& Symbols() const { return Symbols_; }
    // The first label (in source order) at the address, or nullptr.
    const std::string* NameAt(uint16_t address) const;

private:
    std::vector<TSymbol> Symbols_;
    std::vector<uint32_t> ByAddress_; // indices into Symbols_, by address, then source order
};

// The code pane's column where a line's label starts when labels are shown; a longer
// instruction text is followed by one blank instead.
inline constexpr std::size_t LabelColumn = 37;

// The code pane's text for a line with labels: operands of jumps, calls, LXI, LDA, STA,
// LHLD and SHLD that equal a label's address show its name, and a line that starts at a
// label's address shows "NAME:" at LabelColumn. mnemonicEnd receives the column after the
// instruction text (the jump arrow stays clear of it).
std::string CodeRowTextWithLabels(const TListingLine& line, const TSymbolIndex& symbols,
                                  std::size_t* mnemonicEnd = nullptr);

} // namespace vantrix
