#pragma once
// What one compilation knows while its passes run: the labels, the fix-ups, the regions, the
// map from source lines to bytes and the messages. Both dialects read and write it.

#include "core/assembler/dialect.h"
#include "core/assembler/label_table.h"
#include "core/machine/messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrix {

struct TFixup {
    uint32_t LabelIndex = 0;     // row of LabelTable
    uint16_t OperandAddress = 0; // address of the low byte of a two-byte operand
    // The textbook dialect also writes one-byte operands, and operands whose expression
    // names something further down (an index into Deferred instead of the label's address).
    uint8_t Width = 2;
    int32_t Expression = -1;
    bool operator==(const TFixup&) const = default;
};

// An operand expression (textbook dialect) worked out after pass 2: its text, its line and
// the location counter ($) of that line.
struct TDeferredExpression {
    std::string Text;
    uint32_t Line = 0;
    uint32_t LocationCounter = 0;
};

// A region the program filled: Start .. End (exclusive); End may be 10000h.
struct TSegment {
    uint32_t Start = 0;
    uint32_t End = 0;
    bool operator==(const TSegment&) const = default;
};

// Where pass 2 put one source line. A line that places bytes holds their first address and
// count; a line that places none (a label alone, Org, KickOff) the location counter it left.
struct TLinePlacement {
    enum TKind : uint8_t {
        lpNotRead,  // after the end of the program, or pass 2 stopped before it
        lpAddress,  // Address is the location counter; Length the bytes placed from it
        lpReserved, // Address starts Length reserved bytes (nothing placed)
        lpValue,    // a constant's definition: Address holds its value
    };
    TKind Kind = lpNotRead;
    uint32_t Address = 0;
    uint32_t Length = 0;
    bool operator==(const TLinePlacement&) const = default;
};

struct TAssemblerWarning {
    uint32_t Line = 0;
    std::string Text;
    bool operator==(const TAssemblerWarning&) const = default;
};

struct TAssemblerState {
    // The source dialect, a setting of the owner; passes, labels, fix-ups and writers are
    // the same for both.
    TDialect Dialect = TDialect::dlDefault;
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
    bool KickOffSeen = false;      // a start address was given (KickOff, END with an address)
    bool EndSeen = false;          // END: the lines after it are not read
    std::vector<TDeferredExpression> Deferred;
    // Working out constants (textbook dialect): within a round a constant found open is not
    // worked out again (TLabelEntry::OpenInRound).
    uint32_t ResolveRound = 1;

    // One row per SourceLines row, filled by pass 2: the map from source lines to the bytes
    // they placed (SourceLineAt reads it the other way round).
    std::vector<TLinePlacement> LinePlacements;

    // The message window's lines as the assembler writes them. The compile command puts
    // the summary line in front; single-instruction callers clear it themselves.
    std::vector<std::string> Messages;

    // Warnings of the textbook dialect about likely mistakes: the compilation stays
    // successful; the message window shows them after the errors, in line order.
    std::vector<TAssemblerWarning> Warnings;
    // The opcode of the statement before (textbook dialect, pass 2); -1 after anything else.
    int PreviousOpcode = -1;

    // Single-instruction mode of the default dialect reads operand numbers as hexadecimal
    // (the debugger's hexadecimal input); set only for the duration of that call.
    bool HexNumbers = false;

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

} // namespace vantrix
