#pragma once
// The two-pass assembler: pass 1 collects labels, pass 2 places code and data straight into
// the machine's memory, then the fix-ups write the label addresses.

#include "core/assembler/label_table.h"
#include "core/machine/machine_state.h"
#include "core/machine/messages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

struct TFixup {
    uint32_t LabelIndex = 0;     // row of LabelTable
    uint16_t OperandAddress = 0; // address of the low byte of a two-byte operand
    bool operator==(const TFixup&) const = default;
};

// A region the program filled: Start .. End (exclusive); End may be 10000h.
struct TSegment {
    uint32_t Start = 0;
    uint32_t End = 0;
    bool operator==(const TSegment&) const = default;
};

struct TAssemblerState {
    std::vector<std::string> SourceLines; // UTF-8
    TLabelTable LabelTable;
    std::vector<TFixup> Fixups;
    uint32_t LocationCounter = 0; // may reach 10000h and beyond (single-instruction mode)
    uint16_t InitialOrigin = 0;
    // Counters are wider than a word so that a full 64 KiB program still reports its size.
    uint32_t CodeLength = 0;
    uint32_t LinesCompiled = 0;
    bool CompileOK = true;
    bool CompileAborted = false;
    bool CodeStarted = false;
    bool OrgSeen = false;
    std::vector<TSegment> Segments;
    uint32_t OpenSegmentStart = 0; // start of the region the next Org closes

    // The message window's lines as the assembler writes them. The compile command puts
    // the summary line in front; single-instruction callers clear it themselves.
    std::vector<std::string> Messages;

    // Called for the internal-error box; empty means nobody listens.
    TMessageBoxHook MessageBoxHook;

    // Resets what the compile command resets before pass 1 (not SourceLines, not Messages).
    void ResetForCompile();
};

// Texts the assembler produces that callers and tests refer to.
inline constexpr const char* InternalErrorBoxText =
    "Fatal Error!\r\nPlease e-mail me this error immediately.";
inline constexpr const char* OverflowMessage =
    "Warning ; Attempt to place codes beyond 64KB memory ! ; Check the \"ORG\" directive(s)";
// A character in a Db string or a fill character that has no 8-bit (Latin-1) code.
inline constexpr const char* NotLatin1Message =
    "Character has no 8-bit code (only Latin-1 characters can be placed)";

// Pass 1 over SourceLines.
void CollectLabels(TAssemblerState& state);
// Pass 2 over SourceLines, then the fix-ups and the closing of the last region.
void AssembleProgram(TAssemblerState& state, TMachineState& machine);
// One line; lineNumber 0 is single-instruction mode (bytes at 10000h.., no prefix).
void AssembleLine(TAssemblerState& state, TMachineState& machine, std::string_view line,
                  uint32_t lineNumber);

// Outcome of single-instruction mode: the debug screen's code insert and change.
struct TSingleInstruction {
    std::vector<std::string> Messages; // non-empty: refused, these are the reasons
    uint8_t ByteCount = 0;             // 0 when the text holds no instruction
    uint8_t Bytes[3] = {};
};
// Clears Messages, assembles the text as line 0 and reads the outcome.
TSingleInstruction AssembleSingleInstruction(TAssemblerState& state, TMachineState& machine,
                                             std::string_view text);

} // namespace vantrix
