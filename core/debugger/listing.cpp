#include "core/debugger/listing.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace vantrix {
namespace {

constexpr uint32_t EndOfMemory = 0x10000;
// Lines decoded between two calls of the message hook during a long regeneration.
constexpr uint32_t LinesPerMessagePump = 1024;
const std::string ProcessingText = "  Processing ...";

// std::popcount becomes a library call on x86-64 without POPCNT; the bit trick stays inline.
inline uint32_t CountBits(uint64_t x) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return uint32_t((x * 0x0101010101010101ull) >> 56);
#else
    return uint32_t(std::popcount(x));
#endif
}

bool SameMnemonic(const TListingLine& a, const TListingLine& b) {
    // Mnemonics are zero-padded to the end of the buffer, so comparing all bytes is exact.
    return std::memcmp(a.Mnemonic, b.Mnemonic, sizeof a.Mnemonic) == 0;
}

// Holds DebuggerBusy for one regeneration and shows the status text when it is the outermost
// operation. Finish() is the normal exit; the destructor alone runs when something threw.
class TBusyScope {
public:
    TBusyScope(TMachineState& machine, const TListingHooks& hooks)
        : Machine_(machine), Hooks_(hooks) {
        const bool idle = Machine_.DebuggerBusy == 0;
        ++Machine_.DebuggerBusy;
        if (idle && Hooks_.SetStatusText) Hooks_.SetStatusText(ProcessingText);
    }
    void Finish() {
        Finished_ = true;
        --Machine_.DebuggerBusy;
        if (Hooks_.ListingRegenerated) Hooks_.ListingRegenerated();
        if (Machine_.DebuggerBusy == 0 && Hooks_.SetStatusText) Hooks_.SetStatusText("");
    }
    ~TBusyScope() {
        if (Finished_) return;
        --Machine_.DebuggerBusy;
        try {
            if (Machine_.DebuggerBusy == 0 && Hooks_.SetStatusText) Hooks_.SetStatusText("");
        } catch (...) {
        }
    }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TMachineState& Machine_;
    const TListingHooks& Hooks_;
    bool Finished_ = false;
};

} // namespace

TListing::TListing(TMachineState& machine) : Machine_(machine) {}

const TListingLine& TListing::PlaceholderLine(uint32_t index) {
    static const std::unique_ptr<TListingLine[]> placeholders = [] {
        auto lines = std::make_unique<TListingLine[]>(SlotCount);
        for (uint32_t i = 0; i < SlotCount; ++i)
            lines[i].Address = uint16_t(i);
        return lines;
    }();
    return placeholders[index & (SlotCount - 1)];
}

void TListing::Free() {
    ForgetKnownLines();
    Batch_ = false;
    DirtyLo_ = NoDirty;
    DirtyHi_ = 0;
    Slots_ = {};
    NewLines_ = {};
    GapStart_ = 0;
    GapSize_ = SlotCount;
    Starts_.fill(0);
    StartsBefore_.fill(0);
    TopLine = 0;
    CurrentLine = 0;
}

// ---- gap buffer ----------------------------------------------------------------------------

void TListing::MoveGapTo(uint32_t index) {
    TListingLine* slots = Slots_.data();
    if (index < GapStart_) {
        std::memmove(slots + index + GapSize_, slots + index,
                     (GapStart_ - index) * sizeof(TListingLine));
    } else if (index > GapStart_) {
        std::memmove(slots + GapStart_, slots + GapStart_ + GapSize_,
                     (index - GapStart_) * sizeof(TListingLine));
    }
    GapStart_ = index;
}

void TListing::TruncateAt(uint32_t index) {
    if (index > GapStart_) MoveGapTo(index);
    GapStart_ = index;
    GapSize_ = SlotCount - index;
}

