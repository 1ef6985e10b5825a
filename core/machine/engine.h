#pragma once
// Executes one 8085 instruction per call: the instruction memory holds at PC. Every byte it
// writes goes through Store, which keeps the listing (seen through TCodeView) equal to memory;
// afterwards the listing's current line is put on PC.

#include "core/machine/code_view.h"
#include "core/machine/machine_state.h"
#include "core/machine/messages.h"
#include "core/machine/ports.h"

#include <cstdint>
#include <functional>

namespace vantrix {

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

    // Executes the instruction at PC.
    TStepResult ExecuteStep();
    // The instruction at PC as ExecuteStep decodes it: the listing's decoding of memory, so
    // a three-byte opcode at FFFEh is a two-byte instruction with Operand16 0.
    TInstruction Fetch() const;

private:
    void Store(uint16_t address, uint8_t value) {
        vantrix::Store(Machine_, CodeView_, address, value);
    }
    uint16_t PairOrSP(unsigned rp) const; // BC, DE, HL or SP by opcode bits 5-4
    void SetPairOrSP(unsigned rp, uint16_t value);
    uint16_t HL() const { return uint16_t(Machine_.Registers.H << 8 | Machine_.Registers.L); }
    uint8_t Source(unsigned code) const { return code == 6 ? Machine_.Memory[HL()] : *Reg_[code]; }
    // The stack writes of PUSH, CALL and RST: high byte at SP-1, low byte at SP-2.
    void Push(uint8_t opcode, uint16_t value);
    uint16_t Pop();
    void Call(uint8_t opcode, uint16_t target, uint16_t returnAddress);
    void Return();
    bool Quiet() const;
    TStepResult EndEarly(TStepResult result) {
        FollowPending_ = true;
        return result;
    }
    void Undefined() const;

    // One function per quarter of the opcode space, as the 8085 groups it.
    TStepResult ExecuteLowQuarter(const TInstruction& in);     // 00h-3Fh
    void ExecuteMove(uint8_t op);                              // 40h-7Fh, HLT excepted
    void ExecuteArithmetic(unsigned operation, uint8_t value); // 80h-BFh and the immediates
    TStepResult ExecuteHighQuarter(const TInstruction& in);    // C0h-FFh
    // 00h-3Fh by the low three bits.
    TStepResult LoadStoreDirect(const TInstruction& in); // xx010b: STAX LDAX SHLD LHLD STA LDA
    void IncrementDecrement(uint8_t op);                 // xx100b, xx101b: INR, DCR
    void RotateOrFlag(unsigned operation);               // xx111b: RLC ... CMC
    // C0h-FFh with the low three bits 011b: JMP, OUT, IN, XTHL, XCHG, DI, EI.
    TStepResult ExecuteMisc(const TInstruction& in);
    TStepResult PortOutput(uint8_t port);

    TMachineState& Machine_;
    TCodeView* CodeView_;
    TUndoJournal* Journal_;
    uint8_t* Reg_[8]; // B C D E H L - A, by the opcode's register code (6 is M)
    bool AdvancePC_ = true;
    bool FollowPending_ = false;
};

} // namespace vantrix
