/*
 * Before each step, NewRecord and Fill save the registers, change marks, T-states and any memory
 * bytes the step may write, and RecordStep adds the interrupt state and the port save only when
 * they apply. Undo takes the newest record back out of the ring. It writes that state back into
 * the machine and the code view, and leaves Head_ where it is.
 */
#include "core/machine/undo_journal.h"

#include "core/machine/memory_writes.h"

#include <algorithm>

namespace vantrix {

TUndoJournal::TUndoJournal(TMachineState& machine, TCodeView* codeView)
    : Machine_(machine), CodeView_(codeView), Ring_(Capacity), Interrupts_(Capacity) {}

void TUndoJournal::SetMaxUndo(int depth) {
    // Negative depths become 0 and 5000 becomes 999; the ring stays allocated at Capacity, so only
    // the count of records kept changes.
    MaxUndo_ = std::clamp(depth, 0, MaxUndoLimit);
}

void TUndoJournal::RecordStep(uint8_t opcode, uint16_t operand16, uint8_t operand8) {
    TUndoRecord* r = NewRecord();
    if (!r) return;
    const TMachineState& m = Machine_;
    Fill(*r, m.Registers, opcode, WriteKinds[opcode], operand16, m.LastTStates);
    if (m.Interrupts.InUse) [[unlikely]] {
        r->HasInterrupts = true;
        SaveInterrupts(*r, m.Interrupts, m.InterruptControl);
    }
    // OUT always saves its port target; IN only with other ports on Latches, where reading a latch
    // port can change that port's byte and use marks.
    if (opcode == 0xD3) [[unlikely]]
        r->SavedPorts = SaveBeforeOut(m, operand8);
    else if (opcode == 0xDB && m.OtherPorts == TOtherPorts::opLatches) [[unlikely]]
        r->SavedPorts = SaveBeforeIn(m, operand8);
}

bool TUndoJournal::Undo() {
    TMachineState& m = Machine_;
    if (!m.DebugModeActive) return false;
    const bool undone = Count_ > 0;
    if (undone) {
        // The newest record sits Count_ - 1 slots past Head_, e.g. Head_ 998 and Count_ 3 give
        // 1000, wrapped to slot 1.
        const std::size_t slot = Wrap(Head_ + Count_ - 1);
        const TUndoRecord r = Ring_[slot];
        m.Registers = r.SavedRegisters;
        // Only what the IN or OUT changed: the configuration stays as the options set it.
        if (r.Opcode == 0xD3 || r.Opcode == 0xDB) RestoreBeforeOut(m, r.SavedPorts);
        m.ChangedRegisters = r.SavedChangedRegisters;
        m.ChangedFlags = r.SavedChangedFlags;
        // After the Timing window's Reset the counter stays at 0.
        m.TStates = m.TStates > m.LastTStates ? m.TStates - m.LastTStates : 0;
        m.LastTStates = r.SavedLastTStates;
        if (r.HasInterrupts) {
            // The SID switch stays as the user set it.
            const bool sid = m.Interrupts.Sid;
            m.Interrupts = Interrupts_[slot].Lines;
            m.Interrupts.Sid = sid;
            m.InterruptControl = Interrupts_[slot].Control;
        }

        // Each byte goes back through Store, so the listing shows it again.
        const TWrittenBytes w = WrittenBytes(r.Opcode, r.SavedRegisters, r.DirectAddress);
        if (w.Count == 1) Store(m, CodeView_, w.Address[0], uint8_t(r.SavedMemory));
        if (w.Count == 2) {
            // With two bytes the high half of SavedMemory belongs to the first address.
            Store(m, CodeView_, w.Address[0], uint8_t(r.SavedMemory >> 8));
            Store(m, CodeView_, w.Address[1], uint8_t(r.SavedMemory));
        }
        if ((r.Opcode == 0xD3 || r.Opcode == 0xDB) && PortsObserver && PortsObserver->Visible() &&
            PortsObserver->ShowValues)
            PortsObserver->ShowValues();
        --Count_;
    }
    // The listing follows PC even when nothing was undone.
    if (CodeView_) CodeView_->FollowPC();
    return undone;
}

} // namespace vantrix
