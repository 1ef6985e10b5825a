/*
 * Builds an address-ordered index over the label table and uses it to rewrite one listing row for
 * the code pane. An address operand equal to a label's address is shown as that label's name, and
 * a row starting at a label's address gets "NAME:" appended near LabelColumn. Build must run
 * before NameAt finds anything. Clear empties both vectors together, so the indices in ByAddress_
 * never point past Symbols_.
 */
#include "core/debugger/symbols.h"

#include "core/debugger/screen_text.h"

#include <algorithm>
#include <cstring>

namespace vantrix {

namespace {

// The three-byte instructions whose operand is an address: JMP, CALL and their conditional
// forms, LXI, LDA, STA, LHLD, SHLD.
bool HasAddressOperand(uint8_t op) {
    if (op == 0xC3 || op == 0xCD) return true;
    if ((op & 0xC7) == 0xC2 || (op & 0xC7) == 0xC4) return true; // Jcc, Ccc
    if ((op & 0xCF) == 0x01) return true;                        // LXI
    return op == 0x3A || op == 0x32 || op == 0x2A || op == 0x22;
}

} // namespace

// Symbols_ keeps the table's row order, while ByAddress_ holds indices sorted by address.
// stable_sort keeps labels that share an address in source order, so NameAt's lower_bound lands on
// the first one declared.
void TSymbolIndex::Build(const TLabelTable& labels) {
    Clear();
    Symbols_.reserve(labels.size());
    for (const TLabelEntry& entry : labels.Rows())
        Symbols_.push_back({entry.Name, entry.Address});
    ByAddress_.resize(Symbols_.size());
    for (uint32_t i = 0; i < ByAddress_.size(); ++i)
        ByAddress_[i] = i;
    std::stable_sort(ByAddress_.begin(), ByAddress_.end(), [this](uint32_t a, uint32_t b) {
        return Symbols_[a].Address < Symbols_[b].Address;
    });
}

void TSymbolIndex::Clear() {
    Symbols_.clear();
    ByAddress_.clear();
}

// lower_bound finds the first index whose symbol's address is not below the one asked for; if that
// symbol's address differs, no label sits there. The returned pointer points into Symbols_ and so
// lasts only until the next Build or Clear.
const std::string* TSymbolIndex::NameAt(uint16_t address) const {
    const auto it = std::lower_bound(
        ByAddress_.begin(), ByAddress_.end(), address,
        [this](uint32_t index, uint16_t value) { return Symbols_[index].Address < value; });
    if (it == ByAddress_.end() || Symbols_[*it].Address != address) return nullptr;
    return &Symbols_[*it].Name;
}

std::string CodeRowTextWithLabels(const TListingLine& line, const TSymbolIndex& symbols,
                                  std::size_t* mnemonicEnd) {
    std::string text = CodeRowText(line);
    // The size check keeps the resize below from underflowing. Example: bytes C3 00 20 give
    // operand 0x2000, and if a label sits there the row's last four characters are replaced by its
    // name.
    if (line.Length == 3 && HasAddressOperand(line.Bytes[0]) && text.size() >= 4) {
        // The mnemonic ends in the operand's four digits.
        const auto operand = uint16_t(line.Bytes[1] | line.Bytes[2] << 8);
        if (const std::string* name = symbols.NameAt(operand)) {
            text.resize(text.size() - 4);
            text += *name;
        }
    }
    // Columns, not bytes: a name may hold UTF-8.
    std::size_t columns = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a multi-byte
    // character counts as one column.
    for (const char c : text)
        if ((uint8_t(c) & 0xC0) != 0x80) ++columns;
    if (mnemonicEnd) *mnemonicEnd = columns;
    if (const std::string* label = symbols.NameAt(line.Address)) {
        // For example, 20 columns of text get 17 blanks before the label; text reaching column 37
        // or beyond gets a single blank.
        text.append(columns < LabelColumn ? LabelColumn - columns : 1, ' ');
        text += *label;
        text += ':';
    }
    return text;
}

} // namespace vantrix
