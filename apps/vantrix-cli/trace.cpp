#include "trace.h"

#include "core/assembler/numbers.h"
#include "core/debugger/debugger.h"
#include "core/debugger/screen_text.h"
#include "core/isa/disassembler.h"

#include <array>

namespace vantrix::cli {

TRunRecorder::TRunRecorder(TDebugger& debugger, bool recordOuts, uint32_t traceCount,
                           int consolePort)
    : Debugger_(debugger), RecordOuts_(recordOuts), ConsolePort_(consolePort) {
    Ring_.resize(traceCount);
    if (RecordOuts_ || !Ring_.empty())
        Debugger_.Engine.Hooks.StepStarting = [this](uint8_t, uint16_t) { StepStarting(); };
}

TRunRecorder::~TRunRecorder() {
    Debugger_.Engine.Hooks.StepStarting = nullptr;
}

void TRunRecorder::StepStarting() {
    // PC still holds the instruction's address; the registers are those the previous
    // instruction left.
    const TMachineState& m = Debugger_.Machine;
    const TRegisterSet& r = m.Registers;
    ++Steps_;
    LastStepWasOut_ = false;
    const uint8_t op = m.ReadByte(r.PC);
    if (RecordOuts_ && op == 0xD3 && r.PC != 0xFFFF) {
        const uint8_t port = m.ReadByte(uint16_t(r.PC + 1));
        if (port != ConsolePort_) {
            Outs_.push_back({port, r.A, Steps_});
            LastStepWasOut_ = true;
        }
    }
    if (Ring_.empty()) return;
    if (Count_ > 0) Ring_[(Next_ + Ring_.size() - 1) % Ring_.size()].After = r;
    TTraceEntry& entry = Ring_[Next_];
    entry.Address = r.PC;
    for (unsigned k = 0; k < 3; ++k)
        entry.Bytes[k] = r.PC + k <= 0xFFFF ? m.ReadByte(uint16_t(r.PC + k)) : 0;
    Next_ = (Next_ + 1) % Ring_.size();
    if (Count_ < Ring_.size()) ++Count_;
}

void TRunRecorder::Finish(bool endedByPortError) {
    if (endedByPortError && LastStepWasOut_) Outs_.pop_back();
    LastStepWasOut_ = false;
    if (Count_ > 0)
        Ring_[(Next_ + Ring_.size() - 1) % Ring_.size()].After = Debugger_.Machine.Registers;
}

std::vector<TTraceEntry> TRunRecorder::Trace() const {
    std::vector<TTraceEntry> entries;
    entries.reserve(Count_);
    const std::size_t first = (Next_ + Ring_.size() - Count_) % (Ring_.empty() ? 1 : Ring_.size());
    for (std::size_t k = 0; k < Count_; ++k)
        entries.push_back(Ring_[(first + k) % Ring_.size()]);
    return entries;
}

TListingLine DecodeTraceEntry(const TTraceEntry& entry) {
    static std::array<uint8_t, AddressSpace> scratch{};
    for (unsigned k = 0; k < 3 && entry.Address + k <= 0xFFFF; ++k)
        scratch[entry.Address + k] = entry.Bytes[k];
    const TListingLine line = DisassembleAt(TMemoryView(scratch), entry.Address);
    for (unsigned k = 0; k < 3 && entry.Address + k <= 0xFFFF; ++k)
        scratch[entry.Address + k] = 0;
    return line;
}

std::string RegistersText(const TRegisterSet& r) {
    return "A=" + HexByte(r.A) + " B=" + HexByte(r.B) + " C=" + HexByte(r.C) +
           " D=" + HexByte(r.D) + " E=" + HexByte(r.E) + " H=" + HexByte(r.H) +
           " L=" + HexByte(r.L) + " SP=" + HexWord(r.SP) + " PC=" + HexWord(r.PC) +
           " F=" + HexByte(r.F);
}

std::string TraceLineText(const TTraceEntry& entry) {
    std::string text = CodeRowText(DecodeTraceEntry(entry));
    constexpr std::size_t MnemonicEnd = 4 + 2 + 6 + 5 + 11; // the widest code pane line
    if (text.size() < MnemonicEnd) text.append(MnemonicEnd - text.size(), ' ');
    return text + "  " + RegistersText(entry.After);
}

} // namespace vantrix::cli
