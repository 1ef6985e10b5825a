#include "core/machine/undo_journal.h"

#include "core/machine/memory_writes.h"

#include <algorithm>

namespace vantrix {

TUndoJournal::TUndoJournal(TMachineState& machine, TCodeView* codeView)
    : Machine_(machine), CodeView_(codeView), Ring_(Capacity) {}

void TUndoJournal::SetMaxUndo(int depth) {
    MaxUndo_ = std::clamp(depth, 0, MaxUndoLimit);
}

void TUndoJournal::RecordStep(uint8_t opcode, uint16_t operand16) {
    const uint32_t n = uint32_t(MaxUndo_);
    // Depth 0 keeps nothing: an older record undone later would mix states.
    if (n == 0) {
        Clear();
        return;
    }
    // Discard the oldest until there is room for one more within the depth.
    if (Count_ >= n) {
        const uint32_t drop = Count_ - (n - 1);
        Head_ = Wrap(Head_ + drop);
        Count_ -= drop;
    }
    TUndoRecord& r = Ring_[Wrap(Head_ + Count_)];
    ++Count_;

    const TMachineState& m = Machine_;
    r.SavedRegisters = m.Registers;
    r.SavedPorts = m.Ports;
    r.SavedChangedRegisters = m.ChangedRegisters;
    r.SavedChangedFlags = m.ChangedFlags;
    r.Opcode = opcode;
    r.SavedLastTStates = m.LastTStates;
    if (m.Interrupts.InUse) [[unlikely]] {
        r.SavedInterrupts = m.Interrupts;
        r.SavedInterruptControl = m.InterruptControl;
    } else {
        r.SavedInterrupts.InUse = false; // Undo leaves the interrupt state alone
    }
    r.SavedMemory = 0;
    r.DirectAddress = 0;

    // STA and SHLD keep their address; every other write follows from the saved registers.
    if (opcode == 0x22 || opcode == 0x32) r.DirectAddress = operand16;
    const TWrittenBytes w = WrittenBytes(opcode, m.Registers, operand16);
    if (w.Count == 1) r.SavedMemory = m.Memory[w.Address[0]];
    if (w.Count == 2)
        r.SavedMemory = uint16_t(m.Memory[w.Address[0]] << 8 | m.Memory[w.Address[1]]);
}

bool TUndoJournal::Undo() {
    TMachineState& m = Machine_;
    if (!m.DebugModeActive) return false;
    const bool undone = Count_ > 0;
    if (undone) {
        const TUndoRecord r = Ring_[Wrap(Head_ + Count_ - 1)];
        m.Registers = r.SavedRegisters;
        m.Ports = r.SavedPorts;
        m.ChangedRegisters = r.SavedChangedRegisters;
        m.ChangedFlags = r.SavedChangedFlags;
        // After the Timing window's Reset the counter stays at 0.
        m.TStates = m.TStates > m.LastTStates ? m.TStates - m.LastTStates : 0;
        m.LastTStates = r.SavedLastTStates;
        if (r.SavedInterrupts.InUse) {
            // The SID switch stays as the user set it.
            const bool sid = m.Interrupts.Sid;
            m.Interrupts = r.SavedInterrupts;
            m.Interrupts.Sid = sid;
            m.InterruptControl = r.SavedInterruptControl;
        }

        // Each byte goes back through Store, so the listing shows it again.
        const TWrittenBytes w = WrittenBytes(r.Opcode, r.SavedRegisters, r.DirectAddress);
        if (w.Count == 1) Store(m, CodeView_, w.Address[0], uint8_t(r.SavedMemory));
        if (w.Count == 2) {
            Store(m, CodeView_, w.Address[0], uint8_t(r.SavedMemory >> 8));
            Store(m, CodeView_, w.Address[1], uint8_t(r.SavedMemory));
        }
        if ((r.Opcode == 0xD3 || r.Opcode == 0xDB) && PortsObserver && PortsObserver->Visible() &&
            PortsObserver->ShowValues)
            PortsObserver->ShowValues();
        --Count_;
    }
    if (CodeView_) CodeView_->FollowPC();
    return undone;
}

} // namespace vantrix
