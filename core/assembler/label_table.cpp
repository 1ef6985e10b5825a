/*
 * Keeps label rows in source order beside a map from each upper-cased name to its row, so a lookup
 * ignores letter case.
 */
#include "core/assembler/label_table.h"

#include "core/text/ascii.h"

namespace vantrix {

void TLabelTable::Clear() {
    Rows_.clear();
    Index_.clear();
}

void TLabelTable::Append(std::string_view name) {
    Rows_.push_back(TLabelEntry{std::string(name), 0});
    // try_emplace leaves an existing key alone, so "loop" after "LOOP" still maps to the first
    // row.
    Index_.try_emplace(ascii::UpperText(name), uint32_t(Rows_.size() - 1));
}

std::optional<uint32_t> TLabelTable::FindLabel(std::string_view name) const {
    if (name.empty() || Index_.empty()) return std::nullopt;
    auto it = Index_.find(ascii::UpperText(name));
    if (it == Index_.end()) return std::nullopt;
    return it->second;
}

} // namespace vantrix
