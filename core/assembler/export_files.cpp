/*
 * Builds the Intel HEX, symbol and source listing files from an assembled program; each
 * Build…Lines function makes lines from the assembler state and machine memory, and each Text
 * variant joins them with CR LF. The HEX records follow the listed regions in order, cut at the
 * top of memory. The listing reads each source line's placement to show its address and bytes,
 * four bytes per row. Names and source text are converted to Latin-1 on output. The symbol lines
 * serve both the symbol file and the table at the end of the listing.
 */
#include "core/assembler/export_files.h"

#include "core/assembler/list_file.h"
#include "core/assembler/numbers.h"
#include "core/text/source_codec.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace vantrix {

namespace {

// Names and source text in the file's 8-bit character set; a character without a Latin-1
// code becomes "?".
std::string ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t code = 0;
        // pos advances by the byte count NextCharacter returns for the character it decoded into
        // code.
        pos += text::NextCharacter(utf8, pos, code);
        out += code <= 0xFF ? char(uint8_t(code)) : '?';
    }
    return out;
}

// One record: ":" count, address, type, data, checksum (the two's complement of the sum).
std::string HexRecord(uint16_t address, uint8_t type, const uint8_t* data, std::size_t count) {
    std::string line = ":";
    // The checksum covers count, both address bytes, type and data; e.g. count 1, address 0100,
    // type 00, data 3E sums to 40h, giving C0.
    unsigned sum = unsigned(count) + (address >> 8) + (address & 0xFF) + type;
    line += HexByte(uint8_t(count));
    line += HexWord(address);
    line += HexByte(type);
    for (std::size_t i = 0; i < count; ++i) {
        line += HexByte(data[i]);
        sum += data[i];
    }
    // When the low byte of the sum is 0, 0x100 - 0 truncates to 00 through the uint8_t cast.
    line += HexByte(uint8_t(0x100 - (sum & 0xFF)));
    return line;
}

// The listed regions cut at the top of memory, in the order the object file walks them.
template <typename Emit> void ForEachListedRegion(const TAssemblerState& state, Emit emit) {
    const std::vector<TSegment> regions = ListedRegions(state);
    uint64_t listed = 0;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        // The first region is always emitted; later ones stop once the emitted byte count reaches
        // CodeLength.
        if (r > 0 && listed >= state.CodeLength) break;
        // End is clipped to 0x10000, and a region starting at or past its clipped end is skipped,
        // so only bytes inside memory are counted and emitted.
        const uint32_t end = std::min<uint32_t>(regions[r].End, 0x10000);
        if (regions[r].Start >= end) continue;
        emit(regions[r].Start, end);
        listed += end - regions[r].Start;
    }
}

} // namespace

std::vector<std::string> BuildIntelHexLines(const TAssemblerState& state,
                                            const TMachineState& machine) {
    std::vector<std::string> lines;
    ForEachListedRegion(state, [&](uint32_t start, uint32_t end) {
        // Each record holds at most 16 bytes; a region 0100..0125 gives records at 0100 (16), 0110
        // (16) and 0120 (5).
        for (uint32_t a = start; a < end; a += 16) {
            const std::size_t count = std::min<uint32_t>(16, end - a);
            lines.push_back(HexRecord(uint16_t(a), 0x00, machine.Memory.data() + a, count));
        }
    });
    if (state.KickOffSeen) {
        // Type 03 data is the segment (0) then the start offset, high byte first; start 0800 gives
        // 00 00 08 00.
        const uint8_t start[4] = {0, 0, uint8_t(machine.KickOffAddress >> 8),
                                  uint8_t(machine.KickOffAddress)};
        lines.push_back(HexRecord(0, 0x03, start, 4));
    }
    // The end record carries no data, so its checksum is FF.
    lines.push_back(HexRecord(0, 0x01, nullptr, 0));
    return lines;
}