// Lines first..end-1 are replaced by count new lines; the lines after them move up or down.
void TListing::ReplaceLines(uint32_t first, uint32_t end, const TListingLine* lines,
                            uint32_t count) {
    if (count == end - first) {
        for (uint32_t i = 0; i < count; ++i)
            Slot(first + i) = lines[i];
        return;
    }
    MoveGapTo(end);
    GapStart_ = first;
    GapSize_ += end - first;
    if (count > GapSize_) {
        // More lines than slots: the last lines of the listing are dropped.
        const uint32_t after = SlotCount - GapStart_ - GapSize_;
        const uint32_t drop = std::min(count - GapSize_, after);
        TListingLine* tail = Slots_.data() + GapStart_ + GapSize_;
        std::memmove(tail + drop, tail, (after - drop) * sizeof(TListingLine));
        GapSize_ += drop;
    }
    std::memcpy(Slots_.data() + GapStart_, lines, count * sizeof(TListingLine));
    GapStart_ += count;
    GapSize_ -= count;
}

// ---- address index -------------------------------------------------------------------------

uint32_t TListing::LineContaining(uint16_t address) const {
    if (!Allocated()) return 0;
    const uint32_t word = address >> 6;
    const uint64_t upTo = ~uint64_t(0) >> (63 - (address & 63));
    const uint32_t starts = StartsBefore_[word] + CountBits(Starts_[word] & upTo);
    return starts ? starts - 1 : 0;
}

void TListing::ClearStarts(uint32_t from, uint32_t to) {
    if (from >= to) return;
    const uint32_t firstWord = from >> 6, lastWord = (to - 1) >> 6;
    const uint64_t headMask = ~uint64_t(0) << (from & 63);
    const uint64_t tailMask = ~uint64_t(0) >> (63 - ((to - 1) & 63));
    if (firstWord == lastWord) {
        Starts_[firstWord] &= ~(headMask & tailMask);
        return;
    }
    Starts_[firstWord] &= ~headMask;
    for (uint32_t w = firstWord + 1; w < lastWord; ++w)
        Starts_[w] = 0;
    Starts_[lastWord] &= ~tailMask;
}

// Recounts the words whose bits changed; the counts after them move by the difference.
void TListing::RecountWords(uint32_t firstWord, uint32_t lastWord) {
    const uint32_t before = StartsBefore_[lastWord + 1];
    for (uint32_t w = firstWord; w <= lastWord; ++w)
        StartsBefore_[w + 1] = StartsBefore_[w] + CountBits(Starts_[w]);
    const uint32_t delta = StartsBefore_[lastWord + 1] - before; // modulo 2^32
    if (delta == 0) return;
    for (uint32_t w = lastWord + 2; w <= IndexWords; ++w)
        StartsBefore_[w] += delta;
}

void TListing::RebuildIndex() {
    Starts_.fill(0);
    StartsBefore_[0] = 0;
    const uint32_t count = SlotCount - GapSize_;
    for (uint32_t i = 0; i < count; ++i)
        MarkStart(Line(i).Address);
    RecountWords(0, IndexWords - 1);
}

// ---- regeneration --------------------------------------------------------------------------

void TListing::LetMessagesThrough() {
    if (Hooks.LetMessagesThrough) Hooks.LetMessagesThrough();
}

void TListing::BuildListing() {
    ForgetKnownLines();
    Slots_.assign(SlotCount, TListingLine{});
    NewLines_.assign(SlotCount, TListingLine{});
    GapStart_ = 1; // line 0 at 0000h
    GapSize_ = SlotCount - 1;
    Slots_[0].Address = 0;
    Starts_.fill(0);
    StartsBefore_.fill(0);
    MarkStart(0);
    RecountWords(0, IndexWords - 1);
    CurrentLine = 0;
    DirtyLo_ = NoDirty;
    DirtyHi_ = 0;
    RegenerateListing(0, 0, false);
    SyncListingToPC();
}

// ---- collected writes ------------------------------------------------------------------------

void TListing::MemoryChanged(uint16_t address) {
    if (!Batch_ || !Allocated()) {
        RegenerateListing(address, 0, true);
        return;
    }
    const uint32_t a = address;
    if (DirtyLo_ <= DirtyHi_ && (a + DirtyGap < DirtyLo_ || a > DirtyHi_ + DirtyGap))
        Flush(); // far from the collected range: that one is decoded now, a new one starts
    // A remembered current line ends before the collected range; one that may reach the new
    // start does not stand any more.
    if (a < DirtyLo_ && a <= HighestKnown_ + 2) ForgetKnownLines();
    DirtyLo_ = std::min(DirtyLo_, a);
    DirtyHi_ = std::max(DirtyHi_, a);
}

