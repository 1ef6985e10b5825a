/*
 * Turns the assembled memory image into list lines, object bytes and object hex lines, and works
 * out output file paths, refusing any that would be the source file itself. ListedRegions picks
 * the address ranges. WalkRegions disassembles them one instruction at a time, trimming the last
 * instruction at a region's end. The builders format what the walker emits, and JoinLinesCrLf
 * turns lines into the text written to disk. All builders share one walker, so the list and object
 * files always cover the same bytes.
 */
#include "core/assembler/list_file.h"

#include "core/assembler/compile.h"
#include "core/assembler/numbers.h"
#include "core/assembler/output_files.h"
#include "core/isa/disassembler.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace vantrix {

// InitialOrigin is widened to 32 bits before CodeLength is added, so an origin of 0xFFF0 with 0x20
// bytes gives End 0x10010 rather than wrapping; WalkRegions clamps it.
std::vector<TSegment> ListedRegions(const TAssemblerState& state) {
    if (state.OrgSeen) return state.Segments;
    return {TSegment{state.InitialOrigin, uint32_t(state.InitialOrigin) + state.CodeLength}};
}

namespace {

// Walks the listed regions and hands each decoded line, cut at its region's end, to emit.
template <typename Emit>
void WalkRegions(const TAssemblerState& state, const TMachineState& machine, Emit emit) {
    const std::vector<TSegment> regions = ListedRegions(state);
    uint64_t listed = 0;
    uint32_t lineNumber = 1;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        // Regions after the first are skipped once the bytes listed reach CodeLength; the first
        // region is walked whatever its size.
        if (r > 0 && listed >= state.CodeLength) break;
        // Clamping to the 64 KB image keeps the uint16_t address casts below from wrapping back to
        // 0.
        const uint32_t end = std::min<uint32_t>(regions[r].End, 0x10000);
        for (uint32_t a = regions[r].Start; a < end;) {
            TDecodedLine d = DisassembleAt(machine.Image(), uint16_t(a));
            // The decoded length is held between 1 and 3, so the walk always advances, even when
            // the decoder reports a length of 0.
            uint32_t length = std::max<uint32_t>(1, std::min<uint32_t>(d.Length, 3));
            // An instruction crossing the region end is rebuilt by DataLine over only the bytes
            // left: a 3-byte instruction at End-2 becomes a 2-byte line.
            if (a + length > end) {
                length = end - a;
                d = DataLine(uint16_t(a), d.Bytes, length);
            }
            d.Length = uint8_t(length);
            // Line numbers run on across regions and count listed lines, not source lines.
            emit(lineNumber, uint16_t(a), d);
            listed += length;
            ++lineNumber;
            a += length;
        }
    }
}

} // namespace

std::vector<std::string> BuildListLines(const TAssemblerState& state,
                                        const TMachineState& machine) {
    std::vector<std::string> lines;
    WalkRegions(state, machine, [&](uint32_t number, uint16_t address, const TDecodedLine& d) {
        char text[96];
        // Columns: the line number right-aligned in 5, the address as four hex digits, the hex
        // bytes padded to 6 and the mnemonic to 11, then the bytes as characters.
        std::snprintf(text, sizeof text, "%5u  %04X  %-6s   %-11s    ", unsigned(number),
                      unsigned(address), d.HexText, d.Mnemonic);
        std::string line = text;
        // Bytes from 0x20 to 0xBB are written as their own Latin-1 character, any other as a dot.
        for (uint32_t i = 0; i < d.Length; ++i)
            line += (d.Bytes[i] >= 0x20 && d.Bytes[i] <= 0xBB) ? char(d.Bytes[i]) : '.';
        lines.push_back(std::move(line));
    });
    return lines;
}

