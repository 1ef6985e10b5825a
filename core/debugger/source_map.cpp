/*
 * Stores, for each of the 65536 addresses, the source line that placed its byte there, and derives
 * each line's lowest address from it. Assign pads the table and scans it from high to low;
 * BuildSourceMap fills it from the assembler state.
 */
#include "core/debugger/source_map.h"

#include "core/assembler/assembler.h"

namespace vantrix {

void TSourceMap::Assign(std::vector<uint32_t> lineOfAddress, uint32_t lineCount) {
    LineOfAddress_ = std::move(lineOfAddress);
    // Shorter input is padded with 0 (no line), so LineAt can index any 16-bit address.
    LineOfAddress_.resize(0x10000, 0);
    LineCount_ = lineCount;
    FirstAddress_.assign(std::size_t(lineCount) + 1, -1);
    // Scanning downward lets lower addresses overwrite, leaving each line's lowest one: a line at
    // 0x2000 to 0x2002 gets 0x2000.
    for (uint32_t address = 0x10000; address-- > 0;) {
        const uint32_t line = LineOfAddress_[address];
        if (line >= 1 && line <= lineCount) FirstAddress_[line] = int32_t(address);
    }
}

void TSourceMap::Clear() {
    LineOfAddress_.clear();
    FirstAddress_.clear();
    LineCount_ = 0;
}

std::optional<uint16_t> TSourceMap::FirstAddressOf(uint32_t line) const {
    // Index 0 is never filled, since lines are 1-based.
    if (line == 0 || line >= FirstAddress_.size() || FirstAddress_[line] < 0) return std::nullopt;
    return uint16_t(FirstAddress_[line]);
}

TSourceMap BuildSourceMap(const TAssemblerState& state) {
    TSourceMap map;
    map.Assign(BuildAddressLineMap(state), uint32_t(state.SourceLines.size()));
    return map;
}

} // namespace vantrix
