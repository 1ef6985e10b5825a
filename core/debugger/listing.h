#pragma once
// The disassembly listing of the whole 64 KiB: one line per instruction, kept in
// step with memory by full and partial regeneration and with PC by SyncListingToPC.

#include "machine/machine_state.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrix {

// One decoded line. Texts are NUL-terminated fixed buffers so lines move as plain bytes.
struct TListingLine {
    uint16_t Address = 0;
    uint8_t Length = 1;        // bytes the line covers = strlen(HexText) / 2
    uint8_t Bytes[3] = {};     // the line's bytes in memory order, as HexText spells them
    char HexText[7] = "00";    // at most 6 hexadecimal digits
    char Mnemonic[12] = "NOP"; // at most 11 characters, e.g. "MVI A,05", "db 08"
};

// Result of the one-line disassembler: texts, bytes and Length.
using TDecodedLine = TListingLine;

// Decodes the instruction at the address; reads memory only, never beyond FFFFh.
TDecodedLine DisassembleAt(const TMachineState& machine, uint16_t address);

// Upward notifications of the listing; the user interface fills what it needs.
struct TListingHooks {
    std::function<void()> ListingRegenerated;               // the debug screen redraws
    std::function<void()> LetMessagesThrough;               // pump pending window events
    std::function<void(const std::string&)> SetStatusText;  // "  Processing ..." / ""
};

class TListing {
public:
    static constexpr uint32_t SlotCount = 0x10000;
    static constexpr uint32_t ResyncThreshold = 45;
    static constexpr uint32_t PaneRows = 16;

    explicit TListing(TMachineState& machine);

    TListingHooks Hooks;

    bool Allocated() const { return !Lines_.empty(); }
    void Free(); // leaving debug mode

    void BuildListing();
    void RegenerateListing(uint16_t address, int byteShift, bool partial);
    void SyncListingToPC();
    void ReaddressListing(uint32_t fromLine);

    const TListingLine& Line(uint32_t index) const { return Lines_[index]; }
    uint32_t LastLine() const { return LastLine_; }
    // The last line whose Address <= address (the line that starts at or contains it).
    uint32_t LineContaining(uint16_t address) const;

    uint32_t TopLine = 0;
    uint32_t CurrentLine = 0;

private:
    TMachineState& Machine_;
    std::vector<TListingLine> Lines_;
    uint32_t LastLine_ = 0;
};

} // namespace vantrix