std::vector<uint8_t> CollectObjectBytes(const TAssemblerState& state,
                                        const TMachineState& machine) {
    std::vector<uint8_t> out;
    WalkRegions(state, machine, [&](uint32_t, uint16_t, const TDecodedLine& d) {
        // Only the walked length is taken, so a trimmed last instruction adds only the bytes
        // inside its region.
        out.insert(out.end(), d.Bytes, d.Bytes + d.Length);
    });
    return out;
}

std::vector<std::string> BuildObjectLines(const TAssemblerState& state,
                                          const TMachineState& machine) {
    std::vector<std::string> lines;
    std::string current;
    // Eight bytes fill a line of 16 hex digits: 20 bytes give two full lines and one of 8 digits.
    for (uint8_t b : CollectObjectBytes(state, machine)) {
        current += HexByte(b);
        if (current.size() == 16) {
            lines.push_back(std::move(current));
            current.clear();
        }
    }
    // The remainder is always pushed, so a byte count that is a multiple of 8, or zero, ends with
    // an empty line, which still gets its CR LF.
    lines.push_back(std::move(current));
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string BuildListFileText(const TAssemblerState& state, const TMachineState& machine) {
    return JoinLinesCrLf(BuildListLines(state, machine));
}

std::string BuildObjectFileText(const TAssemblerState& state, const TMachineState& machine) {
    return JoinLinesCrLf(BuildObjectLines(state, machine));
}

std::string OutputFileName(const std::string& fileName, std::string_view extension,
                           const std::string& tabCaption, const std::string& currentDirectory) {
    // Backslash, slash and colon all end the folder part, so "C:demo.asm" gives folder "C:" and
    // name "demo.asm".
    const std::size_t cut = fileName.find_last_of("\\/:");
    std::string folder, name;
    if (cut == std::string::npos) {
        folder = currentDirectory;
        // A separator is added only when the directory lacks one; an empty directory leaves the
        // separator alone as the folder.
        if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
            folder += char(std::filesystem::path::preferred_separator);
        name = fileName;
    } else {
        folder = fileName.substr(0, cut + 1);
        name = fileName.substr(cut + 1);
    }
    // Everything from the first dot is dropped: "demo.v1.asm" becomes "demo", and ".asm" becomes
    // empty and falls back to tabCaption.
    name = name.substr(0, name.find('.'));
    if (name.empty()) name = tabCaption;
    return folder + name + std::string(extension);
}

std::string OutputFileName(const std::string& fileName, std::string_view extension,
                           const std::string& tabCaption) {
    std::error_code ec;
    // On failure current_path sets ec and returns an empty path, so the folder becomes just a
    // separator.
    const std::string cwd = std::filesystem::current_path(ec).string();
    return OutputFileName(fileName, extension, tabCaption, cwd);
}

bool OutputIsSource(const std::string& sourceFileName, const std::string& outputPath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path source(sourceFileName), output(outputPath);
    // Both there: the same file however it is reached (links, "./", case of the folder).
    if (fs::exists(source, ec) && fs::exists(output, ec)) {
        // When equivalent itself fails, ec is set and the name comparison below decides instead.
        const bool same = fs::equivalent(source, output, ec);
        if (!ec) return same;
    }
    // Otherwise absolute, lexically normalised paths are compared, so "./demo.lst" and "demo.lst"
    // match even when the output does not exist yet.
    const fs::path a = fs::absolute(source, ec).lexically_normal();
    const fs::path b = fs::absolute(output, ec).lexically_normal();
    return a == b;
}

std::string OutputIsSourceText(std::string_view extension, const std::string& outputPath) {
    // An extension found in no row of the table keeps the kind "source listing".
    std::string_view kind = "source listing";
    for (const TOutputFile& file : OutputFiles())
        if (extension == file.Extension) kind = file.Name;
    return OwnSourceText(kind, outputPath);
}

std::string OwnSourceText(std::string_view kind, const std::string& outputPath) {
    return "The " + std::string(kind) + " file would overwrite its own source \"" +
           EscapeControlCharacters(outputPath) + "\": nothing was written";
}

} // namespace vantrix
