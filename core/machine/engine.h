#pragma once
// Executes one 8085 instruction per call: the bytes of the listing's current line,
// then keeps the listing in step with memory and PC.

#include "machine/machine_state.h"
#include "machine/messages.h"
#include "machine/ports.h"
#include "machine/tstates.h"

#include <cstdint>
#include <functional>

namespace vantrix {

class TListing;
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
};

class TExecutionEngine {
public:
    // The journal, when given, records every step before it acts.
    TExecutionEngine(TMachineState& machine, TListing& listing, TUndoJournal* journal = nullptr);

    TEngineHooks Hooks;
    const TPortsObserver* PortsObserver = nullptr;

    // Executes the listing's current line; the listing must be built (debug mode).
    TStepResult ExecuteStep();
    // Executes the given bytes as if they were the current line (length 1 to 3).
    TStepResult ExecuteStep(uint8_t length, const uint8_t bytes[3]);
    // An interrupt will be taken at the next step instead of the current line.
    bool InterruptDue() const;

private:
    void Push(uint16_t value);
    uint16_t Pop();
    void Call(uint16_t target, uint16_t returnAddress);
    void Return();
    // Taking an interrupt: one step of its own, recorded and written like an RST.
    TStepResult TakeInterrupt(TInterruptKind kind);
    void CountTStates(uint8_t op, uint16_t address, bool taken) {
        TMachineState& m = Machine_;
        m.LastTStates = taken ? TStateTable[op].Taken : TStateTable[op].NotTaken;
        m.TStates += m.LastTStates;
        InstructionExecuted(m.Interrupts, op, address);
    }
    void Wrote(uint16_t address) { Resync_[ResyncCount_++] = address; }
    bool Quiet() const;

    TMachineState& Machine_;
    TListing& Listing_;
    TUndoJournal* Journal_;
    uint8_t* Reg_[8]; // B C D E H L - A, by the opcode's register code (6 is M)
    bool AdvancePC_ = true;
    uint16_t Resync_[2] = {};
    int ResyncCount_ = 0;
};

} // namespace vantrix
