/*
 * Parses the text forms a test file uses for memory, register, port and interrupt settings, and
 * runs one program in a machine of its own. TProgramRun owns the machine, assembler and debugger,
 * and creates them in that order so the debugger can hold references to the other two. Callers
 * construct it with a plan, then call Enter, ApplyPresets, SetInputs, optionally PlaceBreakpoints,
 * and Run. Run feeds the debugger capped slices of steps, raises each scheduled interrupt once its
 * step count is reached, paces the run to real time when asked, and wakes a halted processor with
 * a later interrupt if one can be taken.
 */
#include "core/grading/program_run.h"

#include "core/assembler/compile.h"
#include "core/machine/ports.h"
#include "core/text/ascii.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace vantrix {

namespace {

// Accepts ParseHexNumber results up to FF: "0A" gives 10, and "100" gives nothing.
std::optional<uint8_t> ParseByte(const std::string& text) {
    const auto value = ParseHexNumber(text);
    if (!value || *value > 0xFF) return std::nullopt;
    return uint8_t(*value);
}

struct TRegisterEntry {
    const char* Name;
    TRegisterName Register;
    bool Word;
};

// Word marks the names that take up to four hex digits. Names are matched after being upper-cased.
constexpr TRegisterEntry RegisterNames[] = {
    {"A", TRegisterName::rnA, false},  {"B", TRegisterName::rnB, false},
    {"C", TRegisterName::rnC, false},  {"D", TRegisterName::rnD, false},
    {"E", TRegisterName::rnE, false},  {"H", TRegisterName::rnH, false},
    {"L", TRegisterName::rnL, false},  {"F", TRegisterName::rnF, false},
    {"SP", TRegisterName::rnSP, true}, {"PC", TRegisterName::rnPC, true},
    {"BC", TRegisterName::rnBC, true}, {"DE", TRegisterName::rnDE, true},
    {"HL", TRegisterName::rnHL, true},
};

// Byte registers take the low byte of Value, and the pairs split it, so HL=2050 sets H=20 and
// L=50.
void SetRegister(TRegisterSet& r, const TRegisterPreset& preset) {
    const auto lo = uint8_t(preset.Value), hi = uint8_t(preset.Value >> 8);
    switch (preset.Name) {
    case TRegisterName::rnA: r.A = lo; break;
    case TRegisterName::rnB: r.B = lo; break;
    case TRegisterName::rnC: r.C = lo; break;
    case TRegisterName::rnD: r.D = lo; break;
    case TRegisterName::rnE: r.E = lo; break;
    case TRegisterName::rnH: r.H = lo; break;
    case TRegisterName::rnL: r.L = lo; break;
    case TRegisterName::rnF: r.F = lo; break;
    case TRegisterName::rnSP: r.SP = preset.Value; break;
    case TRegisterName::rnPC: r.PC = preset.Value; break;
    case TRegisterName::rnBC: r.B = hi, r.C = lo; break;
    case TRegisterName::rnDE: r.D = hi, r.E = lo; break;
    case TRegisterName::rnHL: r.H = hi, r.L = lo; break;
    }
}

// Sets the latch of an input port of the block, or gives a latch port its byte; false when
// PP is neither.
bool SetInputLatch(TMachineState& m, const TPortInput& in) {
    TPortBlock& ports = m.Ports;
    // A port number equal to PortA, PortB or PortC counts only while that port is set as an input.
    // Any other port goes to GiveLatchInput, whose answer decides the result.
    if (in.Port == ports.PortA && ports.AIsInput)
        ports.LatchA = in.Value;
    else if (in.Port == ports.PortB && ports.BIsInput)
        ports.LatchB = in.Value;
    else if (in.Port == ports.PortC && ports.CIsInput)
        ports.LatchC = in.Value;
    else
        return GiveLatchInput(m, in.Port, in.Value);
    return true;
}

} // namespace

