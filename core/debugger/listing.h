#pragma once
// The disassembly listing of the whole 64 KiB: one line per instruction, kept in
// step with memory by full and partial regeneration and with PC by SyncListingToPC.

#include "core/isa/disassembler.h"
#include "core/machine/code_view.h"
#include "core/machine/machine_state.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrix {

// One line of the listing: what the one-line disassembler decoded, or a line cut to data.
using TListingLine = TDecodedLine;

// Upward notifications of the listing; the user interface fills what it needs.
struct TListingHooks {
    std::function<void()> ListingRegenerated;              // the debug screen redraws
    std::function<void()> LetMessagesThrough;              // pump pending window events
    std::function<void(const std::string&)> SetStatusText; // "  Processing ..." / ""
};

class TListing final : public TCodeView {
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
    // Puts the current line on PC: a line PC lies inside (the last one too) is split, and a
    // line at PC that does not hold what memory decodes there (a line cut to data, a stale
    // line) is decoded again, so the current line always shows the instruction that executes.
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
    // The line's bytes are what memory decodes at its address.
    bool HoldsMemory(const TListingLine& line) const {
        const uint16_t a = line.Address;
        const uint8_t length = line.Length;
        if (length != InstructionLength(Machine_.Image(), a)) return false;
        const uint8_t* mem = Machine_.Memory.data() + a;
        return line.Bytes[0] == mem[0] && (length < 2 || line.Bytes[1] == mem[1]) &&
               (length < 3 || line.Bytes[2] == mem[2]);
    }

    // The engine's and the journal's view of the listing. A changed byte is decoded at once,
    // or collected while a batch is open.
    void MemoryChanged(uint16_t address) override;
    void FollowPC() override { SyncListingToPC(); }

    // A run opens a batch: the bytes it changes are collected and decoded together when PC
    // reaches them or the batch ends, so a program that rewrites a buffer has it decoded
    // once, not once per byte. Nothing but the run may read the lines while it is open;
    // Flush brings them up to date at once.
    void BeginBatch() { Batch_ = true; }
    void EndBatch();
    void Flush();

    uint32_t TopLine = 0;
    // CurrentLine (of TCodeView): the line whose address is PC, valid after SyncListingToPC.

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
    // Changed bytes collected in a batch: addresses DirtyLo_..DirtyHi_ (none when lo > hi).
    // A write further than DirtyGap from the range has the range decoded first.
    static constexpr uint32_t NoDirty = 0x20000;
    static constexpr uint32_t DirtyGap = 64;
    bool Batch_ = false;
    uint32_t DirtyLo_ = NoDirty, DirtyHi_ = 0;
    uint32_t ResyncFloor_ = 0; // a partial regeneration falls into step only from here on
    // Line indexes of recent jump targets by address; checked before use, never trusted.
    std::array<uint32_t, 256> JumpTargets_{};
};

} // namespace vantrix