void TListing::EndBatch() {
    Batch_ = false;
    Flush();
}

void TListing::Flush() {
    if (DirtyLo_ > DirtyHi_) return;
    const uint32_t lo = DirtyLo_, hi = DirtyHi_;
    DirtyLo_ = NoDirty;
    DirtyHi_ = 0;
    // One regeneration over the whole range, falling into step only past its last byte.
    ResyncFloor_ = hi + 1;
    try {
        RegenerateListing(uint16_t(lo), 0, true);
    } catch (...) {
        ResyncFloor_ = 0;
        throw;
    }
    ResyncFloor_ = 0;
}

void TListing::RegenerateListing(uint16_t address, int byteShift, bool partial) {
    if (!Allocated()) return;
    ForgetKnownLines();
    TBusyScope busy(Machine_, Hooks);
    const uint32_t start = LineContaining(address);
    if (!partial || start + ResyncThreshold >= LastLine())
        FullFrom(start);
    else
        PartialFrom(start, byteShift);
    PullBackTopLine();
    // A step that stops at the PC limit is not synchronised afterwards; when its own write
    // merged lines, CurrentLine must still name a line (the last one holds FFFFh).
    if (CurrentLine > LastLine()) CurrentLine = LastLine();
    busy.Finish();
}

void TListing::FullFrom(uint32_t line) {
    const uint32_t first = Line(line).Address;
    TruncateAt(line);
    ClearStarts(first, EndOfMemory);
    uint32_t e = first;
    uint32_t decoded = 0;
    while (e < EndOfMemory) {
        TListingLine& out = Slots_[GapStart_];
        out = DisassembleAt(Machine_.Image(), uint16_t(e));
        ++GapStart_;
        --GapSize_;
        MarkStart(e);
        e += out.Length;
        if (++decoded % LinesPerMessagePump == 0) LetMessagesThrough();
    }
    RecountWords(first >> 6, IndexWords - 1);
}

void TListing::PartialFrom(uint32_t s, int byteShift) {
    const uint32_t last = LastLine();
    const uint32_t first = Line(s).Address;
    TListingLine* fresh = NewLines_.data();
    uint32_t e = first;
    uint32_t k = 0, j = s;
    bool resynced = false;
    for (;;) {
        fresh[k] = DisassembleAt(Machine_.Image(), uint16_t(e));
        const int64_t at = e;
        while (j <= last && int64_t(Line(j).Address) + byteShift < at)
            ++j;
        // Old lines inside a range of collected writes may show bytes that changed since.
        if (j <= last && int64_t(Line(j).Address) + byteShift == at && at >= ResyncFloor_ &&
            SameMnemonic(Line(j), fresh[k])) {
            resynced = true;
            break;
        }
        e += fresh[k].Length;
        ++k;
        if (e >= EndOfMemory) break;
        if (k % LinesPerMessagePump == 0) LetMessagesThrough();
    }

    if (resynced) {
        if (k == 0 && j == s) return; // the first new line decodes as before: nothing changed
        ReplaceLines(s, j, fresh, k);
    } else {
        TruncateAt(s);
        std::memcpy(Slots_.data() + GapStart_, fresh, k * sizeof(TListingLine));
        GapStart_ += k;
        GapSize_ -= k;
    }

    if (byteShift == 0) {
        // The new lines cover exactly the bytes of the lines they replaced; the rest of the
        // listing keeps its addresses.
        const uint32_t end = resynced ? e : EndOfMemory;
        ClearStarts(first, end);
        for (uint32_t i = 0; i < k; ++i)
            MarkStart(fresh[i].Address);
        RecountWords(first >> 6, (end - 1) >> 6);
        return;
    }

    // Memory after the edit moved: the kept lines get new addresses.
    Readdress(s, s + k);
    RebuildIndex();
    // Moved lines may now cross the end of memory or stop short of it; decode the end again
    // so that the listing still ends exactly at FFFFh.
    const TListingLine& tail = Line(LastLine());
    if (uint32_t(tail.Address) + tail.Length != EndOfMemory) FullFrom(LastLine());
}

