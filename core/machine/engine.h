#pragma once
// Executes one 8085 instruction per call: the instruction memory holds at PC. Every byte it
// writes goes through Store, which keeps the listing (seen through TCodeView) equal to memory;
// afterwards the listing's current line is put on PC.

#include "core/isa/tstates.h"
#include "core/machine/code_view.h"
#include "core/machine/machine_state.h"
#include "core/machine/messages.h"
#include "core/machine/ports.h"

#include <cstdint>
#include <functional>

namespace vantrix {

class TReturnWatch;
class TUndoJournal;

enum TStepResult : uint8_t {
    srOk = 0,           // the instruction completed
    srHalted = 1,       // HLT; nothing else happened
    srAddressLimit = 2, // LHLD or SHLD with the address FFFFh
    srPcLimit = 3,      // PC is FFFFh after the instruction
    srPortError = 4,    // IN or OUT broke the port definitions; text in PortErrorText
};

inline constexpr const char* UndefinedInstructionText =
    "This instruction did not included. Please e-mail this error .!";

struct TEngineHooks {
    // After decoding, before the step acts (after the journal has recorded it).
    std::function<void(uint8_t opcode, uint16_t operand16)> StepStarting;
    // End of a single step outside runs and tracked calls: the screen updates change marks.
    std::function<void()> StepFinished;
    // The undefined-instruction error box.
    TMessageBoxHook ShowMessageBox;
    // Asked before an OUT reaches the port block; true when it took the byte (a console),
    // and then no port is touched.
    std::function<bool(uint8_t port, uint8_t value)> TakeOut;
    // A step that takes an interrupt instead of the instruction at PC (StepStarting is not
    // raised for it): before it acts, after the journal has recorded it.
    std::function<void(TInterruptKind kind)> InterruptTaken;
};

// Where a run's quick steps stop (RunQuick): after the step that reaches a limit, so the run
// loop decides what follows.
struct TRunBounds {
    uint64_t MaxSteps = 1;
    uint64_t TStateLimit = UINT64_MAX;    // the counter has reached it
    const uint64_t* BreakLines = nullptr; // bit per listing line: an enabled breakpoint there
    uint32_t TargetLine = UINT32_MAX;     // Run Here: the current line is this one
    bool WhileCallTracking = false;       // Step Over: the tracked call has returned
};

// One instruction as the step decodes it from memory.
struct TInstruction {
    uint8_t Length = 1; // 1 to 3; shorter only where the operands would pass FFFFh
    uint8_t Opcode = 0;
    uint8_t Operand8 = 0;   // the second byte of a two-byte instruction, else 0
    uint16_t Operand16 = 0; // the operand of a three-byte instruction, else 0
};

class TExecutionEngine {
public:
    // The code view, when given, is kept equal to memory and put on PC after each step; the
    // journal, when given, records every step before it acts.
    explicit TExecutionEngine(TMachineState& machine, TCodeView* codeView = nullptr,
                              TUndoJournal* journal = nullptr);

    TEngineHooks Hooks;
    const TPortsObserver* PortsObserver = nullptr;
    // When attached: told of every return address pushed and every RET, in runs too.
    TReturnWatch* ReturnWatch = nullptr;

    // Executes the instruction at PC.
    TStepResult ExecuteStep();
    // The steps of a run, one after another, each exactly as ExecuteStep executes it during a
    // run (the journal's record, T-states, memory and the listing's current line), with the
    // registers kept at hand between them. Stops after a step that reaches a bound or does
    // not end with srOk (its result in `result`), and before an instruction that needs
    // ExecuteStep (ports, interrupts, HLT, undefined opcodes, the end of memory). Returns the
    // steps executed: 0 when the next one needs ExecuteStep, or outside a run, while
    // interrupts are in use, with a StepStarting hook or without a code view.
    uint64_t RunQuick(const TRunBounds& bounds, TStepResult& result);
    // Off: RunQuick executes nothing, and runs take every step through ExecuteStep.
    bool QuickRuns = true;
    // Flags as the 8085 chip sets them instead of the simulator's rules (ApplyChipFlags after
    // each step). Runs then take every step through ExecuteStep (QuickRuns off), so the usual
    // rules pay nothing for the option.
    void SetChipFlags(bool on) {
        ChipFlags_ = on;
        QuickRuns = !on;
    }
    bool ChipFlags() const { return ChipFlags_; }
    // The instruction at PC as ExecuteStep decodes it: the listing's decoding of memory, so
    // a three-byte opcode at FFFEh is a two-byte instruction with Operand16 0.
    TInstruction Fetch() const;
    // An interrupt will be taken at the next step instead of the instruction at PC.
    bool InterruptDue() const;

private:
    void Store(uint16_t address, uint8_t value) {
        vantrix::Store(Machine_, CodeView_, address, value);
    }
    // The instruction's effect on the registers `r` (the machine's, or a run's copy of them)
    // and on memory; `advance` is cleared by an instruction that sets PC.
    // Watched: the return watch is told of the calls and returns (it is attached).
    template <bool Watched>
    TStepResult Execute(TRegisterSet& r, const TInstruction& in, bool& advance);
    template <bool Watched> uint64_t RunQuickSteps(const TRunBounds& bounds, TStepResult& result);
    void Push(TRegisterSet& r, uint16_t value);
    uint16_t Pop(TRegisterSet& r);
    template <bool Watched>
    void Call(TRegisterSet& r, uint16_t target, uint16_t returnAddress, bool& advance);
    template <bool Watched> void Return(TRegisterSet& r, bool& advance);
    // Taking an interrupt: one step of its own, recorded and written like an RST.
    TStepResult TakeInterrupt(TInterruptKind kind);
    bool Quiet() const;
    TStepResult EndEarly(TStepResult result) {
        FollowPending_ = true;
        return result;
    }
    void Undefined() const;
    TStepResult PortOutput(uint8_t port);

    TMachineState& Machine_;
    TCodeView* CodeView_;
    TUndoJournal* Journal_;
    bool FollowPending_ = false;
    bool ChipFlags_ = false;
};

} // namespace vantrix
