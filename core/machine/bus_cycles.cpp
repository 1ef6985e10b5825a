/*
 * Plans the bus cycles of one instruction, or of one interrupt acknowledge, from the machine state
 * before it runs, so nothing here changes that state. PlanBusCycles reads the opcode and decides
 * whether a conditional jump, call or return is taken. It gets the cycle list from
 * MachineCyclesOf, and a TPlanner fills each cycle's address and byte in turn, with
 * PlanOperandCycles adding every cycle after the opcode fetch. Each Next or Idle takes its kind
 * and T-states from the list entry at Out.Count, so the calls must come in the list's order.
 * CompleteBusCycles later adds what only the state after the step knows.
 */
#include "core/machine/bus_cycles.h"

#include "core/machine/alu.h"

namespace vantrix {
namespace {

// The byte on the high half, e.g. 1234h gives 12h; Low gives 34h.
uint8_t High(uint16_t v) {
    return uint8_t(v >> 8);
}
uint8_t Low(uint16_t v) {
    return uint8_t(v);
}

// Walks the opcode's cycle list and gives each cycle its address and byte in order.
class TPlanner {
public:
    TPlanner(const TMachineState& s, const TCycleList& list) : S(s), List(list) {}

    // Each call takes the list entry at the index it fills, so the Nth call always gets the Nth
    // cycle's kind and T-states; hasData false leaves the byte unknown, as for an IN.
    void Next(uint16_t address, uint8_t data, bool hasData = true) {
        TBusCycle& c = Out.Items[Out.Count];
        c.Kind = List.Items[Out.Count].Kind;
        c.TStates = List.Items[Out.Count].TStates;
        c.HasAddress = true;
        c.Address = address;
        c.HasData = hasData;
        c.Data = data;
        ++Out.Count;
    }
    // The byte memory holds before the step, which is what a read cycle carries.
    void Read(uint16_t address) { Next(address, S.ReadByte(address)); }
    // A cycle that latches no address: HasAddress and HasData keep their false defaults.
    void Idle() {
        TBusCycle& c = Out.Items[Out.Count];
        c.Kind = List.Items[Out.Count].Kind;
        c.TStates = List.Items[Out.Count].TStates;
        ++Out.Count;
    }
    // The port byte is repeated on both halves, e.g. port 20h gives address 2020h.
    void Port(uint8_t port, uint8_t data, bool hasData) {
        Next(uint16_t(port << 8 | port), data, hasData);
    }
    // The return address pushed by CALL, RST or an interrupt: high byte first.
    void Push(uint16_t value) {
        // Addresses come from SP before the step and SP itself is untouched: SP 1000h and value
        // 0203h give 02h at 0FFFh, then 03h at 0FFEh; SP 0000h wraps to FFFFh and FFFEh.
        const uint16_t sp = S.Registers.SP;
        Next(uint16_t(sp - 1), High(value));
        Next(uint16_t(sp - 2), Low(value));
    }

