// vantrix-cli run: compile quietly, enter debug mode and run as Run (F9) does until the
// program stops or a step limit is reached; then report the stop and the registers.
#include "cli_common.h"
#include "json_report.h"
#include "run_options.h"
#include "trace.h"

#include "core/assembler/numbers.h"
#include "core/debugger/debugger.h"
#include "core/debugger/run_pacer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

using namespace vantrix;
using namespace vantrix::cli;

namespace {

struct TPortInput {
    uint8_t Port = 0;
    uint8_t Value = 0;
};

struct TDump {
    uint16_t Address = 0;
    uint32_t Count = 0;
};

// An interrupt raised once STEP instructions have executed.
struct TScheduledInterrupt {
    uint64_t Step = 0;
    TInterruptKind Kind = TInterruptKind::ikTrap;
    uint8_t RstOpcode = 0xFF; // INTR's restart
};

struct TRunOptions {
    std::string File;
    uint16_t CodeEntry = 0x2000;
    uint16_t StackEntry = 0x3000;
    uint64_t MaxSteps = 100'000'000;
    std::vector<uint16_t> Breaks;
    std::vector<TPortInput> Inputs;
    int ConsolePort = -1;
    std::vector<TDump> Dumps;
    bool Stats = false;
    TDialect Dialect = TDialect::dlDefault;
    TGraderOptions Grader; // --set, --reg, --json, --trace
    bool Realtime = false;
    double ClockMHz = DefaultClockMHz;
    std::vector<TScheduledInterrupt> Interrupts;
};

// Message boxes that appear during the run go to stderr, one line each.
void PrintBox(const TMessage& message) {
    std::string text;
    for (char c : message.Text)
        text += (c == '\r' || c == '\n') ? ' ' : c;
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::optional<uint64_t> ParseSteps(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

// trap, rst7.5, rst6.5, rst5.5, intr (RST 7) or intr=N (RST N), any case.
std::optional<TScheduledInterrupt> ParseInterruptKind(std::string kind) {
    for (char& c : kind)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    TScheduledInterrupt i;
    if (kind == "trap") {
        i.Kind = TInterruptKind::ikTrap;
    } else if (kind == "rst7.5") {
        i.Kind = TInterruptKind::ikRst75;
    } else if (kind == "rst6.5") {
        i.Kind = TInterruptKind::ikRst65;
    } else if (kind == "rst5.5") {
        i.Kind = TInterruptKind::ikRst55;
    } else if (kind == "intr") {
        i.Kind = TInterruptKind::ikIntr;
    } else if (kind.size() == 6 && kind.compare(0, 5, "intr=") == 0 && kind[5] >= '0' &&
               kind[5] <= '7') {
        i.Kind = TInterruptKind::ikIntr;
        i.RstOpcode = uint8_t(0xC7 + 8 * (kind[5] - '0'));
    } else {
        return std::nullopt;
    }
    return i;
}

std::optional<uint8_t> ParsePortOption(const std::string& text) {
    const auto value = ParseHexOption(text);
    if (!value || *value > 0xFF) return std::nullopt;
    return uint8_t(*value);
}

// Returns 0 when the options were read, else the exit code of the usage error.
int ReadOptions(int argc, char** argv, TRunOptions& o) {
    return ReadArguments(argc, argv, o.File, [&](const std::string& arg, const TTakeValue& value) {
        if (arg == "--stats") {
            o.Stats = true;
        } else if (arg == "--realtime") {
            o.Realtime = true;
        } else if (arg == "--clock") {
            const auto text = value();
            const auto mhz = text ? ParseClockMHz(*text) : std::nullopt;
            if (!mhz) return UsageError("--clock expects MHz from 0.001 to 100, e.g. 3.072");
            o.ClockMHz = *mhz;
        } else if (arg == "--interrupt") {
            const auto text = value();
            const std::size_t colon = text ? text->find(':') : std::string::npos;
            const auto step =
                colon == std::string::npos ? std::nullopt : ParseSteps(text->substr(0, colon));
            auto scheduled = step ? ParseInterruptKind(text->substr(colon + 1)) : std::nullopt;
            if (!scheduled)
                return UsageError("--interrupt expects STEP:KIND (KIND trap, rst7.5, rst6.5, "
                                  "rst5.5, intr or intr=0-7)");
            scheduled->Step = *step;
            o.Interrupts.push_back(*scheduled);
        } else if (arg == "--code-entry") {
            return TakeHexValue(arg, value, o.CodeEntry);
        } else if (arg == "--dialect") {
            return TakeDialect(arg, value, o.Dialect);
        } else if (arg == "--stack-entry") {
            return TakeHexValue(arg, value, o.StackEntry);
        } else if (arg == "--break") {
            uint16_t address = 0;
            if (const int usage = TakeHexValue(arg, value, address)) return usage;
            o.Breaks.push_back(address);
        } else if (arg == "--max-steps") {
            const auto text = value();
            const auto steps = text ? ParseSteps(*text) : std::nullopt;
            if (!steps) return UsageError("--max-steps expects a decimal count");
            o.MaxSteps = *steps;
        } else if (arg == "--in") {
            const auto text = value();
            const std::size_t eq = text ? text->find('=') : std::string::npos;
            if (eq == std::string::npos) return UsageError("--in expects PP=HH");
            const auto port = ParsePortOption(text->substr(0, eq));
            const auto byte = ParsePortOption(text->substr(eq + 1));
            if (!port || !byte) return UsageError("--in expects PP=HH (hexadecimal)");
            o.Inputs.push_back({*port, *byte});
        } else if (arg == "--console") {
            const auto text = value();
            const auto port = text ? ParsePortOption(*text) : std::nullopt;
            if (!port) return UsageError("--console expects a port number PP (hexadecimal)");
            o.ConsolePort = *port;
        } else if (arg == "--dump") {
            const auto text = value();
            const std::size_t colon = text ? text->find(':') : std::string::npos;
            if (colon == std::string::npos) return UsageError("--dump expects HHHH:N");
            const auto address = ParseHexOption(text->substr(0, colon));
            const auto count = ParseCountOption(text->substr(colon + 1));
            if (!address || !count)
                return UsageError("--dump expects HHHH:N (hexadecimal address, count 1-65536)");
            o.Dumps.push_back({*address, *count});
        } else {
            return ReadGraderOption(arg, value, o.Grader);
        }
        return 0;
    });
}

// Sets the latch of an input port of the block; false when PP is none.
bool SetInputLatch(TPortBlock& ports, const TPortInput& in) {
    if (in.Port == ports.PortA && ports.AIsInput)
        ports.LatchA = in.Value;
    else if (in.Port == ports.PortB && ports.BIsInput)
        ports.LatchB = in.Value;
    else if (in.Port == ports.PortC && ports.CIsInput)
        ports.LatchC = in.Value;
    else
        return false;
    return true;
}

const char* StopKindText(TStopReason reason) {
    switch (reason) {
    case TStopReason::stHalted: return "halt";
    case TStopReason::stBreakpoint: return "breakpoint";
    case TStopReason::stAddressLimit: return "address-limit";
    case TStopReason::stPcLimit: return "pc-limit";
    case TStopReason::stPortError: return "port-error";
    default: return "max-steps";
    }
}

std::vector<uint8_t> DumpBytes(const TMachineState& machine, const TDump& dump) {
    std::vector<uint8_t> bytes;
    for (uint32_t k = 0; k < dump.Count; ++k)
        bytes.push_back(machine.ReadByte(uint16_t(dump.Address + k)));
    return bytes;
}

// The stop message, the dumps and the report line.
void PrintTextReport(const TMachineState& machine, const TRunOptions& o, TStopReason reason,
                     const std::optional<std::string>& message, uint64_t steps) {
    if (message) std::printf("%s\n", message->c_str());
    for (const TDump& dump : o.Dumps) {
        const std::vector<uint8_t> bytes = DumpBytes(machine, dump);
        for (uint32_t k = 0; k < dump.Count; k += 16) {
            std::string line = HexWord(uint16_t(dump.Address + k)) + ":";
            for (uint32_t j = k; j < dump.Count && j < k + 16; ++j)
                line += ' ' + HexByte(bytes[j]);
            std::printf("%s\n", line.c_str());
        }
    }
    const TRegisterSet& r = machine.Registers;
    std::printf("stop=%s steps=%llu A=%s B=%s C=%s D=%s E=%s H=%s L=%s SP=%s PC=%s F=%s "
                "tstates=%llu\n",
                StopKindText(reason), static_cast<unsigned long long>(steps), HexByte(r.A).c_str(),
                HexByte(r.B).c_str(), HexByte(r.C).c_str(), HexByte(r.D).c_str(),
                HexByte(r.E).c_str(), HexByte(r.H).c_str(), HexByte(r.L).c_str(),
                HexWord(r.SP).c_str(), HexWord(r.PC).c_str(), HexByte(r.F).c_str(),
                static_cast<unsigned long long>(machine.TStates));
}

} // namespace

int RunCommand(int argc, char** argv) {
    TRunOptions o;
    if (const int usage = ReadOptions(argc, argv, o)) return usage;
    std::vector<std::string> lines;
    if (const auto reason = ReadSourceLines(o.File, lines))
        return Fail("cannot read '" + Shown(o.File) + "': " + *reason);

    auto machine = std::make_unique<TMachineState>();
    auto assembler = std::make_unique<TAssemblerState>();
    assembler->Dialect = o.Dialect;
    auto debugger = std::make_unique<TDebugger>(*machine, *assembler);
    TDebuggerOptions options; // the default port assignments
    options.CodeEntry = o.CodeEntry;
    options.StackEntry = o.StackEntry;
    debugger->ApplyOptions(options);
    debugger->SetMessageBoxHook(PrintBox);

    TRunRecorder recorder(*debugger, o.Grader.Json, o.Grader.TraceCount, o.ConsolePort);
    std::string consoleText; // --json: the console's bytes go into the report
    bool consoleUsed = false, consoleAtLineStart = true;
    if (o.ConsolePort >= 0) {
        debugger->SetConsolePort(o.ConsolePort, [&](uint8_t byte) {
            if (o.Grader.Json) {
                consoleText += char(byte);
                return;
            }
            std::fputc(byte, stdout);
            if (o.Realtime) std::fflush(stdout); // shown as it is written
            consoleUsed = true;
            consoleAtLineStart = byte == '\n';
        });
    }

    const TReply entered = debugger->EnterDebugMode(lines, o.File);
    if (!machine->DebugModeActive) {
        for (const std::string& line : debugger->LastCompile.Messages)
            std::fprintf(stderr, "%s\n", line.c_str());
        if (entered.Message) PrintBox(*entered.Message);
        return 1;
    }

    ApplyPresets(*debugger, o.Grader);
    for (const TPortInput& in : o.Inputs)
        if (!SetInputLatch(machine->Ports, in))
            return UsageError("--in: port " + HexByte(in.Port) + " is not an input port");
    for (uint16_t address : o.Breaks)
        if (!debugger->SetBreakpoint(address))
            return UsageError("--break: no listing line starts at " + HexWord(address));

    using TClock = std::chrono::steady_clock;
    const auto started = TClock::now();
    std::optional<TReply> stop;
    uint64_t steps = 0; // over every run loop: a halt that an interrupt ends starts another
    std::stable_sort(o.Interrupts.begin(), o.Interrupts.end(),
                     [](const auto& a, const auto& b) { return a.Step < b.Step; });
    std::size_t nextInterrupt = 0;
    const auto raise = [&](const TScheduledInterrupt& i) {
        RaiseInterrupt(machine->Interrupts, i.Kind, i.RstOpcode);
    };
    const auto raiseDue = [&] {
        for (; nextInterrupt < o.Interrupts.size() && o.Interrupts[nextInterrupt].Step <= steps;
             ++nextInterrupt)
            raise(o.Interrupts[nextInterrupt]);
    };
    TRunPacer pacer(o.ClockMHz, o.Realtime ? TRunSpeed::rsRealTime : TRunSpeed::rsFullSpeed);
    constexpr uint64_t SliceSteps = uint64_t(1) << 22;
    while (o.MaxSteps > 0) {
        raiseDue();
        debugger->Run();
        pacer.Start(TClock::now(), machine->TStates);
        while (!stop && steps < o.MaxSteps) {
            uint64_t chunk = std::min(o.MaxSteps - steps, SliceSteps);
            if (nextInterrupt < o.Interrupts.size())
                chunk = std::min(chunk, o.Interrupts[nextInterrupt].Step - steps);
            const uint64_t budget = pacer.Budget(TClock::now(), machine->TStates);
            const uint64_t before = debugger->RunSteps();
            stop = debugger->RunSlice(chunk, TClock::time_point::max(), budget);
            steps += debugger->RunSteps() - before;
            raiseDue();
            if (!stop && pacer.Paced() && machine->TStates >= budget)
                std::this_thread::sleep_until(std::max(
                    pacer.DueTime(machine->TStates), TClock::now() + std::chrono::milliseconds(1)));
        }
        // A halted processor waits for the next interrupt still to come; one that it cannot
        // take (IE off, masked) leaves it halted, and the run ends there.
        if (!stop || debugger->LastStopReason() != TStopReason::stHalted) break;
        bool woken = false;
        while (!woken && nextInterrupt < o.Interrupts.size()) {
            raise(o.Interrupts[nextInterrupt++]);
            woken = debugger->Engine.InterruptDue();
        }
        if (!woken || steps >= o.MaxSteps) break;
        stop.reset();
    }
    const double seconds = std::chrono::duration<double>(TClock::now() - started).count();
    TStopReason reason = TStopReason::stNone;
    if (stop) {
        reason = debugger->LastStopReason();
    } else if (debugger->Running()) {
        debugger->RequestBreak(); // the step limit ends the run as Alt+Break would
        debugger->RunSlice(1);
    }

    recorder.Finish(reason == TStopReason::stPortError);
    if (consoleUsed && !consoleAtLineStart) std::fputc('\n', stdout);
    const std::optional<std::string> message =
        stop && stop->Message ? std::optional(stop->Message->Text) : std::nullopt;
    if (o.Grader.Json) {
        TJsonReport report;
        report.Stop = StopKindText(reason);
        report.Message = message;
        report.Steps = steps;
        report.TStates = machine->TStates;
        report.Registers = machine->Registers;
        for (const TDump& dump : o.Dumps)
            report.Dumps.push_back({dump.Address, DumpBytes(*machine, dump)});
        report.Outs = recorder.Outs();
        if (o.Grader.TraceCount > 0) report.Trace = recorder.Trace();
        if (o.ConsolePort >= 0) report.Console = consoleText;
        std::fputs(FormatJsonReport(report).c_str(), stdout);
    } else {
        for (const TTraceEntry& entry : recorder.Trace())
            std::printf("%s\n", TraceLineText(entry).c_str());
        PrintTextReport(*machine, o, reason, message, steps);
    }
    if (o.Stats) {
        const double rate = seconds > 0 ? double(steps) / seconds : 0.0;
        std::fprintf(stderr, "steps/s: %.0f\n", rate);
    }

    switch (reason) {
    case TStopReason::stAddressLimit:
    case TStopReason::stPcLimit:
    case TStopReason::stPortError: return 3;
    default: return 0;
    }
}