std::vector<std::string> BuildSymbolLines(const TAssemblerState& state) {
    const auto& rows = state.LabelTable.Rows();
    // Sorting an index array leaves the table untouched; stable_sort keeps labels with equal
    // addresses in table order.
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rows[a].Address < rows[b].Address;
    });
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (std::size_t i : order)
        lines.push_back(HexWord(rows[i].Address) + " " + ToLatin1(rows[i].Name));
    return lines;
}

std::vector<std::string> BuildSourceListingLines(const TAssemblerState& state,
                                                 const TMachineState& machine) {
    std::vector<std::string> lines;
    lines.reserve(state.SourceLines.size() + state.LabelTable.size() + 2);
    auto emit = [&](const char* number, const std::string& address, const std::string& bytes,
                    std::string_view text) {
        char head[40];
        // The columns are 5, 4 and 11 characters wide; 11 holds four bytes such as "3E 05 00 01".
        std::snprintf(head, sizeof head, "%5s  %-4s  %-11s  ", number, address.c_str(),
                      bytes.c_str());
        std::string line = head;
        line += ToLatin1(text);
        // Trailing blanks are dropped, so a row with no source text ends after its bytes column.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(std::move(line));
    };
    // Up to four bytes from address a as "3E 05 ..".
    auto byteText = [&](uint32_t a, uint32_t count) {
        std::string text;
        for (uint32_t i = 0; i < count; ++i) {
            if (i) text += ' ';
            text += HexByte(machine.Memory[a + i]);
        }
        return text;
    };

    for (std::size_t i = 0; i < state.SourceLines.size(); ++i) {
        const std::string& source = state.SourceLines[i];
        const std::string number = std::to_string(i + 1);
        const std::size_t first = source.find_first_not_of(" \t");
        // Blank and comment-only lines are printed with their number alone, whatever their
        // placement.
        const bool onlyComment = first == std::string::npos || source[first] == ';';
        const TLinePlacement p =
            i < state.LinePlacements.size() ? state.LinePlacements[i] : TLinePlacement{};
        if (onlyComment || p.Kind == TLinePlacement::lpNotRead) {
            emit(number.c_str(), "", "", source);
            continue;
        }
        if (p.Kind == TLinePlacement::lpValue) {
            // A value line shows no address, only its value as "= HHHH" in the bytes column.
            emit(number.c_str(), "", "= " + HexWord(uint16_t(p.Address)), source);
            continue;
        }
        const std::string address = HexWord(uint16_t(p.Address));
        if (p.Kind == TLinePlacement::lpReserved || p.Length == 0) {
            emit(number.c_str(), address, "", source);
            continue;
        }
        // Clipping end keeps byteText inside memory; a 4-byte line at FFFE shows only two bytes.
        const uint32_t end = std::min<uint32_t>(p.Address + p.Length, 0x10000);
        uint32_t a = p.Address;
        emit(number.c_str(), address, byteText(a, std::min<uint32_t>(4, end - a)), source);
        // Continuation rows carry only an address and bytes; six bytes at 0200 give a row at 0200
        // with four and one at 0204 with two.
        for (a += 4; a < end; a += 4)
            emit("", HexWord(uint16_t(a)), byteText(a, std::min<uint32_t>(4, end - a)), "");
    }
    // The symbol table follows a blank line and a heading, and only when the table is not empty.
    if (!state.LabelTable.empty()) {
        lines.emplace_back();
        lines.emplace_back("Symbols:");
        for (std::string& line : BuildSymbolLines(state))
            lines.push_back(std::move(line));
    }
    return lines;
}

std::string BuildIntelHexText(const TAssemblerState& state, const TMachineState& machine) {
    return JoinLinesCrLf(BuildIntelHexLines(state, machine));
}

std::string BuildSymbolText(const TAssemblerState& state) {
    return JoinLinesCrLf(BuildSymbolLines(state));
}

std::string BuildSourceListingText(const TAssemblerState& state, const TMachineState& machine) {
    return JoinLinesCrLf(BuildSourceListingLines(state, machine));
}

} // namespace vantrix