    const TMachineState& S;
    const TCycleList& List;
    TBusCycles Out;
};

// Everything after the opcode fetch, in the order the processor runs the cycles.
void PlanOperandCycles(TPlanner& p, const TMachineState& s, uint8_t op, bool taken) {
    const TRegisterSet& r = s.Registers;
    const uint16_t pc = r.PC;
    // The operand bytes are read whatever the instruction's length; cases that have none never use
    // them.
    const uint16_t b1 = uint16_t(pc + 1), b2 = uint16_t(pc + 2);
    const uint16_t operand = uint16_t(s.ReadByte(b2) << 8 | s.ReadByte(b1));
    const uint16_t hl = s.Pair(rpHL);
    // Opcode fields, e.g. 7Eh gives hi 1, mid 7, low3 6 (MOV A,M).
    const unsigned hi = op >> 6, low3 = op & 7u, mid = (op >> 3) & 7u;
    auto regValue = [&](unsigned code) -> uint8_t { // B C D E H L - A by opcode bits
        switch (code) {
        case 0: return r.B;
        case 1: return r.C;
        case 2: return r.D;
        case 3: return r.E;
        case 4: return r.H;
        case 5: return r.L;
        default: return r.A;
        }
    };
    auto stackReads = [&] {
        p.Read(r.SP);
        p.Read(uint16_t(r.SP + 1));
    };

    if (op == 0x76) return p.Idle(); // HLT
    // HLT (76h) is taken out above, so low3 6 here is always MOV r,M, and any other cycle is MOV
    // M,r writing the source register.
    if (hi == 1) {                   // MOV r,M / MOV M,r
        if (low3 == 6) return p.Read(hl);
        return p.Next(hl, regValue(low3));
    }
    // Only the M forms have cycles after the fetch; register forms never reach here because
    // PlanBusCycles calls this only when the list holds more than one cycle.
    if (hi == 2) return p.Read(hl); // ADD M ... CMP M
    if (hi == 0) {
        switch (op) {
        case 0x02: return p.Next(s.Pair(rpBC), r.A);
        case 0x12: return p.Next(s.Pair(rpDE), r.A);
        case 0x0A: return p.Read(s.Pair(rpBC));
        case 0x1A: return p.Read(s.Pair(rpDE));
        case 0x22:
            p.Read(b1), p.Read(b2);
            // SHLD writes L first, then H at the next address.
            return p.Next(operand, r.L), p.Next(uint16_t(operand + 1), r.H);
        case 0x2A: p.Read(b1), p.Read(b2); return p.Read(operand), p.Read(uint16_t(operand + 1));
        case 0x32: return p.Read(b1), p.Read(b2), p.Next(operand, r.A);
        case 0x3A: return p.Read(b1), p.Read(b2), p.Read(operand);
        case 0x34:
        case 0x35: {
            // The written byte is computed here from the byte before the step; it wraps, e.g. INR
            // M on FFh writes 00h.
            const uint8_t m = s.ReadByte(hl);
            p.Read(hl);
            return p.Next(hl, uint8_t(op == 0x34 ? m + 1 : m - 1));
        }
        // MVI M: the immediate byte is read, then written to HL.
        case 0x36: return p.Read(b1), p.Next(hl, s.ReadByte(b1));
        default:
            // Bit 3 set with low3 1 picks 09h, 19h, 29h and 39h, whose two extra cycles latch no
            // address.
            if (low3 == 1 && (op & 0x08)) return p.Idle(), p.Idle(); // DAD
            if (low3 == 1) return p.Read(b1), p.Read(b2);            // LXI
            return p.Read(b1);                                       // MVI r
        }
    }
    switch (op) {
    // OUT: the port byte is fetched, then A goes out on the port address.
    case 0xD3: return p.Read(b1), p.Port(s.ReadByte(b1), r.A, true);
    // The byte an IN reads is unknown before it runs; CompleteBusCycles fills it.
    case 0xDB: return p.Read(b1), p.Port(s.ReadByte(b1), 0, false);
    // XTHL reads both stack bytes, then writes H to SP+1 before L to SP.
    case 0xE3: return stackReads(), p.Next(uint16_t(r.SP + 1), r.H), p.Next(r.SP, r.L);
    case 0xCD: return p.Read(b1), p.Read(b2), p.Push(uint16_t(pc + 3));
    case 0xC3: return p.Read(b1), p.Read(b2);
    }
    switch (low3) {
    case 0:                      // Rcc, taken
    case 1: return stackReads(); // RET, POP
    case 2:                      // Jcc
        p.Read(b1);
        if (taken) p.Read(b2);
        return;
    case 4: // Ccc
        p.Read(b1);
        if (taken) p.Read(b2), p.Push(uint16_t(pc + 3));
        return;
    case 5: // PUSH
        // mid 6 is PSW (A high, F low); otherwise the pair is mid >> 1, e.g. D5h gives mid 2 and
        // pair 1, DE.
        return p.Push(mid == 6 ? uint16_t(r.A << 8 | r.F) : s.Pair(TRegisterPair(mid >> 1)));
    case 6: return p.Read(b1);                // ADI ... CPI
    // RST pushes the address after its single byte.
    default: return p.Push(uint16_t(pc + 1)); // RST
    }
}

} // namespace

TBusCycles PlanBusCycles(const TMachineState& s) {
    const TRegisterSet& r = s.Registers;
    const uint16_t pc = r.PC;
    const uint8_t op = s.ReadByte(pc);
    const unsigned hi = op >> 6, low3 = op & 7u, mid = (op >> 3) & 7u;
    // e.g. C2h (JNZ) gives hi 3 and low3 2, with mid 0 as the condition.
    const bool conditional = hi == 3 && (low3 == 0 || low3 == 2 || low3 == 4); // Rcc, Jcc, Ccc
    // Unconditional jumps, calls and returns keep taken false, since only conditional ones pick
    // between two counts.
    const bool taken = conditional && ConditionHolds(r.F, mid);

    const TCycleList list = MachineCyclesOf(op, taken);
    TPlanner p(s, list);
    p.Out.Address = pc;
    p.Out.Taken = taken;
    p.Read(pc); // the opcode fetch
    // An instruction of one cycle ends after its fetch.
    if (list.Count > 1) PlanOperandCycles(p, s, op, taken);
    return p.Out;
}

TBusCycles PlanInterruptAcknowledge(const TMachineState& s, uint16_t returnAddress) {
    const TCycleList list = InterruptAcknowledgeCycles();
    TPlanner p(s, list);
    p.Out.Address = s.Registers.PC;
    p.Out.Interrupt = true;
    // The acknowledge cycle latches PC; the byte it carries is left unknown.
    p.Next(s.Registers.PC, 0, false);
    p.Push(returnAddress);
    return p.Out;
}

void CompleteBusCycles(TBusCycles& cycles, const TMachineState& after) {
    // The IN byte is taken from A after the step; for an interrupt the pushed bytes are read back
    // from memory after it, at the addresses planned from SP before it.
    for (uint8_t i = 0; i < cycles.Count; ++i) {
        TBusCycle& c = cycles.Items[i];
        if (c.Kind == TCycleKind::IoRead) {
            c.Data = after.Registers.A;
            c.HasData = true;
        } else if (c.Kind == TCycleKind::MemoryWrite && cycles.Interrupt) {
            c.Data = after.ReadByte(c.Address); // the return address as it was pushed
        }
    }
}

} // namespace vantrix
