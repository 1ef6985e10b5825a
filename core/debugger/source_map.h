#pragma once
// Which source line placed each byte of memory, read the other way round as well: the
// Source window highlights the line that placed the byte at PC and sets a breakpoint on the
// listing line that starts where a source line's bytes start.

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrix {

struct TAssemblerState;

class TSourceMap {
public:
    // lineOfAddress: 65536 entries, the 1-based source line that placed the byte there (the
    // last one that did), 0 where no line placed one. lineCount: lines of the page.
    void Assign(std::vector<uint32_t> lineOfAddress, uint32_t lineCount);
    void Clear();
    bool Empty() const { return LineOfAddress_.empty(); }

    // The 1-based line that placed the byte at the address, or 0.
    uint32_t LineAt(uint16_t address) const {
        return LineOfAddress_.empty() ? 0 : LineOfAddress_[address];
    }
    // The lowest address whose byte the line (1-based) placed, if it placed any that
    // memory still holds as its own.
    std::optional<uint16_t> FirstAddressOf(uint32_t line) const;
    uint32_t LineCount() const { return LineCount_; }

private:
    std::vector<uint32_t> LineOfAddress_;
    std::vector<int32_t> FirstAddress_; // by 1-based line; -1: none
    uint32_t LineCount_ = 0;
};

// The map of the last compilation, from where pass 2 put each source line.
TSourceMap BuildSourceMap(const TAssemblerState& state);

} // namespace vantrix