std::optional<uint16_t> ParseHexNumber(const std::string& text) {
    std::string digits = text;
    // Drops one trailing H or h, then needs 1 to 4 hex digits. "2050H" gives 0x2050, while "",
    // "H", five digits or any non-hex character give nothing.
    if (!digits.empty() && (digits.back() == 'H' || digits.back() == 'h')) digits.pop_back();
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        const int d = ascii::HexDigitValue(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + unsigned(d);
    }
    return uint16_t(value);
}

std::optional<uint64_t> ParseStepCount(const std::string& text) {
    // At most 18 decimal digits keeps the value below 10^18, so it cannot overflow 64 bits.
    if (text.empty() || text.size() > 18) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

std::optional<std::string> ParseMemoryPreset(const std::string& text, const std::string& what,
                                             TMemoryPreset& out) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) return what + " expects ADDR=HH[,HH...]";
    TMemoryPreset preset;
    const auto address = ParseHexNumber(text.substr(0, eq));
    if (!address) return what + " expects a hexadecimal address before '='";
    preset.Address = *address;
    std::size_t from = eq + 1;
    // Splits the bytes at commas. An empty item, as in "2050=0A,,FF" or with a trailing comma,
    // fails because ParseByte rejects it.
    for (;;) {
        const std::size_t comma = text.find(',', from);
        const std::string item =
            text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const auto byte = ParseByte(item);
        if (!byte) return what + " expects bytes of 1 or 2 hexadecimal digits, e.g. 2050=0A,FF";
        preset.Bytes.push_back(*byte);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // Caps the byte count at the memory size. The bytes may still wrap past FFFF when ApplyPresets
    // writes them.
    if (preset.Bytes.size() > TMachineState::MemorySize)
        return what + " writes at most 65536 bytes";
    out = std::move(preset);
    return std::nullopt;
}

std::optional<std::string> ParseRegisterPreset(const std::string& text, const std::string& what,
                                               TRegisterPreset& out) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) return what + " expects R=HH or SP/PC/BC/DE/HL=HHHH";
    std::string name = text.substr(0, eq);
    // Register names are case-insensitive.
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const TRegisterEntry& entry : RegisterNames) {
        if (name != entry.Name) continue;
        const auto number = ParseHexNumber(text.substr(eq + 1));
        // Byte registers reject values above FF, while the 16-bit names take any 1 to 4 hex
        // digits.
        if (!number || (!entry.Word && *number > 0xFF))
            return what + " " + name + " expects " +
                   (entry.Word ? "1 to 4 hexadecimal digits" : "a byte HH");
        out = {entry.Register, *number};
        return std::nullopt;
    }
    return what + ": unknown register '" + EscapeControlCharacters(name) +
           "' (A B C D E H L F SP PC BC DE HL)";
}

std::optional<std::string> ParsePortInput(const std::string& text, const std::string& what,
                                          TPortInput& out) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) return what + " expects PP=HH";
    // Both the port number and the value must be bytes.
    const auto port = ParseByte(text.substr(0, eq));
    const auto byte = ParseByte(text.substr(eq + 1));
    if (!port || !byte) return what + " expects PP=HH (hexadecimal)";
    out = {*port, *byte};
    return std::nullopt;
}

std::optional<std::string> ParseScheduledInterrupt(const std::string& text, const std::string& what,
                                                   TScheduledInterrupt& out) {
    const std::string complaint = what + " expects STEP:KIND (KIND trap, rst7.5, rst6.5, "
                                         "rst5.5, intr or intr=0-7)";
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return complaint;
    const auto step = ParseStepCount(text.substr(0, colon));
    if (!step) return complaint;
    std::string kind = text.substr(colon + 1);
    // Lower-cased, so "TRAP" and "RST7.5" are accepted.
    for (char& c : kind)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    TScheduledInterrupt i;
    i.Step = *step;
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
        // The opcode of RST n is C7 + 8n, so "intr=3" gives DF. A plain "intr" leaves RstOpcode at
        // its default.
        i.RstOpcode = uint8_t(0xC7 + 8 * (kind[5] - '0'));
    } else {
        return complaint;
    }
    out = i;
    return std::nullopt;
}

