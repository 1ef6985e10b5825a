#pragma once
// The bounded history of executed steps: each record holds the registers, the port block,
// the change marks and at most two memory bytes from before the step, so Undo can take
// the newest step back.

#include "core/machine/code_view.h"
#include "core/machine/machine_state.h"
#include "core/machine/ports.h"

#include <cstdint>
#include <vector>

namespace vantrix {

struct TUndoRecord {
    TRegisterSet SavedRegisters;
    TPortBlock SavedPorts;
    uint8_t SavedChangedRegisters = 0;
    uint8_t SavedChangedFlags = 0;
    // The bytes the step may write (see WrittenBytes): one byte in the low half; two bytes
    // with the first address's byte in the high half.
    uint16_t SavedMemory = 0;
    uint8_t Opcode = 0;
    uint16_t DirectAddress = 0; // STA and SHLD only
    // The counter goes back by the undone step's own count; this is the one before it.
    uint8_t SavedLastTStates = 0;
    // Put back only when interrupts were in use (InUse): until then Undo leaves the
    // interrupt-control byte alone.
    TInterruptLines SavedInterrupts;
    uint8_t SavedInterruptControl = 0;
};

class TUndoJournal {
public:
    static constexpr int MaxUndoLimit = 999;
    static constexpr int DefaultMaxUndo = 100;

    // The code view, when given, is brought up to date with every restored byte.
    explicit TUndoJournal(TMachineState& machine, TCodeView* codeView = nullptr);

    // The ports window, refreshed when an IN or OUT is undone.
    const TPortsObserver* PortsObserver = nullptr;

    int MaxUndo() const { return MaxUndo_; }
    // Clamped to 0..999; a lower depth takes effect at the next recorded step.
    void SetMaxUndo(int depth);

    // Answer to the engine's StepStarting: called after decoding, before the step acts.
    // operand16 is the step's 16-bit operand (the direct address of STA and SHLD).
    void RecordStep(uint8_t opcode, uint16_t operand16);

    // Takes the newest step back (debug mode only), then puts the listing's current line
    // on PC. Returns true when a record was undone.
    bool Undo();

    void Clear() { Head_ = Count_ = 0; }
    // With 0 < MaxUndo < Count, keeps only the newest MaxUndo records, in their order.
    void Trim() {
        if (MaxUndo_ <= 0 || uint32_t(MaxUndo_) >= Count_) return;
        Head_ = (Head_ + Count_ - uint32_t(MaxUndo_)) % Capacity;
        Count_ = uint32_t(MaxUndo_);
    }
    int Count() const { return int(Count_); }
    bool Empty() const { return Count_ == 0; }
    // i = 0 is the oldest record.
    const TUndoRecord& Record(int i) const { return Ring_[Wrap(Head_ + uint32_t(i))]; }

private:
    static constexpr uint32_t Capacity = MaxUndoLimit;
    // A slot index below 2 * Capacity into the ring (cheaper than a remainder on every step).
    static uint32_t Wrap(uint32_t slot) { return slot >= Capacity ? slot - Capacity : slot; }

    TMachineState& Machine_;
    TCodeView* CodeView_;
    int MaxUndo_ = DefaultMaxUndo;
    std::vector<TUndoRecord> Ring_;
    uint32_t Head_ = 0;  // slot of the oldest record
    uint32_t Count_ = 0; // records held
};

} // namespace vantrix
