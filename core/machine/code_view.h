#pragma once
// What the engine and the undo journal need of the disassembly listing, so that they depend
// on no listing in particular (an engine test or benchmark may run without one).

#include "core/machine/machine_state.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace vantrix {

class TCodeView {
public:
    // The byte at the address changed: the lines that show it are decoded again.
    virtual void MemoryChanged(uint16_t address) = 0;
    // The current line is made to start at PC and to hold what memory holds there.
    virtual void FollowPC() = 0;

    // The same after a step, when PC has landed on pc: a line already found current at pc
    // since the lines last changed is current again at the cost of one look-up.
    void FollowPCAfterStep(uint16_t pc) {
        if (!TakeKnownLine(pc)) FollowPC();
    }
    // That look-up alone: true when the line at pc was known and is now current.
    bool TakeKnownLine(uint16_t pc) {
        const uint64_t known = Known_[pc];
        if (uint32_t(known >> 32) != Generation_) return false;
        CurrentLine = uint32_t(known);
        return true;
    }

    // Index of the line whose address is PC (valid after FollowPC).
    uint32_t CurrentLine = 0;

protected:
    ~TCodeView() = default;

    // Every change of the lines (or of memory under a remembered line) forgets them all.
    void ForgetKnownLines() {
        if (++Generation_ == 0) { // after 2^32 changes: old entries could match again
            if (Owned_) std::fill_n(Owned_.get(), 0x10000, uint64_t(0));
            Generation_ = 1;
        }
        HighestKnown_ = 0;
    }
    // The line at pc was found current and holds what memory holds there.
    void RememberLine(uint16_t pc, uint32_t line) {
        if (!Owned_) {
            Owned_ = std::make_unique<uint64_t[]>(0x10000);
            Known_ = Owned_.get();
        }
        Known_[pc] = uint64_t(Generation_) << 32 | line;
        if (pc > HighestKnown_) HighestKnown_ = pc;
    }
    // Highest address remembered since the last change: a write above the last byte of its
    // line leaves every remembered line as it is.
    uint32_t HighestKnown_ = 0;

private:
    // Generation << 32 | line, by address; nothing is known until a line is remembered.
    static inline const uint64_t NoneKnown[0x10000] = {};
    std::unique_ptr<uint64_t[]> Owned_;
    uint64_t* Known_ = const_cast<uint64_t*>(NoneKnown); // read-only until Owned_ exists
    uint32_t Generation_ = 1; // entries of older generations are forgotten
};

// The one way a byte of memory changes while debugging: steps, Undo and the debug screen's
// edits all write through here, so the listing never misses a changed byte.
inline void Store(TMachineState& machine, TCodeView* view, uint16_t address, uint8_t value) {
    uint8_t& cell = machine.Memory[address];
    if (cell == value) return;
    cell = value;
    if (view) view->MemoryChanged(address);
}

} // namespace vantrix
