#include "core/machine/value_history.h"

namespace vantrix {
namespace {

uint16_t RegisterValue(const TRegisterSet& r, uint8_t index) {
    switch (index) {
    case 0: return r.A;
    case 1: return r.B;
    case 2: return r.C;
    case 3: return r.D;
    case 4: return r.E;
    case 5: return r.H;
    case 6: return r.L;
    default: return r.SP;
    }
}

// The registers after record i: those the next record saved, or the machine's for the newest.
const TRegisterSet& RegistersAfter(const TUndoJournal& j, const TMachineState& m, int i) {
    return i + 1 < j.Count() ? j.Record(i + 1).SavedRegisters : m.Registers;
}

// The bytes record i stored to. A conditional call not taken saved its stack bytes but
// stored nothing: its SP did not move.
TWrittenBytes StoredBytes(const TUndoJournal& j, const TMachineState& m, int i) {
    const TUndoRecord& rec = j.Record(i);
    const TWriteKind kind = WriteKindOf(rec.Opcode);
    const TWrittenBytes w = WrittenBytesOf(kind, rec.SavedRegisters, rec.DirectAddress);
    if (kind == TWriteKind::wkPush &&
        RegistersAfter(j, m, i).SP != uint16_t(rec.SavedRegisters.SP - 2))
        return {};
    return w;
}

// The byte at `address` before record i, which stored to it.
uint8_t SavedByte(const TUndoRecord& rec, const TWrittenBytes& w, uint16_t address) {
    if (w.Count == 1) return uint8_t(rec.SavedMemory);
    return w.Address[0] == address ? uint8_t(rec.SavedMemory >> 8) : uint8_t(rec.SavedMemory);
}

// The byte at `address` right after record i: what the next step storing there found, or
// memory now.
uint8_t ByteAfter(const TUndoJournal& j, const TMachineState& m, int i, uint16_t address) {
    for (int k = i + 1; k < j.Count(); ++k) {
        const TWrittenBytes w = StoredBytes(j, m, k);
        if (w.Contains(address)) return SavedByte(j.Record(k), w, address);
    }
    return m.ReadByte(address);
}

uint8_t ByteBefore(const TUndoJournal& j, const TMachineState& m, int i, uint16_t address) {
    const TWrittenBytes w = StoredBytes(j, m, i);
    return w.Contains(address) ? SavedByte(j.Record(i), w, address) : ByteAfter(j, m, i, address);
}

} // namespace

std::optional<TValueWrite> FindValueWrite(const TUndoJournal& j, const TMachineState& m,
                                          const TValueTarget& t, int below) {
    for (int i = std::min(below, j.Count()) - 1; i >= 0; --i) {
        const TUndoRecord& rec = j.Record(i);
        const TRegisterSet& before = rec.SavedRegisters;
        const TRegisterSet& after = RegistersAfter(j, m, i);
        TValueWrite w;
        w.Record = i;
        w.StepsAgo = j.Count() - i;
        w.Address = before.PC;
        w.Opcode = rec.Opcode;
        switch (t.Kind) {
        case TValueTarget::Register:
            w.Before = RegisterValue(before, t.Index);
            w.After = RegisterValue(after, t.Index);
            if (w.Before != w.After) return w;
            break;
        case TValueTarget::Flag:
            w.Before = TestFlag(before.F, t.Index);
            w.After = TestFlag(after.F, t.Index);
            if (w.Before != w.After) return w;
            break;
        case TValueTarget::Byte:
            if (StoredBytes(j, m, i).Contains(t.Address)) {
                w.Before = ByteBefore(j, m, i, t.Address);
                w.After = ByteAfter(j, m, i, t.Address);
                return w;
            }
            break;
        case TValueTarget::Word: {
            const uint16_t high = uint16_t(t.Address + 1);
            const TWrittenBytes stored = StoredBytes(j, m, i);
            if (stored.Contains(t.Address) || stored.Contains(high)) {
                w.Before =
                    uint16_t(ByteBefore(j, m, i, high) << 8 | ByteBefore(j, m, i, t.Address));
                w.After = uint16_t(ByteAfter(j, m, i, high) << 8 | ByteAfter(j, m, i, t.Address));
                return w;
            }
            break;
        }
        }
    }
    return std::nullopt;
}

} // namespace vantrix
