#include "machine/undo_journal.h"

#include "debugger/listing.h"

#include <algorithm>

namespace vantrix {

namespace {

bool IsCallOrPush(uint8_t op) {
    switch (op) {
    case 0xC4:
    case 0xCC:
    case 0xCD:
    case 0xD4:
    case 0xDC:
    case 0xE4:
    case 0xEC:
    case 0xF4:
    case 0xFC: // CALL and the conditional calls
    case 0xC5:
    case 0xD5:
    case 0xE5:
    case 0xF5: // PUSH
    case 0xC7:
    case 0xCF:
    case 0xD7:
    case 0xDF:
    case 0xE7:
    case 0xEF:
    case 0xF7:
    case 0xFF: // RST pushes its return address like CALL
        return true;
    default: return false;
    }
}

bool WritesAtHL(uint8_t op) {
    return op == 0x34 || op == 0x35 || op == 0x36 || (op >= 0x70 && op <= 0x77 && op != 0x76);
}

constexpr uint8_t XTHL = 0xE3;

} // namespace

TUndoJournal::TUndoJournal(TMachineState& machine, TListing& listing)
    : Machine_(machine), Listing_(listing), Ring_(Capacity) {}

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
        Head_ = (Head_ + drop) % Capacity;
        Count_ -= drop;
    }
    TUndoRecord& r = Ring_[(Head_ + Count_) % Capacity];
    ++Count_;

    const TMachineState& m = Machine_;
    r.SavedRegisters = m.Registers;
    r.SavedPorts = m.Ports;
    r.SavedChangedRegisters = m.ChangedRegisters;
    r.SavedChangedFlags = m.ChangedFlags;
    r.Opcode = opcode;
    r.SavedTStates = m.TStates;
    r.SavedLastTStates = m.LastTStates;
    r.SavedInterrupts = m.Interrupts;
    r.SavedInterruptControl = m.InterruptControl;
    r.SavedMemory = 0;
    r.DirectAddress = 0;

    const auto mem = [&](uint16_t address) { return m.Memory[address]; };
    const uint16_t sp = m.Registers.SP;
    if (IsCallOrPush(opcode)) {
        r.SavedMemory = uint16_t(mem(uint16_t(sp - 2)) << 8 | mem(uint16_t(sp - 1)));
    } else if (opcode == XTHL) {
        r.SavedMemory = uint16_t(mem(sp) << 8 | mem(uint16_t(sp + 1)));
    } else if (WritesAtHL(opcode)) {
        r.SavedMemory = mem(m.Pair(rpHL));
    } else if (opcode == 0x02) {
        r.SavedMemory = mem(m.Pair(rpBC));
    } else if (opcode == 0x12) {
        r.SavedMemory = mem(m.Pair(rpDE));
    } else if (opcode == 0x22) {
        r.DirectAddress = operand16;
        r.SavedMemory = uint16_t(mem(operand16) << 8);
        if (operand16 != 0xFFFF) r.SavedMemory |= mem(uint16_t(operand16 + 1));
    } else if (opcode == 0x32) {
        r.DirectAddress = operand16;
        r.SavedMemory = mem(operand16);
    }
}

void TUndoJournal::RebaseTStates(uint64_t by) {
    for (uint32_t i = 0; i < Count_; ++i) {
        uint64_t& saved = Ring_[(Head_ + i) % Capacity].SavedTStates;
        saved = saved > by ? saved - by : 0;
    }
}

bool TUndoJournal::Undo() {
    TMachineState& m = Machine_;
    if (!m.DebugModeActive) return false;
    const bool undone = Count_ > 0;
    if (undone) {
        const TUndoRecord r = Ring_[(Head_ + Count_ - 1) % Capacity];
        m.Registers = r.SavedRegisters;
        m.Ports = r.SavedPorts;
        m.ChangedRegisters = r.SavedChangedRegisters;
        m.ChangedFlags = r.SavedChangedFlags;
        m.TStates = r.SavedTStates;
        m.LastTStates = r.SavedLastTStates;
        if (r.SavedInterrupts.InUse) {
            // The SID switch stays as the user set it.
            const bool sid = m.Interrupts.Sid;
            m.Interrupts = r.SavedInterrupts;
            m.Interrupts.Sid = sid;
            m.InterruptControl = r.SavedInterruptControl;
        }

        const uint8_t hi = uint8_t(r.SavedMemory >> 8), lo = uint8_t(r.SavedMemory);
        const uint16_t sp = m.Registers.SP;
        uint16_t written[2];
        int writtenCount = 0;
        const auto restore = [&](uint16_t address, uint8_t value) {
            m.Memory[address] = value;
            written[writtenCount++] = address;
        };
        if (IsCallOrPush(r.Opcode)) {
            restore(uint16_t(sp - 2), hi);
            restore(uint16_t(sp - 1), lo);
        } else if (r.Opcode == XTHL) {
            restore(sp, hi);
            restore(uint16_t(sp + 1), lo);
        } else if (WritesAtHL(r.Opcode)) {
            restore(m.Pair(rpHL), lo);
        } else if (r.Opcode == 0x02) {
            restore(m.Pair(rpBC), lo);
        } else if (r.Opcode == 0x12) {
            restore(m.Pair(rpDE), lo);
        } else if (r.Opcode == 0x22) {
            restore(r.DirectAddress, hi);
            if (r.DirectAddress != 0xFFFF) restore(uint16_t(r.DirectAddress + 1), lo);
        } else if (r.Opcode == 0x32) {
            restore(r.DirectAddress, lo);
        } else if (r.Opcode == 0xD3 || r.Opcode == 0xDB) {
            if (PortsObserver && PortsObserver->Visible() && PortsObserver->ShowValues)
                PortsObserver->ShowValues();
        }
        // Each restored byte is resynchronised: a partial regeneration that finds the first
        // byte's line unchanged would stop before reaching the second.
        for (int i = 0; i < writtenCount; ++i)
            Listing_.RegenerateListing(written[i], 0, true);
        --Count_;
    }
    Listing_.SyncListingToPC();
    return undone;
}

} // namespace vantrix
