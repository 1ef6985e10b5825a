#pragma once
// The labels of one compilation in the order pass 1 met them, with a case-insensitive
// index so that a lookup costs the same for ten labels and for ten thousand.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantrix {

constexpr std::size_t MaxLabelLength = 13; // in characters

struct TLabelEntry {
    std::string Name;     // as written in the source (UTF-8), 1 to 13 characters
    uint16_t Address = 0; // 0 until pass 2 reaches the label's line
    // The textbook dialect's names: a constant (EQU) keeps its signed value beside the
    // address; Known tells whether the value is final yet; a constant defined through a
    // name further down keeps its expression (an index into the deferred expressions).
    bool IsConstant = false;
    bool Known = false;
    bool Resolving = false; // its expression is being worked out (a name defined by itself)
    int32_t Value = 0;
    int32_t Deferred = -1;
};

class TLabelTable {
public:
    void Clear();
    // Appends a row; a name already present keeps being found at its first row.
    void Append(std::string_view name);
    // Index of the first row whose name equals the name ignoring letter case.
    std::optional<uint32_t> FindLabel(std::string_view name) const;

    std::size_t size() const { return Rows_.size(); }
    bool empty() const { return Rows_.empty(); }
    TLabelEntry& operator[](std::size_t i) { return Rows_[i]; }
    const TLabelEntry& operator[](std::size_t i) const { return Rows_[i]; }
    const std::vector<TLabelEntry>& Rows() const { return Rows_; }

private:
    std::vector<TLabelEntry> Rows_;
    std::unordered_map<std::string, uint32_t> Index_; // upper-cased name -> first row
};

} // namespace vantrix