void TListing::Readdress(uint32_t fromLine, uint32_t stableFrom) {
    if (GapSize_ >= SlotCount) return;
    Slot(0).Address = 0;
    for (uint32_t i = std::max<uint32_t>(fromLine, 1); i <= LastLine(); ++i) {
        const TListingLine& prev = Line(i - 1);
        const uint32_t next = uint32_t(prev.Address) + prev.Length;
        if (next > 0xFFFF) {
            TruncateAt(i);
            return;
        }
        TListingLine& line = Slot(i);
        // Past the new lines, a line already at its address means the rest is too.
        if (i >= stableFrom && line.Address == next) return;
        line.Address = uint16_t(next);
    }
}

void TListing::ReaddressListing(uint32_t fromLine) {
    if (!Allocated()) return;
    ForgetKnownLines();
    Readdress(fromLine, UINT32_MAX);
    RebuildIndex();
}

void TListing::PullBackTopLine() {
    const uint32_t highest = MaxTopLine();
    if (TopLine > highest) TopLine = highest;
}

// ---- synchronisation with PC -----------------------------------------------------------------

void TListing::SyncListingToPC() {
    if (!Allocated()) return;
    const uint16_t pc = Machine_.Registers.PC;
    // The line at PC ends before the collected writes (a line is at most 3 bytes), so the
    // lines up to it stand as they are; otherwise the writes are decoded first.
    if (uint32_t(pc) + 3 > DirtyLo_) Flush();
    const uint32_t last = LastLine();
    uint32_t line = CurrentLine;
    if (line < last && Line(line + 1).Address == pc) { // the usual step: the next line
        ++line;
    } else if (line <= last && Line(line).Address == pc) {
    } else {
        // A jump. Line addresses rise strictly, so a remembered index whose line starts at PC
        // is the line at PC.
        uint32_t& remembered = JumpTargets_[pc % JumpTargets_.size()];
        if (remembered <= last && Line(remembered).Address == pc) {
            line = remembered;
        } else {
            line = LineContaining(pc);
            // A full listing has only one-byte lines, so PC always starts one of them.
            if (Line(line).Address != pc && GapSize_ > 0) {
                SplitLine(line, pc);
                RegenerateListing(pc, 0, true);
                line = LineContaining(pc);
            }
            remembered = line;
        }
    }
    CurrentLine = line;
    if (HoldsMemory(Line(line))) {
        RememberLine(pc, line);
        return;
    }
    // The line at PC was cut to data earlier or has gone stale: decode memory there again.
    RegenerateListing(pc, 0, true);
    if (!HoldsMemory(Line(LineContaining(pc)))) RegenerateListing(pc, 0, false);
    CurrentLine = LineContaining(pc);
    const TListingLine& current = Line(CurrentLine);
    if (current.Address == pc && HoldsMemory(current)) RememberLine(pc, CurrentLine);
}

// Cuts the line at `at` into the bytes before it (shown as data) and a line for the rest,
// which the following regeneration decodes from `at`.
void TListing::SplitLine(uint32_t line, uint16_t at) {
    ForgetKnownLines();
    const TListingLine whole = Line(line);
    const unsigned head = unsigned(at - whole.Address); // 1 or 2
    // The rest holds the bytes the listing had after `at`, not a copy of the next line: a copy
    // could read as "unchanged" to the regeneration and leave every later address one off.
    const TListingLine rest = DataLine(at, whole.Bytes + head, whole.Length - head);
    Slot(line) = DataLine(whole.Address, whole.Bytes, head);
    MoveGapTo(line + 1);
    Slots_[GapStart_] = rest;
    ++GapStart_;
    --GapSize_;
    MarkStart(at);
    RecountWords(at >> 6, at >> 6);
}

} // namespace vantrix