const char* StopKindText(TStopReason reason) {
    switch (reason) {
    case TStopReason::stHalted: return "halt";
    case TStopReason::stBreakpoint: return "breakpoint";
    case TStopReason::stAddressLimit: return "address-limit";
    case TStopReason::stPcLimit: return "pc-limit";
    case TStopReason::stPortError: return "port-error";
    case TStopReason::stOutsideProgram: return "outside-program";
    // Every other reason, including the step limit, reads as "max-steps".
    default: return "max-steps";
    }
}

TProgramRun::TProgramRun(TRunPlan plan)
    : Plan_(std::move(plan)), Machine_(std::make_unique<TMachineState>()),
      Assembler_(std::make_unique<TAssemblerState>()) {
    Assembler_->Dialect = Plan_.Dialect;
    Debugger_ = std::make_unique<TDebugger>(*Machine_, *Assembler_);
    TDebuggerOptions options; // the default port assignments
    options.CodeEntry = Plan_.CodeEntry;
    options.StackEntry = Plan_.StackEntry;
    options.OtherPorts = Plan_.OtherPorts;
    Debugger_->ApplyOptions(options);
    // StopOutsideProgram follows the suite's Strict setting.
    Debugger_->StopOutsideProgram = Plan_.Strict; // fences the program in when it enters
}

bool TProgramRun::Enter(const std::vector<std::string>& lines, const std::string& fileName,
                        TReply& entered) {
    // The debugger's reply is handed back through `entered`. Success is judged only by whether
    // debug mode became active.
    entered = Debugger_->EnterDebugMode(lines, fileName);
    return Machine_->DebugModeActive;
}

void TProgramRun::ApplyPresets() {
    TMachineState& m = *Machine_;
    for (const TMemoryPreset& preset : Plan_.Sets)
        for (std::size_t k = 0; k < preset.Bytes.size(); ++k)
            m.Memory[uint16_t(preset.Address + k)] = preset.Bytes[k];
    for (const TRegisterPreset& preset : Plan_.Registers)
        SetRegister(m.Registers, preset);
    // The snapshot is taken after the presets, so it includes them.
    m.TakeSnapshot();
    // Without presets, the listing is left as Enter made it.
    if (Plan_.Sets.empty() && Plan_.Registers.empty()) return;
    // Breakpoints and the first step go by the listing: decode memory as it is now.
    if (!Plan_.Sets.empty()) Debugger_->Listing.RegenerateListing(0, 0, false);
    // Re-synced even when only registers were set, because a PC preset moves the first step.
    Debugger_->Listing.SyncListingToPC();
}

std::optional<uint8_t> TProgramRun::SetInputs() {
    for (const TPortInput& in : Plan_.Inputs)
        if (!SetInputLatch(*Machine_, in)) return in.Port;
    return std::nullopt;
}

std::optional<uint16_t> TProgramRun::PlaceBreakpoints() {
    for (uint16_t address : Plan_.Breaks)
        if (!Debugger_->SetBreakpoint(address)) return address;
    return std::nullopt;
}

