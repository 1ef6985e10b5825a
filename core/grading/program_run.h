#pragma once
// One headless run of a program as vantrix-cli run and the grader make it: compile quietly,
// enter debug mode, preload memory, registers and input ports, then run as Run (F9) does until
// the program stops or a step limit is reached, raising the scheduled interrupts on the way.
// The values are read from the same text in every front end (an option, a test file).

#include "core/assembler/assembler.h"
#include "core/assembler/dialect.h"
#include "core/debugger/debugger.h"
#include "core/debugger/run_pacer.h"
#include "core/machine/interrupts.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrix {

// Bytes written from Address on (addresses wrap at FFFFh).
struct TMemoryPreset {
    uint16_t Address = 0;
    std::vector<uint8_t> Bytes;
};

// A register by its name as the report spells it; pairs BC, DE, HL set both halves.
enum class TRegisterName : uint8_t {
    rnA,
    rnB,
    rnC,
    rnD,
    rnE,
    rnH,
    rnL,
    rnF,
    rnSP,
    rnPC,
    rnBC,
    rnDE,
    rnHL
};

struct TRegisterPreset {
    TRegisterName Name = TRegisterName::rnA;
    uint16_t Value = 0;
};

struct TPortInput {
    uint8_t Port = 0;
    uint8_t Value = 0;
};

// An interrupt raised once Step instructions have executed.
struct TScheduledInterrupt {
    uint64_t Step = 0;
    TInterruptKind Kind = TInterruptKind::ikTrap;
    uint8_t RstOpcode = 0xFF; // INTR's restart
};

// ---- the values, as text. Each parser returns the complaint when the text is wrong, else
// nullopt; `what` names the value in the complaint ("--set", "set").

// 1 to 4 hexadecimal digits, an optional H.
std::optional<uint16_t> ParseHexNumber(const std::string& text);
// A decimal count of up to 18 digits.
std::optional<uint64_t> ParseStepCount(const std::string& text);
// ADDR=HH[,HH...]
std::optional<std::string> ParseMemoryPreset(const std::string& text, const std::string& what,
                                             TMemoryPreset& out);
// R=HH, or SP/PC/BC/DE/HL=HHHH
std::optional<std::string> ParseRegisterPreset(const std::string& text, const std::string& what,
                                               TRegisterPreset& out);
// PP=HH
std::optional<std::string> ParsePortInput(const std::string& text, const std::string& what,
                                          TPortInput& out);
// STEP:KIND, KIND trap, rst7.5, rst6.5, rst5.5, intr (RST 7) or intr=N (RST N), any case.
std::optional<std::string> ParseScheduledInterrupt(const std::string& text, const std::string& what,
                                                   TScheduledInterrupt& out);

// ---- the run

struct TRunPlan {
    TDialect Dialect = TDialect::dlDefault;
    uint16_t CodeEntry = 0x2000;
    uint16_t StackEntry = 0x3000;
    uint64_t MaxSteps = 100'000'000;
    std::vector<TMemoryPreset> Sets;
    std::vector<TRegisterPreset> Registers;
    std::vector<TPortInput> Inputs;
    std::vector<uint16_t> Breaks;
    std::vector<TScheduledInterrupt> Interrupts;
    bool Realtime = false;
    double ClockMHz = DefaultClockMHz;
    // Stop when PC reaches a byte no source line placed and the run did not write; the RETs
    // compiling places at the restart vectors are outside.
    bool Strict = false;
    // What IN and OUT do with port numbers outside the block (--ports).
    TOtherPorts OtherPorts = TOtherPorts::opError;
};

struct TRunEnd {
    TStopReason Reason = TStopReason::stNone; // stNone: the step limit ended the run
    std::optional<std::string> Message;       // the stop's message box text
    uint64_t Steps = 0;
    double Seconds = 0;
};

// halt, breakpoint, address-limit, pc-limit, port-error, outside-program or max-steps.
const char* StopKindText(TStopReason reason);

class TProgramRun {
public:
    explicit TProgramRun(TRunPlan plan);
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    TMachineState& Machine() { return *Machine_; }
    TAssemblerState& Assembler() { return *Assembler_; }
    TDebugger& Debugger() { return *Debugger_; }

    // Compiles and enters debug mode; false when the program does not assemble (the
    // message window's lines are in Debugger().LastCompile.Messages, the box in `entered`).
    bool Enter(const std::vector<std::string>& lines, const std::string& fileName, TReply& entered);
    // Writes the memory presets in the order given, then sets the registers.
    void ApplyPresets();
    // Sets the input latches (of the block's input ports, or of latch ports); the first port
    // that is neither, else nullopt.
    std::optional<uint8_t> SetInputs();
    // The first breakpoint address where no listing line starts, else nullopt.
    std::optional<uint16_t> PlaceBreakpoints();
    // Runs to the end.
    TRunEnd Run();

private:
    TRunPlan Plan_;
    std::unique_ptr<TMachineState> Machine_;
    std::unique_ptr<TAssemblerState> Assembler_;
    std::unique_ptr<TDebugger> Debugger_;
};

} // namespace vantrix
