/*
 * Records, step by step, what a run did besides its end state: OUT writes, a ring of recent
 * instructions and the last writer of each byte, register and flag. The constructor attaches
 * StepStarting and InterruptTaken to the engine's hooks only when some option needs them, and the
 * destructor detaches them. A step's resulting registers are not known until the next hook fires.
 * So each hook first completes the previous trace entry and charges the previous step's register
 * changes, and Finish must be called once after the run to close the final step.
 */
#include "core/grading/run_recorder.h"

#include "core/debugger/debugger.h"
#include "core/isa/tstates.h"
#include "core/machine/memory_writes.h"

namespace vantrix {

TRunRecorder::TRunRecorder(TDebugger& debugger, const TRecorderOptions& options)
    : Debugger_(debugger), Options_(options) {
    // With TraceCount 0 the ring stays empty, and every trace path returns early.
    Ring_.resize(Options_.TraceCount);
    // One slot per address, 0 meaning no writer yet.
    if (Options_.RecordWriters) ByteWriters_.assign(TMachineState::MemorySize, 0);
    if (Options_.RecordOuts || !Ring_.empty() || Options_.RecordWriters || Options_.Profile) {
        // The lambdas capture this, so the destructor must clear both hooks before the recorder is
        // destroyed.
        Debugger_.Engine.Hooks.StepStarting = [this](uint8_t op, uint16_t operand) {
            StepStarting(op, operand);
        };
        Debugger_.Engine.Hooks.InterruptTaken = [this](TInterruptKind k) { InterruptTaken(k); };
    }
}

TRunRecorder::~TRunRecorder() {
    Debugger_.Engine.Hooks.StepStarting = nullptr;
    Debugger_.Engine.Hooks.InterruptTaken = nullptr;
}

void TRunRecorder::FinishLastEntry() {
    if (Count_ == 0) return;
    // The newest entry sits in the slot before Next_; Ring_.size() is added before subtracting so
    // that Next_ = 0 gives slot size − 1 instead of an unsigned wrap.
    TTraceEntry& last = Ring_[(Next_ + Ring_.size() - 1) % Ring_.size()];
    last.After = Debugger_.Machine.Registers;
    if (Options_.RecordCycles) CompleteBusCycles(last.Cycles, Debugger_.Machine);
}

TTraceEntry& TRunRecorder::NextEntry() {
    FinishLastEntry();
    TTraceEntry& entry = Ring_[Next_];
    // Once the ring is full this slot holds the oldest entry, which is overwritten whole.
    entry = TTraceEntry{};
    entry.Address = Debugger_.Machine.Registers.PC;
    Next_ = (Next_ + 1) % Ring_.size();
    if (Count_ < Ring_.size()) ++Count_;
    return entry;
}

void TRunRecorder::NoteRegisterChanges() {
    if (!Options_.RecordWriters) return;
    const TRegisterSet& r = Debugger_.Machine.Registers;
    if (LastStep_) {
        // Stored as address + 1 so that 0 can mean none; an instruction at 0000h is stored as 1.
        const uint32_t writer = uint32_t(*LastStep_) + 1;
        const TRegisterSet& b = Before_;
        const uint8_t now[] = {r.A, r.B, r.C, r.D, r.E, r.H, r.L};
        const uint8_t was[] = {b.A, b.B, b.C, b.D, b.E, b.H, b.L};
        for (unsigned k = 0; k < 7; ++k)
            if (now[k] != was[k]) RegisterWriters_[k] = writer;
        if (r.SP != b.SP) RegisterWriters_[unsigned(TTrackedRegister::trSP)] = writer;
        // The XOR marks the changed bits: F going from 44h to 45h charges bit 0 only.
        for (unsigned bit = 0; bit < 8; ++bit)
            if (((r.F ^ b.F) >> bit) & 1u) FlagWriters_[bit] = writer;
    }
    // After an interrupt LastStep_ stays empty here, so changes that the interrupt makes (such as
    // SP) are charged to no instruction; Before_ becomes the new baseline.
    LastStep_.reset();
    Before_ = r;
}

void TRunRecorder::InterruptTaken(TInterruptKind kind) {
    // A step of its own that writes no port; what it pushes no program line wrote.
    ++Steps_;
    if (Options_.Profile) Options_.Profile->StepStarting(Debugger_.Machine, std::nullopt);
    LastStepWasOut_ = false;
    if (Options_.RecordWriters) {
        NoteRegisterChanges();
        const uint16_t sp = Debugger_.Machine.Registers.SP;
        // These are the two bytes just below SP, which the return address fills; the casts wrap,
        // so SP = 0001h clears 0000h and FFFFh.
        ByteWriters_[uint16_t(sp - 1)] = ByteWriters_[uint16_t(sp - 2)] = 0;
    }
    if (Ring_.empty()) return;
    TTraceEntry& entry = NextEntry();
    entry.Interrupt = kind;
    if (Options_.RecordCycles) {
        const TMachineState& m = Debugger_.Machine;
        entry.Cycles = PlanInterruptAcknowledge(m, m.Registers.PC);
    }
}

void TRunRecorder::StepStarting(uint8_t opcode, uint16_t operand16) {
    // PC still holds the instruction's address; the registers are those the previous
    // instruction left.
    const TMachineState& m = Debugger_.Machine;
    const TRegisterSet& r = m.Registers;
    ++Steps_;
    LastStepWasOut_ = false;
    if (Options_.Profile) Options_.Profile->StepStarting(m, r.PC);
    if (Options_.RecordWriters) {
        NoteRegisterChanges();
        LastStep_ = r.PC;
        // The bytes the instruction is about to write are charged before it runs, as PC + 1.
        const TWrittenBytes written = WrittenBytes(opcode, r, operand16);
        for (unsigned k = 0; k < written.Count; ++k)
            ByteWriters_[written.Address[k]] = uint32_t(r.PC) + 1;
    }
    const uint8_t op = m.ReadByte(r.PC);
    // D3h is OUT. At FFFFh there is no port byte to read, and ConsolePort −1 can never equal a
    // uint8_t port.
    if (Options_.RecordOuts && op == 0xD3 && r.PC != 0xFFFF) {
        const uint8_t port = m.ReadByte(uint16_t(r.PC + 1));
        if (port != Options_.ConsolePort) {
            // The counter plus the OUT's own T-states gives the count at the moment the OUT
            // completes.
            Outs_.push_back({port, r.A, Steps_, m.TStates + TStateTable[0xD3].NotTaken});
            LastStepWasOut_ = true;
        }
    }
    if (Ring_.empty()) return;
    TTraceEntry& entry = NextEntry();
    for (unsigned k = 0; k < 3; ++k)
        entry.Bytes[k] = r.PC + k <= 0xFFFF ? m.ReadByte(uint16_t(r.PC + k)) : 0;
    if (Options_.RecordCycles) entry.Cycles = PlanBusCycles(m);
}

void TRunRecorder::Finish(bool endedByPortError) {
    // Only an OUT in the final step could have raised the port error, so only then is its entry
    // dropped.
    if (endedByPortError && LastStepWasOut_) Outs_.pop_back();
    LastStepWasOut_ = false;
    // Changes are charged first so that writers are complete. Then the newest entry gets its
    // registers.
    NoteRegisterChanges();
    FinishLastEntry();
    if (Options_.Profile) Options_.Profile->Settle(Debugger_.Machine);
}

std::vector<TTraceEntry> TRunRecorder::Trace() const {
    std::vector<TTraceEntry> entries;
    entries.reserve(Count_);
    // first is the oldest slot; with size 4, Next_ 1 and Count_ 4 it is slot 1. The modulus of 1
    // avoids division by zero when there is no ring (Count_ is then 0).
    const std::size_t first = (Next_ + Ring_.size() - Count_) % (Ring_.empty() ? 1 : Ring_.size());
    for (std::size_t k = 0; k < Count_; ++k)
        entries.push_back(Ring_[(first + k) % Ring_.size()]);
    return entries;
}

namespace {
std::optional<uint16_t> Writer(uint32_t stored) {
    if (stored == 0) return std::nullopt;
    // Undoes the address + 1 encoding.
    return uint16_t(stored - 1);
}
} // namespace

std::optional<uint16_t> TRunRecorder::ByteWriter(uint16_t address) const {
    // Without RecordWriters the table is empty, and every address answers nullopt.
    return ByteWriters_.empty() ? std::nullopt : Writer(ByteWriters_[address]);
}

std::optional<uint16_t> TRunRecorder::RegisterWriter(TTrackedRegister reg) const {
    return Writer(RegisterWriters_[unsigned(reg)]);
}

std::optional<uint16_t> TRunRecorder::FlagWriter(unsigned bit) const {
    // The bit number is masked to 0–7.
    return Writer(FlagWriters_[bit & 7u]);
}

} // namespace vantrix
