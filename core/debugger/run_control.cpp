// Trace Into, Step Over, Run and Run Here. The run loop is resumable: RunSlice executes a
// bounded number of instructions with every stop check, so the user interface pumps its
// events between two slices and a break request set there stops the run as Alt+Break does.

#include "core/debugger/debugger.h"

#include "core/assembler/numbers.h"
#include "core/debugger/source_map.h"
#include "core/machine/memory_writes.h"

namespace vantrix {

namespace {

// CALL, the conditional calls and the undefined DDh, EDh, FDh: the opcodes Step Over runs
// through instead of tracing.
bool StepsOver(uint8_t op) {
    const unsigned hi = op >> 4, lo = op & 0x0Fu;
    return hi >= 0xC && (lo == 0x4 || lo == 0xC || lo == 0xD);
}

constexpr uint64_t InstructionsPerClockCheck = 4096;

} // namespace

TReply TDebugger::TraceInto() {
    TReply reply;
    TMachineState& m = Machine;
    if (!m.DebugModeActive || !RunActionsEnabled_ || m.Executing) return reply;
    View.FollowHistory.clear();
    switch (Engine.ExecuteStep()) {
    case srOk: View.ActivePane = pnCode; break;
    case srHalted:
        // A waiting HLT stays where it is until an interrupt comes.
        if (HaltWaits()) {
            m.TrackedReturnAddress = 0;
            m.CallTracking = false;
            reply.StatusText = texts::StatusWaitingForInterrupt;
            return reply;
        }
        reply.Message = TMessage{texts::Halted, TMessageKind::mkInformation, false};
        break;
    case srAddressLimit:
        reply.Message = TMessage{texts::AddressLimit, TMessageKind::mkError, true};
        break;
    case srPcLimit: reply.Message = TMessage{texts::PcLimit, TMessageKind::mkError, true}; break;
    case srPortError:
        // The step completed; the user learns why the port did nothing, as after a run.
        View.ActivePane = pnCode;
        reply.Message = TMessage{m.PortErrorText, TMessageKind::mkWarning, true};
        break;
    }
    m.TrackedReturnAddress = 0;
    m.CallTracking = false;
    if (const std::string note = Returns.StatusText(); !note.empty())
        reply.StatusText = "  " + note;
    else
        reply.StatusText = "";
    Returns.MarkShown();
    return reply;
}

TReply TDebugger::StepOver() {
    if (!Machine.DebugModeActive || !RunActionsEnabled_ || Machine.Executing) return {};
    if (!StepsOver(Engine.Fetch().Opcode)) return TraceInto();
    return StartRunLoop(TRunKind::rkStepOver);
}

TReply TDebugger::Run() {
    if (!Machine.DebugModeActive || !RunActionsEnabled_ || Machine.Executing) return {};
    Machine.RunActive = true;
    return StartRunLoop(TRunKind::rkRun);
}

TReply TDebugger::RunHere() {
    TMachineState& m = Machine;
    if (!m.DebugModeActive || !RunHereEnabled() || m.Executing) return {};
    if (CursorLine() == Listing.CurrentLine || m.RunHereActive) return {};
    m.RunHereActive = true;
    return StartRunLoop(TRunKind::rkRunHere);
}

TReply TDebugger::StartRunLoop(TRunKind kind) {
    TMachineState& m = Machine;
    RunKind_ = kind;
    TargetLine_ = kind == TRunKind::rkStepOver ? 0 : CursorLine();
    EnableRunActions(false);
    m.Executing = true;
    BreakRequested_ = false;
    StopReason_ = TStopReason::stNone;
    StopStatus_.clear();
    StopMessage_.reset();
    RunSteps_ = 0;
    View.ActivePane = pnCode;
    ++m.DebuggerBusy;
    View.FollowHistory.clear();

    TReply reply;
    reply.StatusText = texts::StatusRunning;
    reply.Running = true;
    return reply;
}

std::optional<TReply> TDebugger::RunSlice(uint64_t maxInstructions,
                                          std::chrono::steady_clock::time_point deadline,
                                          uint64_t tstateLimit) {
    if (!Machine.Executing) return TReply{}; // ended elsewhere (Terminate)
    // An exception from a step (a box hook, the console, memory) still ends the run, so the
    // screen does not stay locked and the run actions come back; then it goes on upwards.
    try {
        return RunSteps(maxInstructions, deadline, tstateLimit);
    } catch (...) {
        if (Machine.Executing) FinishRun();
        throw;
    }
}

std::optional<TReply> TDebugger::RunSteps(uint64_t maxInstructions,
                                          std::chrono::steady_clock::time_point deadline,
                                          uint64_t tstateLimit) {
    const bool anyBreakpoints = !Machine.Breakpoints.empty();
    const bool fenced = !Fence_.empty();
    const bool timed = deadline != std::chrono::steady_clock::time_point::max();
    const TRunKind kind = RunKind_;
    // The writes of a slice are decoded together; the slice hands back a listing in step.
    struct TBatch {
        TListing& Listing;
        explicit TBatch(TListing& listing) : Listing(listing) { Listing.BeginBatch(); }
        ~TBatch() {
            try {
                Listing.EndBatch();
            } catch (...) { // already leaving by an exception; FinishRun has decoded the writes
            }
        }
    } batch(Listing);

    // Quick steps stop on the lines of enabled breakpoints; the checks below decide there.
    TRunBounds bounds;
    bounds.TStateLimit = tstateLimit;
    bounds.WhileCallTracking = kind == TRunKind::rkStepOver;
    if (kind == TRunKind::rkRunHere) bounds.TargetLine = TargetLine_;
    if (anyBreakpoints) {
        BreakLineBits_.assign(TListing::SlotCount / 64, 0);
        for (const TBreakpoint& b : Machine.Breakpoints)
            if (b.Enabled) BreakLineBits_[b.LineIndex >> 6] |= uint64_t(1) << (b.LineIndex & 63);
        bounds.BreakLines = BreakLineBits_.data();
    }

    uint64_t left = maxInstructions;
    uint64_t untilClockCheck = InstructionsPerClockCheck;
    bool woken = false; // an interrupt ended the wait: it is taken before any other check
    if (Waiting_) {
        if (BreakRequested_) return StopForBreakRequest();
        if (!Engine.InterruptDue()) {
            // The halted processor's clock goes on; a paced run counts it.
            if (tstateLimit != UINT64_MAX && Machine.TStates < tstateLimit)
                Machine.TStates = tstateLimit;
            return std::nullopt;
        }
        Waiting_ = false;
        woken = true;
    }
    while (left > 0) {
        // ---- stops before the instruction
        if (BreakRequested_) return StopForBreakRequest();
        if (woken) [[unlikely]] {
            woken = false;
            goto step;
        }
        if (anyBreakpoints && Machine.SteppedSinceBreak && AtEnabledBreakpoint())
            return StopAtBreakpoint();
        // A paced run waits here until its clock lets the next instruction start.
        if (Machine.TStates >= tstateLimit) return std::nullopt;

        if (fenced && LeavesProgram()) [[unlikely]]
            return StopLeavingProgram();

    step:
        // ---- the instructions: as many quick steps as the bounds allow, else one whole step;
        // a fenced run checks every step
        TStepResult r = srOk;
        bounds.MaxSteps = left < untilClockCheck ? left : untilClockCheck;
        uint64_t ran = fenced ? 0 : Engine.RunQuick(bounds, r);
        if (ran == 0) {
            r = Engine.ExecuteStep();
            ran = 1;
            // An interrupt that is due wakes the halted processor at once: the run goes on.
            if (r == srHalted && Engine.InterruptDue()) r = srOk;
        }
        RunSteps_ += ran;
        left -= ran;
        if (r == srHalted && HaltWaits()) [[unlikely]] {
            Waiting_ = true;
            return std::nullopt;
        }
        if (r != srOk) [[unlikely]] { // an instruction that ends the run
            NoteStepStop(r);
            return FinishRun();
        }
        if (!RunGoesOn(kind)) return FinishRun(); // Step Over or Run Here reached its end
        untilClockCheck -= ran;
        if (untilClockCheck == 0) {
            untilClockCheck = InstructionsPerClockCheck;
            if (timed && std::chrono::steady_clock::now() >= deadline) break;
        }
    }
    return std::nullopt;
}

bool TDebugger::HaltWaits() const {
    return InterruptsInUse && (Machine.InterruptControl & InterruptEnable) != 0;
}

TReply TDebugger::StopForBreakRequest() {
    StopReason_ = TStopReason::stBreak;
    StopStatus_ = texts::StatusBreak;
    Machine.TrackedReturnAddress = 0;
    Machine.CallTracking = false;
    return FinishRun();
}

bool TDebugger::AtEnabledBreakpoint() const {
    const int found = Machine.FindBreakpoint(uint16_t(Listing.CurrentLine));
    return found >= 0 && Machine.Breakpoints[std::size_t(found)].Enabled;
}

TReply TDebugger::StopAtBreakpoint() {
    // Nothing executes on the breakpoint's line; the next run starts by executing it.
    Machine.SteppedSinceBreak = false;
    StopReason_ = TStopReason::stBreakpoint;
    StopStatus_ = texts::StatusBreakpoint;
    return FinishRun();
}

void TDebugger::FenceProgram() {
    Fence_.clear();
    if (!StopOutsideProgram) return;
    const TSourceMap map = BuildSourceMap(Assembler);
    Fence_.resize(TMachineState::MemorySize);
    for (uint32_t address = 0; address < Fence_.size(); ++address)
        Fence_[address] = map.LineAt(uint16_t(address)) != 0;
}

bool TDebugger::LeavesProgram() {
    const TRegisterSet& r = Machine.Registers;
    // An interrupt is taken in place of the instruction; the next step meets its vector.
    if (Engine.InterruptDue()) return false;
    if (!Fence_[r.PC]) return true;
    const TInstruction in = Engine.Fetch();
    const TWrittenBytes written = WrittenBytes(in.Opcode, r, in.Operand16);
    for (unsigned k = 0; k < written.Count; ++k)
        Fence_[written.Address[k]] = 1;
    return false;
}

TReply TDebugger::StopLeavingProgram() {
    StopReason_ = TStopReason::stOutsideProgram;
    StopMessage_ =
        TMessage{std::string(texts::OutsideProgram) + HexWord(Machine.Registers.PC) + "H",
                 TMessageKind::mkError, true};
    Machine.TrackedReturnAddress = 0;
    Machine.CallTracking = false;
    return FinishRun();
}

bool TDebugger::RunGoesOn(TRunKind kind) const {
    switch (kind) {
    case TRunKind::rkRun: return true;
    case TRunKind::rkRunHere: return Listing.CurrentLine != TargetLine_;
    case TRunKind::rkStepOver: return Machine.CallTracking;
    }
    return false;
}

void TDebugger::NoteStepStop(TStepResult result) {
    TMachineState& m = Machine;
    switch (result) {
    case srHalted:
        StopReason_ = TStopReason::stHalted;
        StopStatus_ = texts::StatusHalted;
        StopMessage_ = TMessage{texts::Halted, TMessageKind::mkInformation, true};
        break;
    case srAddressLimit:
        StopReason_ = TStopReason::stAddressLimit;
        StopMessage_ = TMessage{texts::AddressLimit, TMessageKind::mkError, true};
        break;
    case srPcLimit:
        StopReason_ = TStopReason::stPcLimit;
        StopMessage_ = TMessage{texts::PcLimit, TMessageKind::mkError, true};
        break;
    default: // srPortError
        StopReason_ = TStopReason::stPortError;
        m.TrackedReturnAddress = 0;
        m.CallTracking = false;
        StopMessage_ = TMessage{m.PortErrorText, TMessageKind::mkWarning, true};
        StopStatus_ = texts::StatusPortError;
        break;
    }
}

TReply TDebugger::FinishRun() {
    TMachineState& m = Machine;
    Listing.EndBatch(); // the change marks and the screen read the lines
    m.Executing = false;
    Waiting_ = false;
    UpdateChangeMarks();
    m.TakeSnapshot();
    if (m.DebuggerBusy > 0) --m.DebuggerBusy;
    m.RunActive = false;
    m.RunHereActive = false;
    EnableRunActions(true);

    TReply reply;
    reply.StatusText = StopStatus_;
    if (const std::string note = Returns.StatusText(); !note.empty())
        reply.StatusText = (StopStatus_.empty() ? "  " : StopStatus_ + "   ") + note;
    Returns.MarkShown();
    reply.Message = StopMessage_;
    return reply;
}

} // namespace vantrix
