#pragma once
// What the engine and the undo journal need of the disassembly listing, so that they depend
// on no listing in particular (an engine test or benchmark may run without one).

#include "core/machine/machine_state.h"

#include <cstdint>

namespace vantrix {

class TCodeView {
public:
    // The byte at the address changed: the lines that show it are decoded again.
    virtual void MemoryChanged(uint16_t address) = 0;
    // The current line is made to start at PC and to hold what memory holds there.
    virtual void FollowPC() = 0;

protected:
    ~TCodeView() = default;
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
