// vantrix-cli run: compile quietly, enter debug mode and run as Run (F9) does until the
// program stops or a step limit is reached; then report the stop and the registers.
#include "cli_common.h"
#include "json_report.h"
#include "profile_report.h"
#include "run_options.h"
#include "trace.h"
#include "why.h"

#include "core/assembler/numbers.h"
#include "core/debugger/debugger.h"
#include "core/debugger/run_pacer.h"
#include "core/grading/program_run.h"
#include "core/grading/run_recorder.h"
#include "core/machine/ports.h"

#include <algorithm>
#include <cstdio>

using namespace vantrix;
using namespace vantrix::cli;

namespace {

// One --dump request: Count bytes starting at Address. The count is 1 to 65536, and the addresses
// wrap past FFFF, because DumpBytes casts each address to uint16_t.
struct TDump {
    uint16_t Address = 0;
    uint32_t Count = 0;
};

// Everything ReadOptions collects. Plan goes whole to TProgramRun, and the other fields shape the
// report. ConsolePort stays -1 unless --console gave a port from 00 to FF.
struct TRunOptions {
    std::string File;
    TRunPlan Plan; // what the run does: entries, presets, inputs, interrupts, limits
    int ConsolePort = -1;
    std::vector<TDump> Dumps;
    std::vector<TWhyQuery> Whys;
    bool Profile = false;
    bool Stats = false;
    TGraderOptions Grader; // --json, --trace, --cycles
};

// Message boxes that appear during the run go to stderr, one line each.
void PrintBox(const TMessage& message) {
    // CR and LF become spaces so that a message of several lines stays one stderr line;
    // "Halt\r\nat 2000" prints as "Halt  at 2000".
    std::string text;
    for (char c : message.Text)
        text += (c == '\r' || c == '\n') ? ' ' : c;
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::optional<uint8_t> ParsePortOption(const std::string& text) {
    // Ports are 8-bit, so a hex value above FF is rejected; "100" parses as 100H and fails, giving
    // the --console usage error.
    const auto value = ParseHexOption(text);
    if (!value || *value > 0xFF) return std::nullopt;
    return uint8_t(*value);
}

// Returns 0 when the options were read, else the exit code of the usage error.
int ReadOptions(int argc, char** argv, TRunOptions& o) {
    // Each branch returns 0 to keep reading, or the exit code of a usage error. Any option not
    // matched here falls through to ReadGraderOption, whose return is passed on unchanged.
    return ReadArguments(argc, argv, o.File, [&](const std::string& arg, const TTakeValue& value) {
        if (arg == "--stats") {
            o.Stats = true;
        } else if (arg == "--profile") {
            o.Profile = true;
        } else if (arg == "--strict") {
            o.Plan.Strict = true;
        } else if (arg == "--ports") {
            const auto text = value();
            if (text == "error")
                o.Plan.OtherPorts = TOtherPorts::opError;
            else if (text == "latches")
                o.Plan.OtherPorts = TOtherPorts::opLatches;
            else
                return UsageError("--ports expects error or latches");
        } else if (arg == "--flags") {
            const auto text = value();
            if (text == "specified")
                o.Plan.FlagRules = TFlagRules::frSpecified;
            else if (text == "chip")
                o.Plan.FlagRules = TFlagRules::frChip;
            else
                return UsageError("--flags expects specified or chip");
        } else if (arg == "--realtime") {
            o.Plan.Realtime = true;
        } else if (arg == "--clock") {
            const auto text = value();
            // value() yields nullopt when the option is the last argument, and that case gives the
            // same usage error as an out-of-range clock.
            const auto mhz = text ? ParseClockMHz(*text) : std::nullopt;
            if (!mhz) return UsageError("--clock expects MHz from 0.001 to 100, e.g. 3.072");
            o.Plan.ClockMHz = *mhz;
        } else if (arg == "--interrupt") {
            TScheduledInterrupt scheduled;
            if (const auto complaint =
                    ParseScheduledInterrupt(value().value_or(""), arg, scheduled))
                return UsageError(*complaint);
            o.Plan.Interrupts.push_back(scheduled);
        } else if (arg == "--code-entry") {
            // TakeHexValue's result, 0 or a usage code, becomes this handler's result directly.
            return TakeHexValue(arg, value, o.Plan.CodeEntry);
        } else if (arg == "--dialect") {
            return TakeDialect(arg, value, o.Plan.Dialect);
        } else if (arg == "--stack-entry") {
            return TakeHexValue(arg, value, o.Plan.StackEntry);
        } else if (arg == "--break") {
            uint16_t address = 0;
            if (const int usage = TakeHexValue(arg, value, address)) return usage;
            // Breakpoints accumulate in the order given. PlaceBreakpoints checks them only after
            // the program has been entered.
            o.Plan.Breaks.push_back(address);
        } else if (arg == "--max-steps") {
            const auto text = value();
            const auto steps = text ? ParseStepCount(*text) : std::nullopt;
            if (!steps) return UsageError("--max-steps expects a decimal count");
            o.Plan.MaxSteps = *steps;
        } else if (arg == "--in") {
            TPortInput input;
            if (const auto complaint = ParsePortInput(value().value_or(""), arg, input))
                return UsageError(*complaint);
            o.Plan.Inputs.push_back(input);
        } else if (arg == "--console") {
            const auto text = value();
            const auto port = text ? ParsePortOption(*text) : std::nullopt;
            if (!port) return UsageError("--console expects a port number PP (hexadecimal)");
            o.ConsolePort = *port;
        } else if (arg == "--why") {
            const auto query = ParseWhyQuery(value().value_or(""));
            if (!query)
                return UsageError("--why expects a register (A B C D E H L SP), a flag (S Z AC P "
                                  "CY) or a hexadecimal address");
            o.Whys.push_back(*query);
        } else if (arg == "--dump") {
            const auto text = value();
            // Both a missing value and text without ':' leave colon at npos, so both give the same
            // usage error.
            const std::size_t colon = text ? text->find(':') : std::string::npos;
            if (colon == std::string::npos) return UsageError("--dump expects HHHH:N");
            const auto address = ParseHexOption(text->substr(0, colon));
            const auto count = ParseCountOption(text->substr(colon + 1));
            if (!address || !count)
                return UsageError("--dump expects HHHH:N (hexadecimal address, count 1-65536)");
            // Dumps keep command-line order, and both the text report and the JSON report print
            // them in that order.
            o.Dumps.push_back({*address, *count});
        } else {
            return ReadGraderOption(arg, value, o.Plan, o.Grader);
        }
        return 0;
    });
}

std::vector<uint8_t> DumpBytes(const TMachineState& machine, const TDump& dump) {
    std::vector<uint8_t> bytes;
    // The address wraps through uint16_t, so FFF8:16 reads FFF8 to FFFF and then 0000 to 0007.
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
        // Rows of 16 bytes, each led by its own address. 2000:20 prints "2000:" with 16 bytes,
        // then "2010:" with the last 4.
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

// Beside the stop message, which keeps the window's text, stderr names the port.
void PrintPortError(const TMachineState& machine) {
    const TPortErrorPlace& place = machine.PortErrorPlace;
    std::string text = std::string(place.Out ? "OUT " : "IN ") + HexByte(place.Port) + " at " +
                       HexWord(place.Address) + ": " + machine.PortErrorText;
    // For a port outside the block, the hint names --ports latches, the option that would turn it
    // into a latch.
    if (!IsBlockPort(machine.Ports, place.Port))
        text += " (port " + HexByte(place.Port) +
                " is outside the port block; --ports latches makes it a latch)";
    std::fprintf(stderr, "vantrix-cli: %s\n", text.c_str());
}

} // namespace

// Order matters. Options are read, the source is read, the run and recorder are built, the program
// is entered, presets, inputs and breakpoints are applied, and only then does it run and report.
// Exit codes are the usage code, 1 when entering fails, 3 for the abnormal stops listed at the
// end, and otherwise 0.
int RunCommand(int argc, char** argv) {
    TRunOptions o;
    if (const int usage = ReadOptions(argc, argv, o)) return usage;
    std::vector<std::string> lines;
    if (const auto reason = ReadSourceLines(o.File, lines))
        return Fail("cannot read '" + Shown(o.File) + "': " + *reason);

    TProgramRun run(o.Plan);
    // Machine and debugger are referenced through `run`, so these pointers stay valid only while
    // `run` lives, which is until the function returns.
    TMachineState* const machine = &run.Machine();
    TDebugger* const debugger = &run.Debugger();
    // The hook is set before Enter, so message boxes raised while entering also go to stderr.
    debugger->SetMessageBoxHook(PrintBox);

    TRecorderOptions recording;
    recording.RecordOuts = o.Grader.Json;
    // --cycles alone shows the last step's cycles.
    recording.TraceCount = std::max<uint32_t>(o.Grader.TraceCount, o.Grader.Cycles ? 1 : 0);
    recording.RecordCycles = o.Grader.Cycles;
    std::optional<TLineProfile> profile;
    // The recorder gets a pointer into `profile`, which is declared before the recorder and so
    // outlives it.
    if (o.Profile) recording.Profile = &profile.emplace();
    recording.ConsolePort = o.ConsolePort;
    TRunRecorder recorder(*debugger, recording);
    std::string consoleText; // --json: the console's bytes go into the report
    // These flags track whether console output ended mid-line, so that after the run a newline can
    // keep the report on its own line.
    bool consoleUsed = false, consoleAtLineStart = true;
    if (o.ConsolePort >= 0) {
        debugger->SetConsolePort(o.ConsolePort, [&](uint8_t byte) {
            // With --json, console bytes are collected for the report instead, so stdout carries
            // only the JSON object.
            if (o.Grader.Json) {
                consoleText += char(byte);
                return;
            }
            std::fputc(byte, stdout);
            if (o.Plan.Realtime) std::fflush(stdout); // shown as it is written
            consoleUsed = true;
            consoleAtLineStart = byte == '\n';
        });
    }

    TReply entered;
    // On failure, every compile message and the entry's message box go to stderr, and the exit
    // code is 1.
    if (!run.Enter(lines, o.File, entered)) {
        for (const std::string& line : debugger->LastCompile.Messages)
            std::fprintf(stderr, "%s\n", line.c_str());
        if (entered.Message) PrintBox(*entered.Message);
        return 1;
    }

    // Warnings of the compilation (textbook dialect) go with the other diagnostics.
    for (std::size_t k = 1; k < debugger->LastCompile.Messages.size(); ++k)
        std::fprintf(stderr, "%s\n", debugger->LastCompile.Messages[k].c_str());

    // Presets are applied before inputs and breakpoints, and all three before Run, so the program
    // starts with memory and registers already loaded.
    run.ApplyPresets();
    // SetInputs returns the first port it could not use. The message depends on whether that port
    // is inside the block but not an input, or outside it.
    if (const auto port = run.SetInputs()) {
        if (IsBlockPort(machine->Ports, *port))
            return UsageError("--in: port " + HexByte(*port) + " is not an input port");
        return UsageError("--in: port " + HexByte(*port) +
                          " is outside the port block; with --ports latches it is a latch");
    }
    if (const auto address = run.PlaceBreakpoints())
        return UsageError("--break: no listing line starts at " + HexWord(*address));

    const TRunEnd end = run.Run();
    const TStopReason reason = end.Reason;
    const uint64_t steps = end.Steps;
    const double seconds = end.Seconds;

    // The recorder is finished before any reporting, because Outs and Trace are read from it
    // below.
    recorder.Finish(reason == TStopReason::stPortError);
    if (reason == TStopReason::stPortError) PrintPortError(*machine);
    // The extra newline is written only in text mode, since consoleUsed is set only when bytes
    // went to stdout.
    if (consoleUsed && !consoleAtLineStart) std::fputc('\n', stdout);
    const std::optional<std::string>& message = end.Message;
    const TSourceMap map =
        o.Whys.empty() && !profile ? TSourceMap() : BuildSourceMap(run.Assembler());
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
        const std::vector<TTraceEntry> trace = recorder.Trace();
        // The trace appears in the report only for --trace; with --cycles alone, the single
        // recorded step supplies Cycles.
        if (o.Grader.TraceCount > 0) report.Trace = trace;
        if (o.Grader.Cycles && !trace.empty()) report.Cycles = trace.back().Cycles;
        if (o.ConsolePort >= 0) report.Console = consoleText;
        if (profile) report.Profile = ProfileJson(profile->Rows(map));
        for (const TWhyQuery& why : o.Whys)
            report.Whys.push_back(WhyJson(AnswerWhy(why, debugger->Journal, *machine, map)));
        // Return-watch notes go inside the JSON report here, whereas text mode prints them to
        // stderr.
        for (const TReturnWatch::TNote& note : debugger->Returns.Notes())
            report.Notes.push_back(TReturnWatch::NoteText(note));
        std::fputs(FormatJsonReport(report).c_str(), stdout);
    } else {
        // Text mode prints trace lines first, each followed by its cycles line when --cycles is
        // set, then the stop report, profile and why answers.
        for (const TTraceEntry& entry : recorder.Trace()) {
            std::printf("%s\n", TraceLineText(entry).c_str());
            if (o.Grader.Cycles) std::printf("%s\n", CyclesLineText(entry.Cycles).c_str());
        }
        PrintTextReport(*machine, o, reason, message, steps);
        if (profile) std::fputs(ProfileText(profile->Rows(map), lines).c_str(), stdout);
        for (const TWhyQuery& why : o.Whys)
            std::fputs(WhyText(AnswerWhy(why, debugger->Journal, *machine, map)).c_str(), stdout);
        for (const TReturnWatch::TNote& note : debugger->Returns.Notes())
            std::fprintf(stderr, "note: %s\n", TReturnWatch::NoteText(note).c_str());
    }
    if (o.Stats) {
        // A zero elapsed time gives a rate of 0 instead of a division by zero.
        const double rate = seconds > 0 ? double(steps) / seconds : 0.0;
        std::fprintf(stderr, "steps/s: %.0f\n", rate);
    }

    // Only these four stop kinds give exit code 3. Every other stop, including the step limit,
    // returns 0.
    switch (reason) {
    case TStopReason::stAddressLimit:
    case TStopReason::stPcLimit:
    case TStopReason::stPortError:
    case TStopReason::stOutsideProgram: return 3;
    default: return 0;
    }
}
