/*
 * Keeps, for each stack address, the return address a call pushed there, and notes each RET whose
 * popped address does not match its slot; Prepare must allocate the table before Pushed or Popped
 * run. Count_ against Shown_ tells which notes the status bar has not shown yet.
 */
#include "core/machine/return_watch.h"

#include <algorithm>
#include <cstdio>

namespace vantrix {

namespace {
std::string Hex4(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", unsigned(value));
    return text;
}
} // namespace

void TReturnWatch::Clear() {
    if (Slots_) std::fill_n(Slots_.get(), 0x10000, 0u);
    Notes_.clear();
    Count_ = 0;
    Shown_ = 0;
}

void TReturnWatch::Prepare() {
    if (!Slots_) Slots_ = std::make_unique<uint32_t[]>(0x10000); // zeroed
}

void TReturnWatch::Note(const TNote& note) {
    // Every noted RET counts, repeats included, but only the first one since MarkShown is kept for
    // StatusText.
    if (Count_++ == Shown_) FirstUnshown_ = note;
    if (Notes_.size() < MaxNotes && std::find(Notes_.begin(), Notes_.end(), note) == Notes_.end())
        Notes_.push_back(note);
}

std::string TReturnWatch::NoteText(const TNote& note) {
    return "RET at " + Hex4(note.At) + "H returned to " + Hex4(note.Target) +
           "H, which no CALL or RST pushed";
}

std::string TReturnWatch::StatusText() const {
    if (Count_ == Shown_) return {};
    std::string text = NoteText(FirstUnshown_);
    // With Count_ 5 and Shown_ 2 the text is the first unshown note plus " (and 2 more)".
    const uint64_t more = Count_ - Shown_ - 1;
    if (more > 0) text += " (and " + std::to_string(more) + " more)";
    return text;
}

void TReturnWatch::MarkShown() {
    Shown_ = Count_;
}

} // namespace vantrix
