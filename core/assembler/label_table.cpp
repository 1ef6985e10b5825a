#include "core/assembler/label_table.h"

namespace vantrix {

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

void TLabelTable::Clear() {
    Rows_.clear();
    Index_.clear();
}

void TLabelTable::Append(std::string_view name) {
    Rows_.push_back(TLabelEntry{std::string(name), 0});
    Index_.try_emplace(AsciiUpper(name), uint32_t(Rows_.size() - 1));
}

std::optional<uint32_t> TLabelTable::FindLabel(std::string_view name) const {
    if (name.empty() || Index_.empty()) return std::nullopt;
    auto it = Index_.find(AsciiUpper(name));
    if (it == Index_.end()) return std::nullopt;
    return it->second;
}

} // namespace vantrix
