#pragma once
// The disassembly listing of the whole 64 KiB: one line per instruction, kept in
// step with memory by full and partial regeneration and with PC by SyncListingToPC.

#include "machine/machine_state.h"

#include <array>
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
// The data line for one byte ("db XX") or two ("dw XXXX", in memory order) at the address.
TListingLine DataLine(uint16_t address, const uint8_t* bytes, unsigned count);

// Upward notifications of the listing; the user interface fills what it needs.
struct TListingHooks {
    std::function<void()> ListingRegenerated;              // the debug screen redraws
    std::function<void()> LetMessagesThrough;              // pump pending window events
    std::function<void(const std::string&)> SetStatusText; // "  Processing ..." / ""
};

class TListing {
public:
    static constexpr uint32_t SlotCount = 0x10000;
    static constexpr uint32_t ResyncThreshold = 45;
    static constexpr uint32_t PaneRows = 16;

    explicit TListing(TMachineState& machine);

    TListingHooks Hooks;

    bool Allocated() const { return !Slots_.empty(); }
    void Free(); // leaving debug mode

    void BuildListing();
    void RegenerateListing(uint16_t address, int byteShift, bool partial);
    void SyncListingToPC();
    void ReaddressListing(uint32_t fromLine);

    // Lines 0..LastLine() are the listing; a slot after LastLine() reads as a placeholder
    // line (Address = the slot's index, "00", "NOP").
    const TListingLine& Line(uint32_t index) const {
        if (index < GapStart_) return Slots_[index];
        const uint32_t slot = index + GapSize_;
        if (slot < SlotCount) return Slots_[slot];
        return PlaceholderLine(index);
    }
    uint32_t LastLine() const { return GapSize_ < SlotCount ? SlotCount - 1 - GapSize_ : 0; }
    // The highest TopLine that still fills the code pane (0 for a shorter listing).
    uint32_t MaxTopLine() const {
        const uint32_t last = LastLine();
        return last >= PaneRows - 1 ? last - (PaneRows - 1) : 0;
    }
    // The last line whose Address <= address (the line that starts at or contains it).
    uint32_t LineContaining(uint16_t address) const;

    uint32_t TopLine = 0;
    uint32_t CurrentLine = 0;

private:
    static constexpr uint32_t IndexWords = SlotCount / 64;

    static const TListingLine& PlaceholderLine(uint32_t index);
    TListingLine& Slot(uint32_t index) {
        return Slots_[index < GapStart_ ? index : index + GapSize_];
    }

    // Lines are a gap buffer: lines 0..GapStart_-1 sit in the first slots, the rest at the end
    // of Slots_, so a change of the line count moves only the lines between the gap and the
    // change, not the whole tail.
    void MoveGapTo(uint32_t index);
    void TruncateAt(uint32_t index);
    void ReplaceLines(uint32_t first, uint32_t end, const TListingLine* lines, uint32_t count);

    void FullFrom(uint32_t line);
    void PartialFrom(uint32_t line, int byteShift);
    void Readdress(uint32_t fromLine, uint32_t stableFrom);
    void SplitLine(uint32_t line, uint16_t at);
    void PullBackTopLine();
    void LetMessagesThrough();

    // Address-to-line index: one bit per address where a line starts, plus the number of
    // starts before each 64-address word, so LineContaining is a rank query.
    void MarkStart(uint32_t address) { Starts_[address >> 6] |= uint64_t(1) << (address & 63); }
    void ClearStarts(uint32_t from, uint32_t to);
    void RecountWords(uint32_t firstWord, uint32_t lastWord);
    void RebuildIndex();

    TMachineState& Machine_;
    std::vector<TListingLine> Slots_;
    uint32_t GapStart_ = 0;
    uint32_t GapSize_ = SlotCount;
    std::vector<TListingLine> NewLines_; // lines decoded by a partial regeneration
    std::array<uint64_t, IndexWords> Starts_{};
    std::array<uint32_t, IndexWords + 1> StartsBefore_{};
};

} // namespace vantrix
