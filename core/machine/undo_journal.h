#pragma once
// The bounded history of executed steps: each record holds the registers, the change marks
// and what else the step can change (at most two memory bytes, the port value an OUT sets,
// the interrupt state while it is in use) from before the step, so Undo can take the newest
// step back.

#include "core/machine/code_view.h"
#include "core/machine/machine_state.h"
#include "core/machine/memory_writes.h"
#include "core/machine/ports.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace vantrix {

// One executed step, as much as Undo needs of the state before it: every step may change
// the registers, the change marks and the T-state count; the memory bytes, the port values
// and the interrupt state only where the opcode (or the interrupt lines in use) says so, and
// only then are they saved.
struct TUndoRecord {
    TRegisterSet SavedRegisters;
    uint8_t SavedChangedRegisters = 0;
    uint8_t SavedChangedFlags = 0;
    uint8_t Opcode = 0;
    // The counter goes back by the undone step's own count; this is the one before it.
    uint8_t SavedLastTStates = 0;
    // The step's 16-bit operand: the direct address that the writes of STA and SHLD follow.
    uint16_t DirectAddress = 0;
    // The bytes the step may write (see WrittenBytes): one byte in the low half; two bytes
    // with the first address's byte in the high half. Only for opcodes that write memory.
    uint16_t SavedMemory = 0;
    // The interrupt state was in use: it is saved beside the record and put back. Until
    // then Undo leaves the interrupt-control byte alone.
    bool HasInterrupts = false;
    // OUT only: the control word or latch it may change.
    TPortOutSave SavedPorts;
};

// Fill writes the first 24 bytes of a record as three words.
static_assert(offsetof(TRegisterSet, B) == 1 && offsetof(TRegisterSet, L) == 6 &&
              offsetof(TRegisterSet, SP) == 8 && offsetof(TRegisterSet, PC) == 10 &&
              offsetof(TRegisterSet, F) == 12);
static_assert(offsetof(TUndoRecord, SavedChangedRegisters) == 14 &&
              offsetof(TUndoRecord, SavedChangedFlags) == 15 &&
              offsetof(TUndoRecord, Opcode) == 16 &&
              offsetof(TUndoRecord, SavedLastTStates) == 17 &&
              offsetof(TUndoRecord, DirectAddress) == 18 &&
              offsetof(TUndoRecord, SavedMemory) == 20 &&
              offsetof(TUndoRecord, HasInterrupts) == 22 &&
              offsetof(TUndoRecord, SavedPorts) == 23);
static_assert(std::is_trivially_copyable_v<TUndoRecord>);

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
    // operand16 is the step's 16-bit operand (the direct address of STA and SHLD), operand8
    // its byte operand (the port of OUT).
    void RecordStep(uint8_t opcode, uint16_t operand16, uint8_t operand8 = 0);

    // The record of a new step, for a caller that fills it itself (as RecordStep does);
    // nullptr at depth 0, which keeps nothing. The oldest record makes room when full.
    TUndoRecord* NewRecord() {
        const uint32_t n = uint32_t(MaxUndo_);
        if (n == 0) [[unlikely]] {
            Clear(); // an older record undone later would mix states
            return nullptr;
        }
        if (Count_ == n) { // full, the usual case of a long run: the oldest goes
            TUndoRecord* r = &Ring_[Wrap(Head_ + n)];
            Head_ = Wrap(Head_ + 1);
            return r;
        }
        if (Count_ > n) { // the depth was lowered
            const uint32_t drop = Count_ - (n - 1);
            Head_ = Wrap(Head_ + drop);
            Count_ -= drop;
        }
        TUndoRecord* r = &Ring_[Wrap(Head_ + Count_)];
        ++Count_;
        return r;
    }
    // Fills a new record for a step about to execute from the registers r (the machine's, or
    // a run's copy of them): all but the interrupt state and the ports, which RecordStep adds.
    void Fill(TUndoRecord& record, const TRegisterSet& r, uint8_t opcode, TWriteKind writes,
              uint16_t operand16, uint8_t lastTStates) const {
        const TMachineState& m = Machine_;
        uint16_t savedMemory = 0;
        if (writes != TWriteKind::wkNone) {
            const TWrittenBytes w = WrittenBytesOf(writes, r, operand16);
            if (w.Count == 1)
                savedMemory = m.Memory[w.Address[0]];
            else if (w.Count == 2)
                savedMemory = uint16_t(m.Memory[w.Address[0]] << 8 | m.Memory[w.Address[1]]);
        }
        if constexpr (std::endian::native == std::endian::little) {
            // Three words instead of a dozen narrow stores (or a wide copy of registers just
            // written byte by byte, which stalls): the first 24 bytes of the record.
            using W = uint64_t;
            const W w0 = W(r.A) | W(r.B) << 8 | W(r.C) << 16 | W(r.D) << 24 | W(r.E) << 32 |
                         W(r.H) << 40 | W(r.L) << 48;
            const W w1 = W(r.SP) | W(r.PC) << 16 | W(r.F) << 32 | W(m.ChangedRegisters) << 48 |
                         W(m.ChangedFlags) << 56;
            const W w2 = W(opcode) | W(lastTStates) << 8 | W(operand16) << 16 |
                         W(savedMemory) << 32; // HasInterrupts false, no port saved
            auto* bytes = reinterpret_cast<unsigned char*>(&record);
            std::memcpy(bytes, &w0, 8);
            std::memcpy(bytes + 8, &w1, 8);
            std::memcpy(bytes + 16, &w2, 8);
        } else {
            record.SavedRegisters = r;
            record.SavedChangedRegisters = m.ChangedRegisters;
            record.SavedChangedFlags = m.ChangedFlags;
            record.Opcode = opcode;
            record.SavedLastTStates = lastTStates;
            record.DirectAddress = operand16;
            record.SavedMemory = savedMemory;
            record.HasInterrupts = false;
            record.SavedPorts.Target = TPortOutSave::None;
        }
    }
    // The interrupt state beside a record with HasInterrupts.
    void SaveInterrupts(const TUndoRecord& r, const TInterruptLines& lines, uint8_t control) {
        TSavedInterrupts& s = Interrupts_[std::size_t(&r - Ring_.data())];
        s.Lines = lines;
        s.Control = control;
    }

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

    struct TSavedInterrupts {
        TInterruptLines Lines;
        uint8_t Control = 0;
    };

    TMachineState& Machine_;
    TCodeView* CodeView_;
    int MaxUndo_ = DefaultMaxUndo;
    std::vector<TUndoRecord> Ring_;
    std::vector<TSavedInterrupts> Interrupts_; // by the slot of a record with HasInterrupts
    uint32_t Head_ = 0;                        // slot of the oldest record
    uint32_t Count_ = 0;                       // records held
};

} // namespace vantrix
