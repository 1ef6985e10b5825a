/*
 * Assembles the source lines held in TAssemblerState into machine memory, handing each line's work
 * to the current dialect through a table of function pointers indexed by TDialect. CollectLabels
 * runs pass 1 to fill the label table. AssembleProgram resets the per-compile state, runs pass 2
 * line by line while recording where each line's bytes landed, then lets the dialect finish open
 * values and fix-ups. SourceLineAt and BuildAddressLineMap read those placements back to map
 * addresses to 1-based source lines. AssembleSingleInstruction reuses the same line path with n =
 * 0.
 */
#include "core/assembler/assembler.h"

#include "core/assembler/default_dialect.h"
#include "core/assembler/textbook.h"

#include <algorithm>

namespace vantrix {

namespace {

// What differs between the dialects: how a line is read in each pass, and what is left to
// do once pass 2 is over. Everything else about the passes is the same for both.
struct TDialectSteps {
    // Pass 1 for one line: appends the names it defines; false stops pass 1 (END).
    bool (*CollectNames)(TAssemblerState& state, std::string_view line, uint32_t n);
    // Pass 2 (n >= 1) or single-instruction mode (n = 0) for one line.
    void (*AssembleLine)(TAssemblerState& state, TMachineState& machine, std::string_view line,
                         uint32_t n);
    // After pass 2: the values still open and the fix-ups.
    void (*Finish)(TAssemblerState& state, TMachineState& machine);
};

constexpr TDialectSteps DialectSteps[] = {
    {asmline::CollectDefaultNames, asmline::AssembleDefaultLine, asmline::FinishDefaultProgram},
    {asmline::CollectTextbookNames, asmline::AssembleTextbookLine, asmline::FinishTextbookProgram},
};
// Rows must follow the order of TDialect; the assert ties the table's size to dlIntel + 1, so a
// new dialect without a row fails to compile.
static_assert(std::size(DialectSteps) == std::size_t(TDialect::dlIntel) + 1);

const TDialectSteps& StepsOf(TDialect dialect) {
    // The dialect value indexes the table directly, with no range check.
    return DialectSteps[std::size_t(dialect)];
}

} // namespace

void CollectLabels(TAssemblerState& state) {
    state.LabelTable.Clear();
    const TDialectSteps& steps = StepsOf(state.Dialect);
    uint32_t n = 0;
    // Line numbers are 1-based through the pre-increment; a false from the dialect (END) leaves
    // the remaining lines unread.
    for (const std::string& line : state.SourceLines)
        if (!steps.CollectNames(state, line, ++n)) break;
}

void AssembleLine(TAssemblerState& state, TMachineState& machine, std::string_view line,
                  uint32_t n) {
    StepsOf(state.Dialect).AssembleLine(state, machine, line, n);
}

void AssembleProgram(TAssemblerState& state, TMachineState& machine) {
    const uint16_t entry = machine.EntryPoints.CodeEntry;
    state.InitialOrigin = entry;
    machine.KickOffAddress = entry;
    state.LocationCounter = entry;
    state.OpenSegmentStart = entry;
    state.Fixups.clear();
    state.LinesCompiled = 0;
    state.CompileAborted = false;
    state.KickOffSeen = false;
    state.EndSeen = false;
    state.Deferred.clear();
    state.Warnings.clear();
    state.PreviousOpcode = -1;
    state.LinePlacements.assign(state.SourceLines.size(), TLinePlacement{});
    machine.ClearMemoryForCompile();

    const TDialectSteps& steps = StepsOf(state.Dialect);
    uint32_t n = 0;
    for (const std::string& line : state.SourceLines) {
        // A line's length is how much CodeLength grew over it, and its address is the location
        // counter minus that; for example, a 3-byte LXI leaving the counter at 2003h gives Address
        // 2000h and Length 3.
        const uint32_t lengthBefore = state.CodeLength;
        steps.AssembleLine(state, machine, line, ++n);
        // A directive that reserves or defines a value has set its own row already.
        TLinePlacement& placement = state.LinePlacements[n - 1];
        if (placement.Kind == TLinePlacement::lpNotRead) {
            placement.Kind = TLinePlacement::lpAddress;
            placement.Length = state.CodeLength - lengthBefore;
            placement.Address = state.LocationCounter - placement.Length;
        }
        // The break comes after the placement is stored, so the END or aborting line still gets
        // its row, while later lines stay lpNotRead.
        if (state.CompileAborted || state.EndSeen) break;
    }

    steps.Finish(state, machine);

    // Closes the segment still open at the end, from its start to the final location counter.
    if (state.OrgSeen) state.Segments.push_back({state.OpenSegmentStart, state.LocationCounter});
}

uint32_t SourceLineAt(const TAssemblerState& state, uint16_t address) {
    // Scans from the last line backwards, so where placements overlap (two ORGs to the same
    // address) the later line wins; 0 means no line covers the address, and the 64-bit sum keeps a
    // line ending at FFFFh from wrapping.
    for (std::size_t i = state.LinePlacements.size(); i-- > 0;) {
        const TLinePlacement& p = state.LinePlacements[i];
        if (p.Kind == TLinePlacement::lpAddress && p.Address <= address &&
            address < uint64_t(p.Address) + p.Length)
            return uint32_t(i + 1);
    }
    return 0;
}

std::vector<uint32_t> BuildAddressLineMap(const TAssemblerState& state) {
    // Lines are written in order, so at overlaps the later line overwrites the earlier one,
    // matching SourceLineAt; each end is clamped at 10000h.
    std::vector<uint32_t> map(0x10000, 0);
    for (std::size_t i = 0; i < state.LinePlacements.size(); ++i) {
        const TLinePlacement& p = state.LinePlacements[i];
        if (p.Kind != TLinePlacement::lpAddress) continue;
        const uint64_t end = std::min<uint64_t>(uint64_t(p.Address) + p.Length, 0x10000);
        for (uint64_t a = p.Address; a < end; ++a)
            map[a] = uint32_t(i + 1);
    }
    return map;
}

TSingleInstruction AssembleSingleInstruction(TAssemblerState& state, TMachineState& machine,
                                             std::string_view text, bool hexNumbers) {
    // Cleared so the result carries only this line's messages.
    state.Messages.clear();
    const uint32_t lengthBefore = state.CodeLength;
    state.HexNumbers = hexNumbers;
    AssembleLine(state, machine, text, 0);
    // Reset at once so hex reading does not carry into later compiles.
    state.HexNumbers = false;
    TSingleInstruction result;
    result.Messages = state.Messages;
    const uint32_t placed = state.CodeLength - lengthBefore;
    // Bytes are copied only for a clean line of 1 to 3 bytes, read from index 10000h onward;
    // otherwise ByteCount keeps its default.
    if (result.Messages.empty() && placed > 0 && placed <= 3) {
        result.ByteCount = uint8_t(placed);
        for (uint32_t i = 0; i < placed; ++i)
            result.Bytes[i] = machine.Memory[0x10000 + i];
    }
    return result;
}

} // namespace vantrix
