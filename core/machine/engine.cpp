/*
 * Runs instructions on a TMachineState and keeps the listing, undo journal and hooks in step with
 * them. ExecuteStep fetches at PC, records the step, runs one opcode through Execute, charges
 * T-states from OpcodeFacts, advances PC and puts the listing's current line on it. RunQuick runs
 * a stretch of instructions on a local copy of the registers until a bound is met, leaving any
 * opcode whose facts say WholeStep to ExecuteStep. An interrupt due between instructions goes
 * through TakeInterrupt as a call to its vector. FollowPending_ records that a step ended early
 * and left the current line behind, so the next ExecuteStep follows PC first.
 */
#include "core/machine/engine.h"

#include "core/isa/disassembler.h"
#include "core/machine/alu.h"
#include "core/machine/memory_writes.h"
#include "core/machine/opcode_facts.h"
#include "core/machine/return_watch.h"
#include "core/machine/undo_journal.h"

#include <utility>

namespace vantrix {

namespace {

// Stands in when no PortsObserver is set, so PortOut always gets a reference.
const TPortsObserver NoPortsWindow;

// Register codes of the opcodes: B C D E H L - A (6 is M, memory at HL).
[[gnu::always_inline]] inline uint8_t& RegisterByCode(TRegisterSet& r, unsigned code) {
    // Code 6 (M) is handled by the callers before they get here; only 7 is meant for A.
    switch (code) {
    case 0: return r.B;
    case 1: return r.C;
    case 2: return r.D;
    case 3: return r.E;
    case 4: return r.H;
    case 5: return r.L;
    default: return r.A;
    }
}

// rp 3 is SP; PUSH PSW and POP PSW use the same bits and are coded apart.
[[gnu::always_inline]] inline uint16_t PairOf(const TRegisterSet& r, unsigned rp) {
    switch (rp) {
    case 0: return uint16_t(r.B << 8 | r.C);
    case 1: return uint16_t(r.D << 8 | r.E);
    case 2: return uint16_t(r.H << 8 | r.L);
    default: return r.SP;
    }
}

[[gnu::always_inline]] inline void SetPairOf(TRegisterSet& r, unsigned rp, uint16_t value) {
    const uint8_t hi = uint8_t(value >> 8), lo = uint8_t(value);
    switch (rp) {
    case 0: r.B = hi, r.C = lo; break;
    case 1: r.D = hi, r.E = lo; break;
    case 2: r.H = hi, r.L = lo; break;
    default: r.SP = value; break;
    }
}

// operation is opcode bits 5-3, e.g. 9Eh (SBB M) gives 3, a subtract with the carry flag.
[[gnu::always_inline]] inline void Arithmetic(TRegisterSet& r, unsigned operation, uint8_t v) {
    switch (operation) {
    case 0: AddToA(r, v, 0); break;
    case 1: AddToA(r, v, r.F & FlagCY); break;
    case 2: SubtractFromA(r, v, 0); break;
    case 3: SubtractFromA(r, v, r.F & FlagCY); break;
    case 4: AndWithA(r, v); break;
    case 5: XorWithA(r, v); break;
    case 6: OrWithA(r, v); break;
    default: CompareWithA(r, v); break;
    }
}

} // namespace

TExecutionEngine::TExecutionEngine(TMachineState& machine, TCodeView* codeView,
                                   TUndoJournal* journal)
    : Machine_(machine), CodeView_(codeView), Journal_(journal) {}

// True during a run, or while a tracked call executes; then ExecuteStep takes no snapshot and
// skips StepFinished, and RunQuick works only in this state.
bool TExecutionEngine::Quiet() const {
    const TMachineState& m = Machine_;
    return (m.CallTracking && m.Executing) || m.RunActive || m.RunHereActive;
}

void TExecutionEngine::Undefined() const {
    if (Hooks.ShowMessageBox)
        Hooks.ShowMessageBox({UndefinedInstructionText, TMessageKind::mkError, true});
}

// The stack writes of PUSH, CALL and RST: high byte at SP-1, low byte at SP-2.
[[gnu::always_inline]] inline void TExecutionEngine::Push(TRegisterSet& r, uint16_t value) {
    // SP moves first and the high byte goes to SP+1: SP 2000h becomes 1FFEh, with the high byte at
    // 1FFFh; SP 0001h wraps to FFFFh with the high byte at 0000h.
    const uint16_t sp = uint16_t(r.SP - 2);
    r.SP = sp;
    Store(uint16_t(sp + 1), uint8_t(value >> 8));
    Store(sp, uint8_t(value));
}

[[gnu::always_inline]] inline uint16_t TExecutionEngine::Pop(TRegisterSet& r) {
    // Reads go straight to memory since nothing changes; SP FFFFh reads the low byte at FFFFh, the
    // high one at 0000h, and leaves SP at 0001h.
    const uint8_t* mem = Machine_.Memory.data();
    const uint8_t lo = mem[r.SP];
    const uint8_t hi = mem[uint16_t(r.SP + 1)];
    r.SP = uint16_t(r.SP + 2);
    return uint16_t(hi << 8 | lo);
}

template <bool Watched>
[[gnu::always_inline]] inline void TExecutionEngine::Call(TRegisterSet& r, uint16_t target,
                                                          uint16_t returnAddress, bool& advance) {
    TMachineState& m = Machine_;
    r.PC = target;
    // advance false stops the caller adding the instruction's length to the new PC.
    advance = false;
    Push(r, returnAddress);
    if constexpr (Watched) ReturnWatch->Pushed(r.SP, returnAddress);
    m.CallTracking = true;
    // Only the outermost pending call is tracked.
    if (m.TrackedReturnAddress == 0) m.TrackedReturnAddress = returnAddress;
}

template <bool Watched>
[[gnu::always_inline]] inline void TExecutionEngine::Return(TRegisterSet& r, bool& advance) {
    TMachineState& m = Machine_;
    // PC and SP before the pop are what the watch needs to match the return to its push.
    const uint16_t at = r.PC, slot = r.SP;
    r.PC = Pop(r);
    advance = false;
    if constexpr (Watched) ReturnWatch->Popped(at, slot, r.PC);
    // A nested return that lands elsewhere leaves tracking on; only reaching the outermost return
    // address ends it.
    if (m.CallTracking && r.PC == m.TrackedReturnAddress) {
        m.CallTracking = false;
        m.TrackedReturnAddress = 0;
    }
}

TInstruction TExecutionEngine::Fetch() const {
    const TMachineState& m = Machine_;
    const uint16_t pc = m.Registers.PC;
    const uint8_t* mem = m.Memory.data();
    TInstruction in;
    // Reads wrap at 16 bits, so operands of an instruction at FFFEh come from FFFFh and 0000h.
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

// clang-format off
// One case per opcode, so register codes are constants and each case is straight code.
#define VX_MOV(op)                                                                             \
    case op:                                                                                   \
        if constexpr (((op) & 7u) == 6)                                                        \
            RegisterByCode(r, ((op) >> 3) & 7u) = mem[uint16_t(r.H << 8 | r.L)];              \
        else if constexpr ((((op) >> 3) & 7u) == 6)                                            \
            Store(uint16_t(r.H << 8 | r.L), RegisterByCode(r, (op) & 7u));                    \
        else                                                                                   \
            RegisterByCode(r, ((op) >> 3) & 7u) = RegisterByCode(r, (op) & 7u);               \
        break;
// low3 6 takes the operand from memory at HL; e.g. BEh is CMP M.
#define VX_ALU(op)                                                                             \
    case op:                                                                                   \
        if constexpr (((op) & 7u) == 6)                                                        \
            Arithmetic(r, ((op) >> 3) & 7u, mem[uint16_t(r.H << 8 | r.L)]);                   \
        else                                                                                   \
            Arithmetic(r, ((op) >> 3) & 7u, RegisterByCode(r, (op) & 7u));                    \
        break;
// Expands a case for eight consecutive opcodes, e.g. VX_EIGHT(VX_MOV, 0x40) gives 40h to 47h.
#define VX_EIGHT(M, base)                                                                      \
    M(base + 0) M(base + 1) M(base + 2) M(base + 3) M(base + 4) M(base + 5) M(base + 6) M(base + 7)
// 36h is MVI M, which writes through Store so the listing sees the change.
#define VX_MVI(op)                                                                             \
    case op:                                                                                   \
        if constexpr ((op) == 0x36)                                                            \
            Store(uint16_t(r.H << 8 | r.L), in.Operand8);                                     \
        else                                                                                   \
            RegisterByCode(r, ((op) >> 3) & 7u) = in.Operand8;                                 \
        break;
// mid 6 is INR M or DCR M: the new byte is computed from memory and stored back through Store.
#define VX_INR_DCR(op, Operation)                                                              \
    case op:                                                                                   \
        if constexpr ((((op) >> 3) & 7u) == 6) {                                               \
            const uint16_t hl = uint16_t(r.H << 8 | r.L);                                      \
            Store(hl, Operation(r, mem[hl]));                                                  \
        } else {                                                                               \
            uint8_t& x = RegisterByCode(r, ((op) >> 3) & 7u);                                  \
            x = Operation(r, x);                                                               \
        }                                                                                      \
        break;
#define VX_INR(op) VX_INR_DCR(op, IncrementByte)
#define VX_DCR(op) VX_INR_DCR(op, DecrementByte)
// Bits 5-4 pick the pair, e.g. 31h gives 3, SP.
#define VX_LXI(op) case op: SetPairOf(r, ((op) >> 4) & 3u, in.Operand16); break;
#define VX_DAD(op) case op: AddToHL(r, PairOf(r, ((op) >> 4) & 3u)); break;
// INX and DCX wrap: INX on FFFFh gives 0000h; they leave flags alone as no ALU call is made.
#define VX_INX(op) case op: SetPairOf(r, ((op) >> 4) & 3u, uint16_t(PairOf(r, ((op) >> 4) & 3u) + 1)); break;
#define VX_DCX(op) case op: SetPairOf(r, ((op) >> 4) & 3u, uint16_t(PairOf(r, ((op) >> 4) & 3u) - 1)); break;
#define VX_ALUI(op) case op: Arithmetic(r, ((op) >> 3) & 7u, in.Operand8); break;
// A taken jump clears advance, which later charges the opcode's TakenTStates instead of TStates.
#define VX_JCC(op)                                                                             \
    case op:                                                                                   \
        if (ConditionHolds(r.F, ((op) >> 3) & 7u)) {                                           \
            r.PC = in.Operand16;                                                               \
            advance = false;                                                                   \
        }                                                                                      \
        break;
// r.PC still holds the instruction's own address here, so the return address is PC+3.
#define VX_CCC(op)                                                                             \
    case op:                                                                                   \
        if (ConditionHolds(r.F, ((op) >> 3) & 7u))                                             \
            Call<Watched>(r, in.Operand16, uint16_t(r.PC + 3), advance);                       \
        break;
#define VX_RCC(op) case op: if (ConditionHolds(r.F, ((op) >> 3) & 7u)) Return<Watched>(r, advance); break;
// The vector is bits 5-3 times eight, e.g. FFh gives 38h and CFh gives 08h; the return address is
// PC+1.
#define VX_RST(op) case op: Call<Watched>(r, uint16_t((op) & 0x38), uint16_t(r.PC + 1), advance); break;
// Only BC, DE and HL: F5h (PSW) is coded apart because rp 3 means SP in PairOf.
#define VX_PUSH(op) case op: Push(r, PairOf(r, ((op) >> 4) & 3u)); break;
#define VX_POP(op) case op: SetPairOf(r, ((op) >> 4) & 3u, Pop(r)); break;

// One instruction on r, which is the machine's registers in ExecuteStep and a local copy in
// RunQuickSteps; the result is srOk unless a case returns another.
template <bool Watched>
[[gnu::always_inline]] inline TStepResult TExecutionEngine::Execute(TRegisterSet& r,
                                                                    const TInstruction& in,
                                                                    bool& advance) {
    TMachineState& m = Machine_;
    const uint8_t* mem = m.Memory.data();
    switch (in.Opcode) {
    // ---- data transfer
    VX_EIGHT(VX_MOV, 0x40) VX_EIGHT(VX_MOV, 0x48) VX_EIGHT(VX_MOV, 0x50) VX_EIGHT(VX_MOV, 0x58)
    VX_EIGHT(VX_MOV, 0x60) VX_EIGHT(VX_MOV, 0x68) VX_EIGHT(VX_MOV, 0x78)
    VX_MOV(0x70) VX_MOV(0x71) VX_MOV(0x72) VX_MOV(0x73) VX_MOV(0x74) VX_MOV(0x75) VX_MOV(0x77)
    VX_MVI(0x06) VX_MVI(0x0E) VX_MVI(0x16) VX_MVI(0x1E) VX_MVI(0x26) VX_MVI(0x2E) VX_MVI(0x36)
    VX_MVI(0x3E)
    VX_LXI(0x01) VX_LXI(0x11) VX_LXI(0x21) VX_LXI(0x31)
    case 0x0A: r.A = mem[uint16_t(r.B << 8 | r.C)]; break; // LDAX B
    case 0x1A: r.A = mem[uint16_t(r.D << 8 | r.E)]; break; // LDAX D
    case 0x3A: r.A = mem[in.Operand16]; break;            // LDA
    case 0x02: Store(uint16_t(r.B << 8 | r.C), r.A); break; // STAX B
    case 0x12: Store(uint16_t(r.D << 8 | r.E), r.A); break; // STAX D
    case 0x32: Store(in.Operand16, r.A); break;            // STA
    case 0x22: // SHLD: at FFFFh only L is stored
        Store(in.Operand16, r.L);
        // Returning before H is stored ends the step early, so PC is not advanced by either
        // caller.
        if (in.Operand16 == 0xFFFF) return srAddressLimit;
        Store(uint16_t(in.Operand16 + 1), r.H);
        break;
    case 0x2A: // LHLD: at FFFFh only L is loaded
        r.L = mem[in.Operand16];
        if (in.Operand16 == 0xFFFF) return srAddressLimit;
        r.H = mem[uint16_t(in.Operand16 + 1)];
        break;
    case 0xEB: std::swap(r.H, r.D), std::swap(r.L, r.E); break; // XCHG
    case 0xE3: {                                                 // XTHL
        // The old L and H are kept before loading so the stack gets the values from before the
        // swap.
        const uint16_t sp = r.SP, sp1 = uint16_t(r.SP + 1);
        const uint8_t l = r.L, h = r.H;
        r.L = mem[sp];
        r.H = mem[sp1];
        Store(sp, l);
        Store(sp1, h);
        break;
    }
    case 0xF9: r.SP = uint16_t(r.H << 8 | r.L); break; // SPHL
    VX_PUSH(0xC5) VX_PUSH(0xD5) VX_PUSH(0xE5)
    case 0xF5: Push(r, uint16_t(r.A << 8 | r.F)); break; // PUSH PSW
    VX_POP(0xC1) VX_POP(0xD1) VX_POP(0xE1)
    case 0xF1: { // POP PSW
        const uint16_t w = Pop(r);
        r.F = uint8_t(w);
        r.A = uint8_t(w >> 8);
        break;
    }
    // ---- arithmetic, logic and rotation
    VX_EIGHT(VX_ALU, 0x80) VX_EIGHT(VX_ALU, 0x88) VX_EIGHT(VX_ALU, 0x90) VX_EIGHT(VX_ALU, 0x98)
    VX_EIGHT(VX_ALU, 0xA0) VX_EIGHT(VX_ALU, 0xA8) VX_EIGHT(VX_ALU, 0xB0) VX_EIGHT(VX_ALU, 0xB8)
    VX_ALUI(0xC6) VX_ALUI(0xCE) VX_ALUI(0xD6) VX_ALUI(0xDE) VX_ALUI(0xE6) VX_ALUI(0xEE)
    VX_ALUI(0xF6) VX_ALUI(0xFE)
    VX_INR(0x04) VX_INR(0x0C) VX_INR(0x14) VX_INR(0x1C) VX_INR(0x24) VX_INR(0x2C) VX_INR(0x34)
    VX_INR(0x3C)
    VX_DCR(0x05) VX_DCR(0x0D) VX_DCR(0x15) VX_DCR(0x1D) VX_DCR(0x25) VX_DCR(0x2D) VX_DCR(0x35)
    VX_DCR(0x3D)
    VX_INX(0x03) VX_INX(0x13) VX_INX(0x23) VX_INX(0x33)
    VX_DCX(0x0B) VX_DCX(0x1B) VX_DCX(0x2B) VX_DCX(0x3B)
    VX_DAD(0x09) VX_DAD(0x19) VX_DAD(0x29) VX_DAD(0x39)
    case 0x27: DecimalAdjustA(r); break;
    case 0x07: RotateLeftCircular(r); break;
    case 0x0F: RotateRightCircular(r); break;
    case 0x17: RotateLeftThroughCarry(r); break;
    case 0x1F: RotateRightThroughCarry(r); break;
    case 0x2F: r.A = uint8_t(~r.A); break; // CMA
    case 0x37: r.F |= FlagCY; break;       // STC
    case 0x3F: r.F ^= FlagCY; break;       // CMC
    // ---- branching
    case 0xC3: r.PC = in.Operand16, advance = false; break; // JMP
    VX_JCC(0xC2) VX_JCC(0xCA) VX_JCC(0xD2) VX_JCC(0xDA) VX_JCC(0xE2) VX_JCC(0xEA) VX_JCC(0xF2)
    VX_JCC(0xFA)
    case 0xCD: Call<Watched>(r, in.Operand16, uint16_t(r.PC + 3), advance); break; // CALL
    VX_CCC(0xC4) VX_CCC(0xCC) VX_CCC(0xD4) VX_CCC(0xDC) VX_CCC(0xE4) VX_CCC(0xEC) VX_CCC(0xF4)
    VX_CCC(0xFC)
    case 0xC9: Return<Watched>(r, advance); break; // RET
    VX_RCC(0xC0) VX_RCC(0xC8) VX_RCC(0xD0) VX_RCC(0xD8) VX_RCC(0xE0) VX_RCC(0xE8) VX_RCC(0xF0)
    VX_RCC(0xF8)
    VX_RST(0xC7) VX_RST(0xCF) VX_RST(0xD7) VX_RST(0xDF) VX_RST(0xE7) VX_RST(0xEF) VX_RST(0xF7)
    VX_RST(0xFF)
    case 0xE9: r.PC = uint16_t(r.H << 8 | r.L), advance = false; break; // PCHL
    // ---- input, output and processor control (ExecuteStep only: r is the machine's)
    case 0x00: break; // NOP
    case 0xD3: return PortOutput(in.Operand8);
    // IN puts the port's byte into A through PortIn; only a port error changes the result.
    case 0xDB: return PortIn(m, in.Operand8, PortsObserver).PortError ? srPortError : srOk;
    // Bit 3 of InterruptControl is the enable; DI clears only that bit.
    case 0xFB: m.InterruptControl |= 0x08u; break;           // EI
    case 0xF3: m.InterruptControl &= uint8_t(~0x08u); break; // DI
    case 0x20: r.A = ReadInterruptMask(m.Interrupts, m.InterruptControl); break; // RIM
    // SIM: the masks only with mask-set enable (bit 3)
    case 0x30: SetInterruptMask(m.Interrupts, m.InterruptControl, r.A); break;
    case 0x76: return srHalted; // HLT
    // An undefined opcode shows the message but returns srOk, so PC still moves on by the fetched
    // length.
    default: Undefined(); break; // 08h, 10h, 18h, 28h, 38h, CBh, D9h, DDh, EDh, FDh
    }
    return srOk;
}

#undef VX_MOV
#undef VX_ALU
#undef VX_EIGHT
#undef VX_MVI
#undef VX_INR_DCR
#undef VX_INR
#undef VX_DCR
#undef VX_LXI
#undef VX_DAD
#undef VX_INX
#undef VX_DCX
#undef VX_ALUI
#undef VX_JCC
#undef VX_CCC
#undef VX_RCC
#undef VX_RST
#undef VX_PUSH
#undef VX_POP
// clang-format on

TStepResult TExecutionEngine::TakeInterrupt(TInterruptKind kind) {
    // The interrupt is taken in place of the instruction at PC, which runs on the next step.
    TMachineState& m = Machine_;
    // The processor executes a restart: the journal saves the two stack bytes it pushes.
    constexpr uint8_t Restart = 0xFF;
    // FFh is the restart opcode recorded for the step, so the journal treats it like any restart.
    if (Journal_) Journal_->RecordStep(Restart, 0);
    if (Hooks.InterruptTaken) Hooks.InterruptTaken(kind);
    // The vector and the address to push both come from the acknowledge, given PC as it stands.
    const TInterruptAcknowledge ack =
        AcknowledgeInterrupt(m.Interrupts, m.InterruptControl, kind, m.Registers.PC);
    bool advance = true;
    // Call pushes the return address, moves PC to the vector and starts call tracking like any
    // CALL; advance is not used afterwards.
    if (ReturnWatch)
        Call<true>(m.Registers, ack.Vector, ack.ReturnAddress, advance);
    else
        Call<false>(m.Registers, ack.Vector, ack.ReturnAddress, advance);
    // An acknowledge has one fixed count, not one from OpcodeFacts.
    m.LastTStates = InterruptAcknowledgeTStates;
    m.TStates += InterruptAcknowledgeTStates;
    // PC jumped to the vector, so the line is looked up in full rather than by TakeKnownLine.
    if (CodeView_) CodeView_->FollowPC();
    if (!Quiet() && Hooks.StepFinished) Hooks.StepFinished();
    return srOk;
}

// Runs one instruction, or takes one due interrupt, and keeps the listing on PC afterwards.
TStepResult TExecutionEngine::ExecuteStep() {
    TMachineState& m = Machine_;
    TRegisterSet& r = m.Registers;

    // ---- the current line, snapshot, decoding and the journal's record
    // A step that ended early left the current line where it was; it goes onto PC first.
    if (FollowPending_ && CodeView_) CodeView_->FollowPC();
    FollowPending_ = false;
    m.SteppedSinceBreak = true;
    // Quiet runs take no snapshot, so only single steps can be compared with the state before.
    if (!Quiet()) m.TakeSnapshot();
    // Between two instructions the processor takes an interrupt that is due.
    if (m.Interrupts.InUse) [[unlikely]] {
        if (const auto kind = AcceptedInterrupt(m.Interrupts, m.InterruptControl))
            return TakeInterrupt(*kind);
    }
    const TInstruction in = Fetch();
    // The record is made before Execute changes anything.
    if (Journal_) Journal_->RecordStep(in.Opcode, in.Operand16, in.Operand8);
    if (Hooks.StepStarting) Hooks.StepStarting(in.Opcode, in.Operand16);

    // ---- the instruction
    const uint8_t op = in.Opcode;
    const TOpcodeFacts& facts = OpcodeFacts[op];
    bool advance = true;
    const uint8_t aBefore = r.A;
    // HLT: PC stays, no line sync, no change marks.
    const TStepResult result = op == 0x76    ? srHalted
                               : ReturnWatch ? Execute<true>(r, in, advance)
                                             : Execute<false>(r, in, advance);
    // ApplyChipFlags is given A as it was before Execute changed it.
    if (ChipFlags_) ApplyChipFlags(r, op, aBefore);
    // A jump, call or return that set PC took its longer count.
    m.LastTStates = advance ? facts.TStates : facts.TakenTStates;
    m.TStates += m.LastTStates;
    // PC has not yet moved by the length here.
    InstructionExecuted(m.Interrupts, op, r.PC);
    // These results end the step without advancing PC or following the line.
    if (result == srHalted || result == srAddressLimit) return EndEarly(result);

    // ---- PC and the listing's current line
    if (r.PC == 0xFFFF) return EndEarly(srPcLimit);
    if (advance) r.PC = uint16_t(r.PC + in.Length);
    // Usually a single look-up, falling back to FollowPC when the line at PC is not known.
    if (CodeView_) CodeView_->FollowPCAfterStep(r.PC);
    if (!Quiet() && Hooks.StepFinished) Hooks.StepFinished();
    return result;
}

// Returns the number of instructions run, 0 when any of these needs per-step handling, so that the
// caller runs the step some other way.
uint64_t TExecutionEngine::RunQuick(const TRunBounds& bounds, TStepResult& result) {
    TMachineState& m = Machine_;
    result = srOk;
    if (!QuickRuns || !CodeView_ || FollowPending_ || m.Interrupts.InUse || Hooks.StepStarting ||
        !Quiet())
        return 0;
    // The watch costs the runs without it nothing: they run a loop of their own.
    return ReturnWatch ? RunQuickSteps<true>(bounds, result) : RunQuickSteps<false>(bounds, result);
}

template <bool Watched>
uint64_t TExecutionEngine::RunQuickSteps(const TRunBounds& bounds, TStepResult& result) {
    TMachineState& m = Machine_;
    TCodeView& view = *CodeView_;
    const uint8_t* mem = m.Memory.data();
    // The registers stay in this copy until the run leaves; the listing is given PC when it
    // must look the line up itself.
    TRegisterSet r = m.Registers;
    // T-states are counted locally and written back once the loop leaves.
    uint8_t lastTStates = m.LastTStates;
    uint64_t tstates = m.TStates;
    uint64_t done = 0;
    for (;;) {
        const uint16_t pc = r.PC;
        const uint8_t op = mem[pc];
        const TOpcodeFacts facts = OpcodeFacts[op];
        // PC at most FFFCh keeps pc+1 and pc+2 inside memory without wrapping, and leaves FFFDh to
        // FFFFh to ExecuteStep.
        if (facts.WholeStep || pc > 0xFFFC) break; // ExecuteStep takes it
        // Both operands read whatever the length: an instruction uses only its own (and PC
        // is at most FFFCh here).
        TInstruction in;
        in.Opcode = op;
        in.Length = facts.Length;
        in.Operand8 = mem[pc + 1];
        in.Operand16 = uint16_t(mem[pc + 2] << 8 | in.Operand8);
        // Operand16 is 0 for one- and two-byte instructions.
        if (facts.Length != 3) in.Operand16 = 0; // the journal keeps it only for STA and SHLD
        if (Journal_) {
            // NewRecord may give no record; the step then runs without one.
            if (TUndoRecord* record = Journal_->NewRecord())
                Journal_->Fill(*record, r, op, facts.Writes, in.Operand16, lastTStates);
        }

        bool advance = true;
        const TStepResult stepResult = Execute<Watched>(r, in, advance);
        // As in ExecuteStep, a jump, call or return that set PC takes the longer count.
        lastTStates = advance ? facts.TStates : facts.TakenTStates;
        tstates += lastTStates;
        ++done;
        // The step ends where it stopped: PC is not advanced and FollowPending_ makes the next
        // ExecuteStep follow the line.
        if (stepResult != srOk) [[unlikely]] { // srAddressLimit: the step ends there
            FollowPending_ = true;
            result = stepResult;
            break;
        }
        if (r.PC == 0xFFFF) [[unlikely]] {
            FollowPending_ = true;
            result = srPcLimit;
            break;
        }
        if (advance) r.PC = uint16_t(r.PC + in.Length);
        // A known line costs only the look-up; otherwise PC and T-states go to the machine before
        // FollowPC.
        if (!view.TakeKnownLine(r.PC)) {
            m.Registers.PC = r.PC; // the listing looks the line up itself
            m.TStates = tstates;
            view.FollowPC();
        }

        // ---- the bounds, after the step
        const uint32_t line = view.CurrentLine;
        // Bounds are checked after each step, so at least one instruction always runs.
        if (done >= bounds.MaxSteps || tstates >= bounds.TStateLimit) break;
        if (line == bounds.TargetLine) break;
        // Stops as soon as the tracked call has returned.
        if (bounds.WhileCallTracking && !m.CallTracking) break;
        if (bounds.BreakLines && (bounds.BreakLines[line >> 6] >> (line & 63) & 1u)) break;
    }
    // The local registers and counts are written back on every way out of the loop.
    m.Registers = r;
    m.LastTStates = lastTStates;
    m.TStates = tstates;
    if (done > 0) {
        m.SteppedSinceBreak = true;
        InstructionExecuted(m.Interrupts, 0x00, r.PC); // neither EI nor HLT ran last
    }
    return done;
}

// A TakeOut hook that returns true takes the byte itself and PortOut is skipped.
TStepResult TExecutionEngine::PortOutput(uint8_t port) {
    TMachineState& m = Machine_;
    if (Hooks.TakeOut && Hooks.TakeOut(port, m.Registers.A)) return srOk;
    const TPortResult result =
        PortOut(m, port, PortsObserver ? *PortsObserver : NoPortsWindow, Hooks.ShowMessageBox);
    return result.PortError ? srPortError : srOk;
}

} // namespace vantrix
