#include "core/machine/engine.h"

#include "core/isa/disassembler.h"
#include "core/machine/alu.h"
#include "core/machine/memory_writes.h"
#include "core/machine/undo_journal.h"

#include <utility>

namespace vantrix {

namespace {

const TPortsObserver NoPortsWindow;

} // namespace

TExecutionEngine::TExecutionEngine(TMachineState& machine, TCodeView* codeView,
                                   TUndoJournal* journal)
    : Machine_(machine), CodeView_(codeView), Journal_(journal) {
    TRegisterSet& r = Machine_.Registers;
    uint8_t* regs[8] = {&r.B, &r.C, &r.D, &r.E, &r.H, &r.L, nullptr, &r.A};
    for (int i = 0; i < 8; ++i)
        Reg_[i] = regs[i];
}

bool TExecutionEngine::Quiet() const {
    const TMachineState& m = Machine_;
    return (m.CallTracking && m.Executing) || m.RunActive || m.RunHereActive;
}

void TExecutionEngine::Undefined() const {
    if (Hooks.ShowMessageBox)
        Hooks.ShowMessageBox({UndefinedInstructionText, TMessageKind::mkError, true});
}

uint16_t TExecutionEngine::PairOrSP(unsigned rp) const {
    return rp == 3 ? Machine_.Registers.SP : Machine_.Pair(TRegisterPair(rp));
}

void TExecutionEngine::SetPairOrSP(unsigned rp, uint16_t value) {
    if (rp == 3)
        Machine_.Registers.SP = value;
    else
        Machine_.SetPair(TRegisterPair(rp), value);
}

void TExecutionEngine::Push(uint8_t opcode, uint16_t value) {
    TRegisterSet& r = Machine_.Registers;
    const TWrittenBytes w = WrittenBytes(opcode, r, 0); // SP-2, SP-1
    r.SP = w.Address[0];
    Store(w.Address[1], uint8_t(value >> 8));
    Store(w.Address[0], uint8_t(value));
}

uint16_t TExecutionEngine::Pop() {
    TMachineState& m = Machine_;
    uint16_t& sp = m.Registers.SP;
    const uint8_t lo = m.Memory[sp];
    ++sp;
    const uint8_t hi = m.Memory[sp];
    ++sp;
    return uint16_t(hi << 8 | lo);
}

void TExecutionEngine::Call(uint8_t opcode, uint16_t target, uint16_t returnAddress) {
    TMachineState& m = Machine_;
    m.Registers.PC = target;
    AdvancePC_ = false;
    Push(opcode, returnAddress);
    m.CallTracking = true;
    // Only the outermost pending call is tracked.
    if (m.TrackedReturnAddress == 0) m.TrackedReturnAddress = returnAddress;
}

void TExecutionEngine::Return() {
    TMachineState& m = Machine_;
    m.Registers.PC = Pop();
    AdvancePC_ = false;
    if (m.CallTracking && m.Registers.PC == m.TrackedReturnAddress) {
        m.CallTracking = false;
        m.TrackedReturnAddress = 0;
    }
}

TInstruction TExecutionEngine::Fetch() const {
    const TMachineState& m = Machine_;
    const uint16_t pc = m.Registers.PC;
    const uint8_t* mem = m.Memory.data();
    TInstruction in;
    in.Opcode = mem[pc];
    in.Length = InstructionLength(m.Image(), pc);
    // A two-byte instruction carries Operand8 only, a three-byte one Operand16 only: a call
    // cut to two bytes at FFFEh therefore goes to 0000h.
    if (in.Length == 2)
        in.Operand8 = mem[uint16_t(pc + 1)];
    else if (in.Length == 3)
        in.Operand16 = uint16_t(mem[uint16_t(pc + 2)] << 8 | mem[uint16_t(pc + 1)]);
    return in;
}

bool TExecutionEngine::InterruptDue() const {
    const TMachineState& m = Machine_;
    return m.Interrupts.InUse && AcceptedInterrupt(m.Interrupts, m.InterruptControl);
}

TStepResult TExecutionEngine::TakeInterrupt(TInterruptKind kind) {
    TMachineState& m = Machine_;
    // The processor executes a restart: the journal saves the two stack bytes it pushes.
    constexpr uint8_t Restart = 0xFF;
    if (Journal_) Journal_->RecordStep(Restart, 0);
    if (Hooks.InterruptTaken) Hooks.InterruptTaken(kind);
    const TInterruptAcknowledge ack =
        AcknowledgeInterrupt(m.Interrupts, m.InterruptControl, kind, m.Registers.PC);
    Call(Restart, ack.Vector, ack.ReturnAddress);
    m.LastTStates = InterruptAcknowledgeTStates;
    m.TStates += InterruptAcknowledgeTStates;
    if (CodeView_) CodeView_->FollowPC();
    if (!Quiet() && Hooks.StepFinished) Hooks.StepFinished();
    return srOk;
}

TStepResult TExecutionEngine::ExecuteStep() {
    TMachineState& m = Machine_;
    TRegisterSet& r = m.Registers;

    // ---- the current line, snapshot, decoding and the journal's record
    // A step that ended early left the current line where it was; it goes onto PC first.
    if (FollowPending_ && CodeView_) CodeView_->FollowPC();
    FollowPending_ = false;
    m.SteppedSinceBreak = true;
    if (!Quiet()) m.TakeSnapshot();
    // Between two instructions the processor takes an interrupt that is due.
    if (m.Interrupts.InUse) [[unlikely]] {
        if (const auto kind = AcceptedInterrupt(m.Interrupts, m.InterruptControl))
            return TakeInterrupt(*kind);
    }
    const TInstruction in = Fetch();
    if (Journal_) Journal_->RecordStep(in.Opcode, in.Operand16, in.Operand8);
    if (Hooks.StepStarting) Hooks.StepStarting(in.Opcode, in.Operand16);

    // ---- the instruction
    AdvancePC_ = true;
    const uint8_t op = in.Opcode;
    TStepResult result = srOk;
    if (op < 0x40) {
        result = ExecuteLowQuarter(in);
    } else if (op < 0x80) {
        // HLT: PC stays, no line sync, no change marks.
        if (op == 0x76) {
            CountTStates(op, r.PC, false);
            return EndEarly(srHalted);
        }
        ExecuteMove(op);
    } else if (op < 0xC0) {
        ExecuteArithmetic((op >> 3) & 7u, Source(op & 7u));
    } else {
        result = ExecuteHighQuarter(in);
    }
    // A jump, call or return that set PC took its longer count.
    CountTStates(op, r.PC, !AdvancePC_);
    if (result == srAddressLimit) return EndEarly(result); // as HLT: the step ends here

    // ---- PC and the listing's current line
    if (r.PC == 0xFFFF) return EndEarly(srPcLimit);
    if (AdvancePC_) r.PC = uint16_t(r.PC + in.Length);
    if (CodeView_) CodeView_->FollowPC();
    if (!Quiet() && Hooks.StepFinished) Hooks.StepFinished();
    return result;
}

// ---- 00h-3Fh -------------------------------------------------------------------------------

TStepResult TExecutionEngine::ExecuteLowQuarter(const TInstruction& in) {
    TMachineState& m = Machine_;
    TRegisterSet& r = m.Registers;
    const uint8_t op = in.Opcode;
    const unsigned rp = (op >> 4) & 3u;
    switch (op & 7u) {
    case 0:
        if (op == 0x20) { // RIM
            r.A = ReadInterruptMask(m.Interrupts, m.InterruptControl);
        } else if (op == 0x30) { // SIM: the masks only with mask-set enable (bit 3)
            SetInterruptMask(m.Interrupts, m.InterruptControl, r.A);
        } else if (op != 0x00) { // NOP does nothing
            Undefined();         // 08h, 10h, 18h, 28h, 38h
        }
        break;
    case 1:
        if (op & 0x08)
            AddToHL(m, PairOrSP(rp)); // DAD
        else
            SetPairOrSP(rp, in.Operand16); // LXI
        break;
    case 2: return LoadStoreDirect(in);
    case 3: SetPairOrSP(rp, uint16_t(PairOrSP(rp) + ((op & 0x08) ? 0xFFFF : 1))); break; // DCX INX
    case 4:
    case 5: IncrementDecrement(op); break;
    case 6: { // MVI
        const unsigned d = (op >> 3) & 7u;
        if (d == 6)
            Store(WrittenBytes(op, r, 0).Address[0], in.Operand8);
        else
            *Reg_[d] = in.Operand8;
        break;
    }
    case 7: RotateOrFlag((op >> 3) & 7u); break;
    }
    return srOk;
}

TStepResult TExecutionEngine::LoadStoreDirect(const TInstruction& in) {
    TMachineState& m = Machine_;
    TRegisterSet& r = m.Registers;
    const uint8_t* mem = m.Memory.data();
    const uint16_t a = in.Operand16;
    const TWrittenBytes w = WrittenBytes(in.Opcode, r, a);
    switch (in.Opcode) {
    case 0x02: // STAX B
    case 0x12: // STAX D
    case 0x32: // STA
        Store(w.Address[0], r.A);
        break;
    case 0x0A: r.A = mem[m.Pair(rpBC)]; break; // LDAX B
    case 0x1A: r.A = mem[m.Pair(rpDE)]; break; // LDAX D
    case 0x3A: r.A = mem[a]; break;            // LDA
    case 0x22:                                 // SHLD: at FFFFh only L is stored
        Store(w.Address[0], r.L);
        if (w.Count < 2) return srAddressLimit;
        Store(w.Address[1], r.H);
        break;
    case 0x2A: // LHLD: at FFFFh only L is loaded
        r.L = mem[a];
        if (a == 0xFFFF) return srAddressLimit;
        r.H = mem[uint16_t(a + 1)];
        break;
    }
    return srOk;
}

void TExecutionEngine::IncrementDecrement(uint8_t op) {
    TMachineState& m = Machine_;
    const unsigned d = (op >> 3) & 7u;
    const uint8_t x = Source(d);
    const uint8_t y = (op & 1u) ? DecrementByte(m, x) : IncrementByte(m, x);
    if (d == 6)
        Store(WrittenBytes(op, m.Registers, 0).Address[0], y);
    else
        *Reg_[d] = y;
}

void TExecutionEngine::RotateOrFlag(unsigned operation) {
    TMachineState& m = Machine_;
    TRegisterSet& r = m.Registers;
    switch (operation) {
    case 0: RotateLeftCircular(m); break;
    case 1: RotateRightCircular(m); break;
    case 2: RotateLeftThroughCarry(m); break;
    case 3: RotateRightThroughCarry(m); break;
    case 4: DecimalAdjustA(m); break;
    case 5: r.A = uint8_t(~r.A); break; // CMA
    case 6: r.F |= FlagCY; break;       // STC
    case 7: r.F ^= FlagCY; break;       // CMC
    }
}

// ---- 40h-BFh -------------------------------------------------------------------------------

void TExecutionEngine::ExecuteMove(uint8_t op) {
    const unsigned d = (op >> 3) & 7u;
    const uint8_t v = Source(op & 7u);
    if (d == 6)
        Store(WrittenBytes(op, Machine_.Registers, 0).Address[0], v);
    else
        *Reg_[d] = v;
}

void TExecutionEngine::ExecuteArithmetic(unsigned operation, uint8_t value) {
    TMachineState& m = Machine_;
    const uint8_t carry = m.Registers.F & FlagCY;
    switch (operation) {
    case 0: AddToA(m, value, 0); break;
    case 1: AddToA(m, value, carry); break;
    case 2: SubtractFromA(m, value, 0); break;
    case 3: SubtractFromA(m, value, carry); break;
    case 4: AndWithA(m, value); break;
    case 5: XorWithA(m, value); break;
    case 6: OrWithA(m, value); break;
    case 7: CompareWithA(m, value); break;
    }
}

// ---- C0h-FFh -------------------------------------------------------------------------------

TStepResult TExecutionEngine::ExecuteHighQuarter(const TInstruction& in) {
    TMachineState& m = Machine_;
    TRegisterSet& r = m.Registers;
    const uint8_t op = in.Opcode;
    const unsigned ccc = (op >> 3) & 7u, rp = (op >> 4) & 3u;
    switch (op & 7u) {
    case 0: // Rcc
        if (ConditionHolds(r.F, ccc)) Return();
        break;
    case 1:
        switch (op) {
        case 0xC9: Return(); break;
        case 0xD9: Undefined(); break;
        case 0xE9: // PCHL
            r.PC = HL();
            AdvancePC_ = false;
            break;
        case 0xF9: r.SP = HL(); break; // SPHL
        case 0xF1: {                   // POP PSW
            const uint16_t w = Pop();
            r.F = uint8_t(w);
            r.A = uint8_t(w >> 8);
            break;
        }
        default: m.SetPair(TRegisterPair(rp), Pop()); break; // POP B, D, H
        }
        break;
    case 2: // Jcc
        if (ConditionHolds(r.F, ccc)) {
            r.PC = in.Operand16;
            AdvancePC_ = false;
        }
        break;
    case 3: return ExecuteMisc(in);
    case 4: // Ccc
        if (ConditionHolds(r.F, ccc)) Call(op, in.Operand16, uint16_t(r.PC + 3));
        break;
    case 5:
        if (op == 0xCD)
            Call(op, in.Operand16, uint16_t(r.PC + 3));
        else if (op & 0x08)
            Undefined(); // DDh, EDh, FDh
        else if (op == 0xF5)
            Push(op, uint16_t(r.A << 8 | r.F));
        else
            Push(op, m.Pair(TRegisterPair(rp)));
        break;
    case 6: ExecuteArithmetic(ccc, in.Operand8); break;             // ADI ... CPI
    case 7: Call(op, uint16_t(ccc * 8), uint16_t(r.PC + 1)); break; // RST n
    }
    return srOk;
}

TStepResult TExecutionEngine::ExecuteMisc(const TInstruction& in) {
    TMachineState& m = Machine_;
    TRegisterSet& r = m.Registers;
    switch (in.Opcode) {
    case 0xC3: // JMP
        r.PC = in.Operand16;
        AdvancePC_ = false;
        break;
    case 0xCB: Undefined(); break;
    case 0xD3: return PortOutput(in.Operand8);
    case 0xDB: return PortIn(m, in.Operand8).PortError ? srPortError : srOk;
    case 0xE3: {                                               // XTHL
        const TWrittenBytes w = WrittenBytes(in.Opcode, r, 0); // SP, SP+1
        const uint8_t l = r.L, h = r.H;
        r.L = m.Memory[w.Address[0]];
        r.H = m.Memory[w.Address[1]];
        Store(w.Address[0], l);
        Store(w.Address[1], h);
        break;
    }
    case 0xEB: // XCHG
        std::swap(r.H, r.D);
        std::swap(r.L, r.E);
        break;
    case 0xF3: m.InterruptControl &= uint8_t(~0x08u); break; // DI
    case 0xFB: m.InterruptControl |= 0x08u; break;           // EI
    }
    return srOk;
}

TStepResult TExecutionEngine::PortOutput(uint8_t port) {
    TMachineState& m = Machine_;
    if (Hooks.TakeOut && Hooks.TakeOut(port, m.Registers.A)) return srOk;
    const TPortResult result =
        PortOut(m, port, PortsObserver ? *PortsObserver : NoPortsWindow, Hooks.ShowMessageBox);
    return result.PortError ? srPortError : srOk;
}

} // namespace vantrix
