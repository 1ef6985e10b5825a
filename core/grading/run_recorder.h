#pragma once
// What a grader wants to see of a run besides its end: the OUT writes in order, the last N
// executed instructions and who last changed each memory byte and register. TRunRecorder
// watches every step through the engine's StepStarting notification; it is only attached
// when a report asks for any of it.

#include "core/debugger/line_profile.h"
#include "core/machine/bus_cycles.h"
#include "core/machine/interrupts.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrix {

class TDebugger;

// One OUT that reached the port block: the port, A, the number of the step (1 = the first
// instruction executed) and the T-state counter once the OUT has completed.
struct TOutWrite {
    uint8_t Port = 0;
    uint8_t Value = 0;
    uint64_t Step = 0;
    uint64_t TStates = 0;
};

// One executed instruction: where it was, its bytes as memory held them, and the registers
// after it.
struct TTraceEntry {
    uint16_t Address = 0;
    uint8_t Bytes[3] = {};
    TRegisterSet After;
    // A step that took this interrupt instead of the instruction at Address.
    std::optional<TInterruptKind> Interrupt;
    TBusCycles Cycles; // with RecordCycles only; else none
};

// The registers whose last change the recorder keeps, and the flags of F one by one.
enum class TTrackedRegister : uint8_t { trA, trB, trC, trD, trE, trH, trL, trSP };
inline constexpr unsigned TrackedRegisterCount = 8;

struct TRecorderOptions {
    bool RecordOuts = false;
    uint32_t TraceCount = 0; // 0 keeps no trace
    int ConsolePort = -1;    // left out of the OUT writes, as it touches no port; -1: none
    bool RecordWriters = false;
    bool RecordCycles = false;       // each trace entry's machine cycles and bus contents
    TLineProfile* Profile = nullptr; // counts every step by its address
};

class TRunRecorder {
public:
    TRunRecorder(TDebugger& debugger, const TRecorderOptions& options);
    ~TRunRecorder();
    TRunRecorder(const TRunRecorder&) = delete;
    TRunRecorder& operator=(const TRunRecorder&) = delete;

    // After the run: the last instruction's registers; an OUT that ended the run with a port
    // error wrote nothing and is dropped.
    void Finish(bool endedByPortError);

    const std::vector<TOutWrite>& Outs() const { return Outs_; }
    // Oldest first.
    std::vector<TTraceEntry> Trace() const;
    // The address of the instruction that last wrote the byte, changed the register or the
    // flag (a bit number of F) during the run; nullopt when none did (with RecordWriters).
    std::optional<uint16_t> ByteWriter(uint16_t address) const;
    std::optional<uint16_t> RegisterWriter(TTrackedRegister reg) const;
    std::optional<uint16_t> FlagWriter(unsigned bit) const;

private:
    void StepStarting(uint8_t opcode, uint16_t operand16);
    void InterruptTaken(TInterruptKind kind);
    TTraceEntry& NextEntry();
    // The registers after the newest entry's step, and the bytes only the step could tell.
    void FinishLastEntry();
    // Charges the register changes since the last step to the instruction that made them.
    void NoteRegisterChanges();

    TDebugger& Debugger_;
    TRecorderOptions Options_;
    uint64_t Steps_ = 0;
    std::vector<TOutWrite> Outs_;
    bool LastStepWasOut_ = false;
    std::vector<TTraceEntry> Ring_;
    std::size_t Next_ = 0; // slot of the next entry
    std::size_t Count_ = 0;
    // Writers as address + 1, 0: none.
    std::vector<uint32_t> ByteWriters_;
    uint32_t RegisterWriters_[TrackedRegisterCount] = {};
    uint32_t FlagWriters_[8] = {};
    std::optional<uint16_t> LastStep_; // the instruction whose changes are not charged yet
    TRegisterSet Before_;              // the registers before it
};

} // namespace vantrix
