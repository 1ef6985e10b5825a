/*
 * Session control of the debugger: it wires hooks into the execution engine, copies options into
 * the live settings and back, enters and leaves debug mode, regenerates the listing for Hot
 * Rescue, keeps breakpoints and undo, and refreshes the code-pane marks. The constructor binds the
 * listing, undo journal and engine to one machine state and has the engine call UpdateChangeMarks
 * after every step; that call repositions the code pane and recomputes the jump arrows and the
 * follow mark. EnterDebugMode builds symbols, listing, fence and return watch only after a
 * successful compilation, and Terminate tears all of it down. Both first go through AbortRun, so a
 * run in progress executes nothing more.
 */
#include "core/debugger/debugger.h"

#include "core/machine/alu.h"

#include <algorithm>
#include <exception>

namespace vantrix {

namespace {

// JMP and the conditional jumps (11ccc010).
bool IsJump(uint8_t op) {
    // Masking with 0xC7 clears the three condition bits, so 0xCA (11001010) gives 0xC2 and counts
    // as a jump; JMP itself needs its own test because 0xC3 & 0xC7 stays 0xC3.
    return op == 0xC3 || (op & 0xC7) == 0xC2;
}

// CALL and the conditional calls (11ccc100).
bool IsCall(uint8_t op) {
    // Likewise 0xCC & 0xC7 gives 0xC4, while CALL (0xCD) masks to 0xC5 and is tested separately.
    return op == 0xCD || (op & 0xC7) == 0xC4;
}

} // namespace

// Listing, Journal and Engine are declared in this order, so each is constructed before the member
// that receives its address.
TDebugger::TDebugger(TMachineState& machine, TAssemblerState& assembler)
    : Machine(machine), Assembler(assembler), Listing(machine), Journal(machine, &Listing),
      Engine(machine, &Listing, &Journal) {
    // After every step the engine completes, the change marks and code-pane marks are recomputed;
    // the default options then give every live setting a value before the user's options arrive.
    Engine.Hooks.StepFinished = [this] { UpdateChangeMarks(); };
    ApplyOptions(TDebuggerOptions());
}

void TDebugger::SetMessageBoxHook(TMessageBoxHook hook) {
    Engine.Hooks.ShowMessageBox = std::move(hook);
}

void TDebugger::SetPortsObserver(const TPortsObserver* observer) {
    Engine.PortsObserver = observer;
    // The engine and the journal each keep their own pointer, so both must be set.
    Journal.PortsObserver = observer;
}

void TDebugger::SetConsolePort(int port, std::function<void(uint8_t)> consoleOut) {
    // Cleared first, so a port outside 0..FF or an empty callback removes any console set before.
    Engine.Hooks.TakeOut = nullptr;
    if (!consoleOut || port < 0 || port > 0xFF) return;
    // An OUT to the console port hands A over and touches no port; the step is recorded and
    // counted like any other.
    Engine.Hooks.TakeOut = [port, out = std::move(consoleOut)](uint8_t p, uint8_t value) {
        // False leaves the OUT to the port block; true means the console took A.
        if (p != port) return false;
        out(value);
        return true;
    };
}

void TDebugger::ApplyOptions(const TDebuggerOptions& options, const TPortBlock* portsBefore) {
    DebugColors = options.Colors;
    Machine.Ports =
        portsBefore ? MergePortSettings(Machine.Ports, options.Ports, *portsBefore) : options.Ports;
    Machine.EntryPoints.CodeEntry = options.CodeEntry;
    Machine.EntryPoints.DataEntry = options.DataEntry;
    Machine.EntryPoints.StackEntry = options.StackEntry;
    // The starting directions come from the options in both cases, even when the live port block
    // was merged.
    Machine.EntryPoints.PortAIsInput = options.Ports.AIsInput != 0;
    Machine.EntryPoints.PortBIsInput = options.Ports.BIsInput != 0;
    Machine.EntryPoints.PortCIsInput = options.Ports.CIsInput != 0;
    // A lowered depth trims the journal at the next recorded step, not here: until then
    // every kept step can still be undone.
    Journal.SetMaxUndo(options.MaxUndo);
    ShowLabels = options.ShowLabels;
    FontName = options.FontName;
    FontSize = options.FontSize;
    FontStyle = options.FontStyle;
    // Clock text that cannot be parsed falls back to DefaultClockMHz; it does not keep the
    // previous clock.
    ClockMHz = ParseClockMHz(options.ClockMHz).value_or(DefaultClockMHz);
    RunSpeed = options.RunSpeed;
    HexInput = options.HexInput;
    StopOutsideProgram = options.StopOutsideProgram;
    Machine.OtherPorts = options.OtherPorts;
    Engine.SetChipFlags(options.FlagRules == TFlagRules::frChip);
}

TDebuggerOptions TDebugger::CurrentOptions() const {
    TDebuggerOptions options;
    options.Colors = DebugColors;
    options.Ports = Machine.Ports;
    options.CodeEntry = Machine.EntryPoints.CodeEntry;
    options.DataEntry = Machine.EntryPoints.DataEntry;
    options.StackEntry = Machine.EntryPoints.StackEntry;
    options.MaxUndo = Journal.MaxUndo();
    options.FontName = FontName;
    options.FontSize = FontSize;
    options.FontStyle = FontStyle;
    options.ShowLabels = ShowLabels;
    options.ClockMHz = ClockMHzText(ClockMHz);
    options.RunSpeed = RunSpeed;
    options.HexInput = HexInput;
    options.StopOutsideProgram = StopOutsideProgram;
    options.OtherPorts = Machine.OtherPorts;
    options.FlagRules = Engine.ChipFlags() ? TFlagRules::frChip : TFlagRules::frSpecified;
    return options;
}

bool TDebugger::BreakpointActionsEnabled() const {
    // DebuggerBusy counts work in progress: EnterDebugMode holds one while it builds, and a run
    // holds one that AbortRun releases.
    return Machine.DebugModeActive && Machine.DebuggerBusy == 0;
}

void TDebugger::EnableRunActions(bool enabled) {
    RunActionsEnabled_ = enabled;
}

// ---- entering and leaving debug mode

void TDebugger::AbortRun() {
    TMachineState& m = Machine;
    Waiting_ = false;
    // With no run executing, only the wait flag is cleared and StopReason_ keeps what the last run
    // left.
    if (!m.Executing) return;
    m.Executing = m.RunActive = m.RunHereActive = false;
    // The guard keeps the busy count from going below zero.
    if (m.DebuggerBusy > 0) --m.DebuggerBusy;
    StopReason_ = TStopReason::stTerminated;
}

TReply TDebugger::EnterDebugMode(const std::vector<std::string>& lines,
                                 const std::string& fileName) {
    TReply reply;
    TMachineState& m = Machine;
    AbortRun(); // a run in progress executes nothing more
    m.Executing = false;
    m.CallTracking = false;
    m.TrackedReturnAddress = 0;
    m.DebugModeActive = true;

    QuietCompile = true;
    LastCompile = Compile(Assembler, m, lines, fileName, /*quietCompile=*/true,
                          /*autoGenerate=*/false, Engine.Hooks.ShowMessageBox);
    // On failure nothing is built (no symbols, listing or busy count), and the reply carries only
    // the error box.
    if (!LastCompile.CompileOK) {
        m.DebugModeActive = false;
        QuietCompile = false;
        reply.Message = TMessage{texts::CompileFailed, TMessageKind::mkError, true};
        return reply;
    }

    Symbols.Build(Assembler.LabelTable);
    // While this count is raised, breakpoint actions and screen input are refused; each exit path
    // below lowers it exactly once.
    ++m.DebuggerBusy;
    try {
        View.Reset(m.EntryPoints.DataEntry);
        m.ResetForDebugMode(); // registers, snapshot, change marks, ports from the options
        Listing.BuildListing();
        FenceProgram();
        // The textbook dialect's run-time note: a RET to an address no call pushed.
        Returns.Clear();
        Engine.ReturnWatch = nullptr;
        // Only the Intel dialect attaches the return watch; every other dialect leaves ReturnWatch
        // null after the clear above.
        if (Assembler.Dialect == TDialect::dlIntel) {
            Returns.Prepare();
            Engine.ReturnWatch = &Returns;
        }
        View.GridRow = 0;
        // Column 1 is the first selectable cell, since columns 0 and 9 cannot be selected.
        View.GridColumn = 1;

        Listing.TopLine = 0;
        View.CursorRow = 0;
        const uint32_t pcLine = Listing.CurrentLine;
        if (pcLine > 0) PlaceCodeCursor(pcLine, 1);
        EnableRunActions(true);
    } catch (const std::exception& e) {
        // The count is released before Terminate, so the teardown runs with nothing marked in
        // progress.
        --m.DebuggerBusy;
        reply.Message = TMessage{std::string(texts::ExceptionPrefix) + e.what() + "]",
                                 TMessageKind::mkError, false};
        Terminate();
        reply.StatusText = "";
        return reply;
    }
    --m.DebuggerBusy;
    reply.StatusText = "";
    return reply;
}

TReply TDebugger::Reload(const std::vector<std::string>& lines, const std::string& fileName) {
    // Run actions stay off during the reload; EnterDebugMode turns them on again only after a
    // successful build.
    EnableRunActions(false);
    TReply reply = EnterDebugMode(lines, fileName);
    // A failed compilation leaves debug mode: end it wholly, so the editor comes back instead
    // of a debug screen whose commands are all disabled.
    if (!Machine.DebugModeActive) {
        Terminate();
        reply.StatusText = "";
    }
    return reply;
}

TReply TDebugger::Terminate() {
    TMachineState& m = Machine;
    AbortRun(); // closing the window during a run: the run executes nothing more
    InterruptsInUse = false;
    EnableRunActions(false);
    m.DebugModeActive = false;
    QuietCompile = false;
    Assembler.LabelTable.Clear();
    Assembler.Fixups.clear();
    Symbols.Clear();
    Listing.Free();
    Search.LastSearchBytes.clear();
    m.Breakpoints.clear();
    Fence_.clear();
    Engine.ReturnWatch = nullptr;
    Journal.Clear();
    View.FollowHistory.clear();
    TReply reply;
    reply.StatusText = "";
    return reply;
}

TReply TDebugger::HotRescue() {
    TReply reply;
    // The command is ignored outside debug mode or while run actions are off, and its own
    // disabling keeps it from overlapping another command.
    if (!Machine.DebugModeActive || !RunActionsEnabled_) return reply;
    EnableRunActions(false);
    // The listing regenerates from PC or from address 0, as the menu check says, and then its
    // current line is put back on PC.
    Listing.RegenerateListing(HotRescueFromPC ? Machine.Registers.PC : 0, 0, false);
    Listing.SyncListingToPC();
    EnableRunActions(true);
    return reply;
}

void TDebugger::HotRescueMenuClick(bool pcItem) {
    // The clicked item takes the opposite of its state, the other one its old state.
    const bool clickedWasChecked = pcItem ? HotRescueFromPC : !HotRescueFromPC;
    const bool clickedNow = !clickedWasChecked;
    HotRescueFromPC = pcItem ? clickedNow : clickedWasChecked;
}

// ---- breakpoints and undo

TReply TDebugger::ToggleBreakpoint() {
    if (!BreakpointActionsEnabled()) return {};
    auto& list = Machine.Breakpoints;
    const uint32_t line = CursorLine();
    // Breakpoints are keyed by listing line, cut to 16 bits; a found one is removed, otherwise an
    // enabled one is added.
    const int found = Machine.FindBreakpoint(uint16_t(line));
    if (found >= 0)
        list.erase(list.begin() + found);
    else
        list.push_back(TBreakpoint{uint16_t(line), true});
    return {};
}

std::optional<uint32_t> TDebugger::LineStartingAt(uint16_t address) const {
    if (!Listing.Allocated()) return std::nullopt;
    const uint32_t line = Listing.LineContaining(address);
    // LineContaining returns the line that covers the address, so an address inside an instruction
    // is refused: with a 3-byte line at 0100, address 0101 finds that line but does not start it.
    if (Listing.Line(line).Address != address) return std::nullopt;
    return line;
}

bool TDebugger::SetBreakpoint(uint16_t address) {
    if (!BreakpointActionsEnabled()) return false;
    const auto line = LineStartingAt(address);
    if (!line) return false;
    // An existing breakpoint keeps its enabled state, and the call still reports true.
    if (Machine.FindBreakpoint(uint16_t(*line)) < 0)
        Machine.Breakpoints.push_back(TBreakpoint{uint16_t(*line), true});
    return true;
}

bool TDebugger::ClearBreakpoint(uint16_t address) {
    if (!BreakpointActionsEnabled()) return false;
    const auto line = LineStartingAt(address);
    if (!line) return false;
    const int found = Machine.FindBreakpoint(uint16_t(*line));
    if (found < 0) return false;
    Machine.Breakpoints.erase(Machine.Breakpoints.begin() + found);
    return true;
}

TReply TDebugger::ToggleBreakpointState() {
    if (!BreakpointActionsEnabled()) return {};
    const int found = Machine.FindBreakpoint(uint16_t(CursorLine()));
    // XOR with true flips Enabled; when no breakpoint sits on the cursor line, nothing happens.
    if (found >= 0) Machine.Breakpoints[std::size_t(found)].Enabled ^= true;
    return {};
}

TReply TDebugger::Undo() {
    if (!Machine.DebugModeActive || !Listing.Allocated()) return {};
    Listing.Flush(); // an Undo between two steps of a run reads the lines
    Journal.Undo();  // also puts the listing's current line on PC
    RevealCurrentLine();
    UpdateJumpArrows();
    UpdateFollowMark();
    // Undo always gives the keyboard to the code pane, which also makes Run Here available when
    // run actions are on.
    View.ActivePane = pnCode;
    return {};
}

void TDebugger::ResetTStates() {
    Machine.TStates = 0;
    Machine.LastTStates = 0;
}

// ---- change marks and code-pane marks

void TDebugger::UpdateChangeMarks() {
    TMachineState& m = Machine;
    const TRegisterSet& now = m.Registers;
    const TRegisterSet& before = m.PreviousRegisters;
    uint8_t changed = 0;
    // Bit i of ChangedRegisters marks A, B, C, D, E, H, L in that order, and bit 7 marks SP: if
    // only B and SP changed, the value is 0x82.
    const uint8_t regsNow[7] = {now.A, now.B, now.C, now.D, now.E, now.H, now.L};
    const uint8_t regsBefore[7] = {before.A, before.B, before.C, before.D,
                                   before.E, before.H, before.L};
    for (unsigned i = 0; i < 7; ++i)
        if (regsNow[i] != regsBefore[i]) changed = uint8_t(changed | 1u << i);
    if (now.SP != before.SP) changed |= 0x80;
    m.ChangedRegisters = changed;
    // XOR leaves one set bit for each flag that differs.
    m.ChangedFlags = uint8_t(now.F ^ before.F);
    RevealCurrentLine();
    UpdateJumpArrows();
    UpdateFollowMark();
}

void TDebugger::RevealCurrentLine() {
    if (!Listing.Allocated()) return;
    const uint32_t current = Listing.CurrentLine;
    const uint32_t last = Listing.LastLine();
    uint32_t& top = Listing.TopLine;
    // The top moves only when the current line is above the window or more than 15 rows below its
    // top. If current is 50 and top is 10, then with the last line at 200 the top becomes 49 and
    // CursorRow becomes 1; near the end the top becomes MaxTopLine instead.
    if (current < top || current - top > 15) {
        if (current == 0)
            top = 0;
        else if (current + 14 > last)
            top = Listing.MaxTopLine();
        else
            top = current - 1;
    }
    View.CursorRow = current - top;
}

void TDebugger::UpdateJumpArrows() {
    View.ArrowUp = View.ArrowDown = false;
    if (!Listing.Allocated()) return;
    const TListingLine& line = Listing.Line(Listing.CurrentLine);
    const uint8_t op = line.Bytes[0];
    // Only 3-byte jump lines get an arrow; a conditional one needs its condition (bits 3 to 5) to
    // hold in F.
    if (line.Length != 3 || !IsJump(op)) return;
    const bool taken = op == 0xC3 || ConditionHolds(Machine.Registers.F, (op >> 3) & 7u);
    if (!taken) return;
    const uint16_t target = uint16_t(line.Bytes[1] | line.Bytes[2] << 8);
    // The direction compares the target with PC: JMP 0100 at PC 0200 points up, and a target equal
    // to PC points down.
    View.ArrowUp = target < Machine.Registers.PC;
    View.ArrowDown = !View.ArrowUp;
}

void TDebugger::UpdateFollowMark() {
    View.FollowMark = false;
    if (!Listing.Allocated()) return;
    const uint32_t cursor = CursorLine();
    // A cursor below the listing's last line has no line to mark.
    if (cursor > Listing.LastLine()) return;
    const TListingLine& line = Listing.Line(cursor);
    // Unlike the arrows, the follow mark ignores conditions: any 3-byte jump or call gets it.
    View.FollowMark = line.Length == 3 && (IsJump(line.Bytes[0]) || IsCall(line.Bytes[0]));
}

// Puts the line in the preferred code-pane row where the listing allows it.
void TDebugger::PlaceCodeCursor(uint32_t line, uint32_t preferredRow) {
    const uint32_t top = line >= preferredRow ? line - preferredRow : 0;
    Listing.TopLine = std::min(top, Listing.MaxTopLine());
    View.CursorRow = line - Listing.TopLine;
}

void TDebugger::RegenerateAndSync(uint16_t address, int byteShift) {
    // After the listing is rebuilt from the address with the byte shift, its current line is put
    // back on PC.
    Listing.RegenerateListing(address, byteShift, true);
    Listing.SyncListingToPC();
}

} // namespace vantrix