TRunEnd TProgramRun::Run() {
    TMachineState& machine = *Machine_;
    TDebugger& debugger = *Debugger_;
    using TClock = std::chrono::steady_clock;
    const auto started = TClock::now();
    std::optional<TReply> stop;
    uint64_t steps = 0; // over every run loop: a halt that an interrupt ends starts another
    std::vector<TScheduledInterrupt> interrupts = Plan_.Interrupts;
    // The stable sort keeps test-file order among interrupts scheduled for the same step.
    std::stable_sort(interrupts.begin(), interrupts.end(),
                     [](const auto& a, const auto& b) { return a.Step < b.Step; });
    std::size_t nextInterrupt = 0;
    const auto raise = [&](const TScheduledInterrupt& i) {
        RaiseInterrupt(machine.Interrupts, i.Kind, i.RstOpcode);
    };
    // Raises each interrupt whose step is at or below the steps done so far, and advances
    // nextInterrupt past them.
    const auto raiseDue = [&] {
        for (; nextInterrupt < interrupts.size() && interrupts[nextInterrupt].Step <= steps;
             ++nextInterrupt)
            raise(interrupts[nextInterrupt]);
    };
    const uint64_t maxSteps = Plan_.MaxSteps;
    TRunPacer pacer(Plan_.ClockMHz,
                    Plan_.Realtime ? TRunSpeed::rsRealTime : TRunSpeed::rsFullSpeed);
    // Caps a slice at 2^22 steps so the loop regains control to raise interrupts and pace the run.
    constexpr uint64_t SliceSteps = uint64_t(1) << 22;
    // With a step limit of 0, nothing runs, stop stays empty, and the end is decided below.
    while (maxSteps > 0) {
        raiseDue();
        debugger.Run();
        pacer.Start(TClock::now(), machine.TStates);
        while (!stop && steps < maxSteps) {
            uint64_t chunk = std::min(maxSteps - steps, SliceSteps);
            // raiseDue has already used every interrupt at or before `steps`, so this difference
            // is positive. With steps 100 and the next interrupt at 150, the chunk is 50, and the
            // slice ends exactly where the interrupt is due.
            if (nextInterrupt < interrupts.size())
                chunk = std::min(chunk, interrupts[nextInterrupt].Step - steps);
            const uint64_t budget = pacer.Budget(TClock::now(), machine.TStates);
            const uint64_t before = debugger.RunSteps();
            stop = debugger.RunSlice(chunk, TClock::time_point::max(), budget);
            // Counts only the steps the debugger actually ran, since a slice can stop early.
            steps += debugger.RunSteps() - before;
            raiseDue();
            // When paced and the T-state budget is used up, sleeps until those T-states are due,
            // but for at least 1 ms.
            if (!stop && pacer.Paced() && machine.TStates >= budget)
                std::this_thread::sleep_until(std::max(
                    pacer.DueTime(machine.TStates), TClock::now() + std::chrono::milliseconds(1)));
        }
        // A halted processor waits for the next interrupt still to come; one that it cannot
        // take (IE off, masked) leaves it halted, and the run ends there.
        if (!stop || debugger.LastStopReason() != TStopReason::stHalted) break;
        // One raised by the very step that halted is taken first.
        bool woken = debugger.Engine.InterruptDue();
        // Raises the remaining interrupts ahead of their scheduled steps, in order, until one is
        // due to be taken.
        while (!woken && nextInterrupt < interrupts.size()) {
            raise(interrupts[nextInterrupt++]);
            woken = debugger.Engine.InterruptDue();
        }
        // Ends when nothing woke the processor or the step limit is spent. Otherwise the stop is
        // cleared and the outer loop resumes the debugger.
        if (!woken || steps >= maxSteps) break;
        stop.reset();
    }
    TRunEnd end;
    end.Seconds = std::chrono::duration<double>(TClock::now() - started).count();
    // When the run stopped on its own, the debugger's reason is reported. When only the step limit
    // ended it, Reason keeps its default.
    if (stop) {
        end.Reason = debugger.LastStopReason();
    } else if (debugger.Running()) {
        debugger.RequestBreak(); // the step limit ends the run as Alt+Break would
        // A one-step slice lets the requested break take effect, so the debugger is no longer
        // running when the function returns.
        debugger.RunSlice(1);
    }
    // Any message attached to the stop is passed on, such as the port error's text.
    if (stop && stop->Message) end.Message = stop->Message->Text;
    end.Steps = steps;
    return end;
}

} // namespace vantrix
