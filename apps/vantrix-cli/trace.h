#pragma once
// What a grader wants to see of a run besides its end: the OUT writes in order and the last
// N executed instructions. TRunRecorder watches every step through the engine's
// StepStarting notification; it is only attached when --json or --trace asks for it.

#include "core/debugger/listing.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrix {
class TDebugger;
}

namespace vantrix::cli {

// One OUT that reached the port block: the port, A, and the number of the step (1 = the
// first instruction executed).
struct TOutWrite {
    uint8_t Port = 0;
    uint8_t Value = 0;
    uint64_t Step = 0;
};

// One executed instruction: where it was, its bytes as memory held them, and the registers
// after it.
struct TTraceEntry {
    uint16_t Address = 0;
    uint8_t Bytes[3] = {};
    TRegisterSet After;
};

class TRunRecorder {
public:
    // traceCount 0 keeps no trace; consolePort (-1: none) is left out of the OUT writes, as
    // it touches no port.
    TRunRecorder(TDebugger& debugger, bool recordOuts, uint32_t traceCount, int consolePort);
    ~TRunRecorder();
    TRunRecorder(const TRunRecorder&) = delete;
    TRunRecorder& operator=(const TRunRecorder&) = delete;

    // After the run: the last instruction's registers; an OUT that ended the run with a port
    // error wrote nothing and is dropped.
    void Finish(bool endedByPortError);

    const std::vector<TOutWrite>& Outs() const { return Outs_; }
    // Oldest first.
    std::vector<TTraceEntry> Trace() const;

private:
    void StepStarting();

    TDebugger& Debugger_;
    bool RecordOuts_;
    int ConsolePort_;
    uint64_t Steps_ = 0;
    std::vector<TOutWrite> Outs_;
    bool LastStepWasOut_ = false;
    std::vector<TTraceEntry> Ring_;
    std::size_t Next_ = 0; // slot of the next entry
    std::size_t Count_ = 0;
};

// "2000  3E05       MVI A,05     A=05 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2002 F=00":
// the code pane's line for the instruction, then the registers after it.
std::string TraceLineText(const TTraceEntry& entry);
// The entry's instruction decoded from its bytes at its address, as the code pane shows it.
TListingLine DecodeTraceEntry(const TTraceEntry& entry);
// "A=HH B=HH C=HH D=HH E=HH H=HH L=HH SP=HHHH PC=HHHH F=HH"
std::string RegistersText(const TRegisterSet& r);

} // namespace vantrix::cli
