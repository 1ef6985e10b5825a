#include "machine/engine.h"

#include "debugger/listing.h"
#include "machine/alu.h"
#include "machine/undo_journal.h"

#include <utility>

namespace vantrix {

namespace {

const TPortsObserver NoPortsWindow;

} // namespace

TExecutionEngine::TExecutionEngine(TMachineState& machine, TListing& listing, TUndoJournal* journal)
    : Machine_(machine), Listing_(listing), Journal_(journal) {
    TRegisterSet& r = Machine_.Registers;
    uint8_t* regs[8] = {&r.B, &r.C, &r.D, &r.E, &r.H, &r.L, nullptr, &r.A};
    for (int i = 0; i < 8; ++i)
        Reg_[i] = regs[i];
}

bool TExecutionEngine::Quiet() const {
    const TMachineState& m = Machine_;
    return (m.CallTracking && m.Executing) || m.RunActive || m.RunHereActive;
}

void TExecutionEngine::Push(uint16_t value) {
    TMachineState& m = Machine_;
    uint16_t& sp = m.Registers.SP;
    --sp;
    m.Memory[sp] = uint8_t(value >> 8);
    --sp;
    m.Memory[sp] = uint8_t(value);
    // Both bytes are resynchronised: the low byte's line may decode as before.
    Wrote(sp);
    Wrote(uint16_t(sp + 1));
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

void TExecutionEngine::Call(uint16_t target, uint16_t returnAddress) {
    TMachineState& m = Machine_;
    m.Registers.PC = target;
    AdvancePC_ = false;
    Push(returnAddress);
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

bool TExecutionEngine::InterruptDue() const {
    const TMachineState& m = Machine_;
    return m.Interrupts.InUse && AcceptedInterrupt(m.Interrupts, m.InterruptControl);
}

TStepResult TExecutionEngine::TakeInterrupt(TInterruptKind kind) {
    TMachineState& m = Machine_;
    // The processor executes a restart: the journal saves the two stack bytes it pushes.
    constexpr uint8_t Restart = 0xFF;
    if (Journal_) Journal_->RecordStep(Restart, 0);
    if (Hooks.StepStarting) Hooks.StepStarting(Restart, 0);
    AdvancePC_ = true;
    ResyncCount_ = 0;
    const TInterruptAcknowledge ack =
        AcknowledgeInterrupt(m.Interrupts, m.InterruptControl, kind, m.Registers.PC);
    Call(ack.Vector, ack.ReturnAddress);
    m.LastTStates = InterruptAcknowledgeTStates;
    m.TStates += InterruptAcknowledgeTStates;
    for (int i = 0; i < ResyncCount_; ++i)
        Listing_.RegenerateListing(Resync_[i], 0, true);
    Listing_.SyncListingToPC();
    if (!Quiet() && Hooks.StepFinished) Hooks.StepFinished();
    return srOk;
}

TStepResult TExecutionEngine::ExecuteStep() {
    // Copied: a memory write regenerates the listing under the line.
    const TListingLine& line = Listing_.Line(Listing_.CurrentLine);
    const uint8_t bytes[3] = {line.Bytes[0], line.Bytes[1], line.Bytes[2]};
    return ExecuteStep(line.Length, bytes);
}

TStepResult TExecutionEngine::ExecuteStep(uint8_t length, const uint8_t bytes[3]) {
    TMachineState& m = Machine_;
    TRegisterSet& r = m.Registers;
    uint8_t* mem = m.Memory.data();

    m.SteppedSinceBreak = true;
    if (!Quiet()) m.TakeSnapshot();
    // Between two instructions the processor takes an interrupt that is due.
    if (m.Interrupts.InUse) [[unlikely]] {
        if (const auto kind = AcceptedInterrupt(m.Interrupts, m.InterruptControl))
            return TakeInterrupt(*kind);
    }

    if (length < 1) length = 1;
    if (length > 3) length = 3;
    const uint8_t op = bytes[0];
    // A two-byte line carries Operand8 only, a three-byte line Operand16 only: a call
    // shown as a two-byte dw line at FFFEh therefore goes to 0000h.
    const uint8_t operand8 = length == 2 ? bytes[1] : 0;
    const uint16_t operand16 = length == 3 ? uint16_t(bytes[2] << 8 | bytes[1]) : 0;

    if (Journal_) Journal_->RecordStep(op, operand16);
    if (Hooks.StepStarting) Hooks.StepStarting(op, operand16);

    TStepResult result = srOk;
    AdvancePC_ = true;
    ResyncCount_ = 0;

    const auto hl = [&] { return uint16_t(r.H << 8 | r.L); };
    const auto source = [&](unsigned code) { return code == 6 ? mem[hl()] : *Reg_[code]; };
    // Register pair by bits 5-4: BC, DE, HL, SP.
    const auto pair = [&](unsigned rp) { return rp == 3 ? r.SP : m.Pair(TRegisterPair(rp)); };
    const auto setPair = [&](unsigned rp, uint16_t v) {
        if (rp == 3)
            r.SP = v;
        else
            m.SetPair(TRegisterPair(rp), v);
    };
    const auto undefined = [&] {
        if (Hooks.ShowMessageBox)
            Hooks.ShowMessageBox({UndefinedInstructionText, TMessageKind::mkError, true});
    };

    const unsigned ddd = (op >> 3) & 7u, sss = op & 7u, rp = (op >> 4) & 3u;

    const uint16_t address = r.PC;
    if (op >= 0x40 && op < 0x80) {
        if (op == 0x76) { // HLT: no resync, PC stays, no line sync
            CountTStates(op, address, false);
            return srHalted;
        }
        const uint8_t v = source(sss);
        if (ddd == 6) {
            const uint16_t a = hl();
            mem[a] = v;
            Wrote(a);
        } else {
            *Reg_[ddd] = v;
        }
    } else if (op >= 0x80 && op < 0xC0) {
        const uint8_t v = source(sss);
        switch (ddd) {
        case 0: AddToA(m, v, 0); break;
        case 1: AddToA(m, v, r.F & FlagCY); break;
        case 2: SubtractFromA(m, v, 0); break;
        case 3: SubtractFromA(m, v, r.F & FlagCY); break;
        case 4: AndWithA(m, v); break;
        case 5: XorWithA(m, v); break;
        case 6: OrWithA(m, v); break;
        case 7: CompareWithA(m, v); break;
        }
    } else if (op < 0x40) {
        switch (sss) {
        case 0:
            if (op == 0x00) {
                // NOP
            } else if (op == 0x20) { // RIM
                r.A = ReadInterruptMask(m.Interrupts, m.InterruptControl);
            } else if (op == 0x30) { // SIM: the masks only with mask-set enable (bit 3)
                SetInterruptMask(m.Interrupts, m.InterruptControl, r.A);
            } else {
                undefined(); // 08h, 10h, 18h, 28h, 38h
            }
            break;
        case 1:
            if (op & 0x08)
                AddToHL(m, pair(rp)); // DAD
            else
                setPair(rp, operand16); // LXI
            break;
        case 2:
            switch (op) {
            case 0x02:
                mem[m.Pair(rpBC)] = r.A;
                Wrote(m.Pair(rpBC));
                break;
            case 0x12:
                mem[m.Pair(rpDE)] = r.A;
                Wrote(m.Pair(rpDE));
                break;
            case 0x0A: r.A = mem[m.Pair(rpBC)]; break;
            case 0x1A: r.A = mem[m.Pair(rpDE)]; break;
            case 0x22: // SHLD
                mem[operand16] = r.L;
                Wrote(operand16);
                if (operand16 == 0xFFFF) {
                    // The byte at FFFFh is written; keep the listing equal to memory.
                    Listing_.RegenerateListing(operand16, 0, true);
                    CountTStates(op, address, false);
                    return srAddressLimit;
                }
                mem[uint16_t(operand16 + 1)] = r.H;
                Wrote(uint16_t(operand16 + 1));
                break;
            case 0x2A: // LHLD
                r.L = mem[operand16];
                if (operand16 == 0xFFFF) {
                    CountTStates(op, address, false);
                    return srAddressLimit;
                }
                r.H = mem[uint16_t(operand16 + 1)];
                break;
            case 0x32:
                mem[operand16] = r.A;
                Wrote(operand16);
                break;
            case 0x3A: r.A = mem[operand16]; break;
            }
            break;
        case 3:
            setPair(rp, uint16_t(pair(rp) + ((op & 0x08) ? 0xFFFF : 1))); // DCX / INX
            break;
        case 4:
        case 5: {
            const uint8_t x = source(ddd);
            const uint8_t y = sss == 4 ? IncrementByte(m, x) : DecrementByte(m, x);
            if (ddd == 6) {
                mem[hl()] = y;
                Wrote(hl());
            } else {
                *Reg_[ddd] = y;
            }
            break;
        }
        case 6: // MVI
            if (ddd == 6) {
                mem[hl()] = operand8;
                Wrote(hl());
            } else {
                *Reg_[ddd] = operand8;
            }
            break;
        case 7:
            switch (ddd) {
            case 0: RotateLeftCircular(m); break;
            case 1: RotateRightCircular(m); break;
            case 2: RotateLeftThroughCarry(m); break;
            case 3: RotateRightThroughCarry(m); break;
            case 4: DecimalAdjustA(m); break;
            case 5: r.A = uint8_t(~r.A); break; // CMA
            case 6: r.F |= FlagCY; break;       // STC
            case 7: r.F ^= FlagCY; break;       // CMC
            }
            break;
        }
    } else {
        switch (sss) {
        case 0: // Rcc
            if (ConditionHolds(r.F, ddd)) Return();
            break;
        case 1:
            switch (op) {
            case 0xC9: Return(); break;
            case 0xD9: undefined(); break;
            case 0xE9:
                r.PC = hl();
                AdvancePC_ = false;
                break;                     // PCHL
            case 0xF9: r.SP = hl(); break; // SPHL
            case 0xF1: {                   // POP PSW
                const uint16_t w = Pop();
                r.F = uint8_t(w);
                r.A = uint8_t(w >> 8);
                break;
            }
            default: setPair(rp, Pop()); break; // POP B, D, H
            }
            break;
        case 2: // Jcc
            if (ConditionHolds(r.F, ddd)) {
                r.PC = operand16;
                AdvancePC_ = false;
            }
            break;
        case 3:
            switch (op) {
            case 0xC3:
                r.PC = operand16;
                AdvancePC_ = false;
                break;
            case 0xCB: undefined(); break;
            case 0xD3: {
                const TPortResult pr =
                    PortOut(m, operand8, PortsObserver ? *PortsObserver : NoPortsWindow,
                            Hooks.ShowMessageBox);
                if (pr.PortError) result = srPortError;
                break;
            }
            case 0xDB:
                if (PortIn(m, operand8).PortError) result = srPortError;
                break;
            case 0xE3: { // XTHL
                const uint16_t sp = r.SP, sp1 = uint16_t(sp + 1);
                const uint8_t l = r.L, h = r.H;
                r.L = mem[sp];
                r.H = mem[sp1];
                mem[sp] = l;
                mem[sp1] = h;
                Wrote(sp);
                Wrote(sp1);
                break;
            }
            case 0xEB: { // XCHG
                std::swap(r.H, r.D);
                std::swap(r.L, r.E);
                break;
            }
            case 0xF3: m.InterruptControl &= uint8_t(~0x08u); break; // DI
            case 0xFB: m.InterruptControl |= 0x08u; break;           // EI
            }
            break;
        case 4: // Ccc
            if (ConditionHolds(r.F, ddd)) Call(operand16, uint16_t(r.PC + 3));
            break;
        case 5:
            if (op == 0xCD)
                Call(operand16, uint16_t(r.PC + 3));
            else if (op & 0x08)
                undefined(); // DDh, EDh, FDh
            else if (op == 0xF5)
                Push(uint16_t(r.A << 8 | r.F));
            else
                Push(pair(rp));
            break;
        case 6:
            switch (ddd) {
            case 0: AddToA(m, operand8, 0); break;
            case 1: AddToA(m, operand8, r.F & FlagCY); break;
            case 2: SubtractFromA(m, operand8, 0); break;
            case 3: SubtractFromA(m, operand8, r.F & FlagCY); break;
            case 4: AndWithA(m, operand8); break;
            case 5: XorWithA(m, operand8); break;
            case 6: OrWithA(m, operand8); break;
            case 7: CompareWithA(m, operand8); break;
            }
            break;
        case 7: // RST n
            Call(uint16_t(ddd * 8), uint16_t(r.PC + 1));
            break;
        }
    }

    // A jump, call or return that set PC took its longer count.
    CountTStates(op, address, !AdvancePC_);
    for (int i = 0; i < ResyncCount_; ++i)
        Listing_.RegenerateListing(Resync_[i], 0, true);

    if (r.PC == 0xFFFF) return srPcLimit;
    if (AdvancePC_) r.PC = uint16_t(r.PC + length);
    Listing_.SyncListingToPC();
    if (!Quiet() && Hooks.StepFinished) Hooks.StepFinished();
    return result;
}

} // namespace vantrix
