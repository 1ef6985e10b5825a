#pragma once
// The debugger: enters and leaves debug mode, runs the program (trace, step over, run,
// run here) in resumable slices, keeps the breakpoints, the view state of the debug
// screen and the memory search, answers the screen's keys and clicks and makes the edits
// typed into it. Every command returns what the user must be told (TReply); the user
// interface paints the state exposed here and shows the replies.

#include "core/assembler/assembler.h"
#include "core/assembler/compile.h"
#include "core/debugger/commands.h"
#include "core/debugger/debugger_options.h"
#include "core/debugger/listing.h"
#include "core/debugger/run_pacer.h"
#include "core/debugger/screen_text.h"
#include "core/debugger/symbols.h"
#include "core/debugger/view_state.h"
#include "core/machine/engine.h"
#include "core/machine/machine_state.h"
#include "core/machine/return_watch.h"
#include "core/machine/undo_journal.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

// The run-loop kinds: a plain Step Over, Run (F9) and Run Here (F4).
enum class TRunKind : uint8_t { rkStepOver, rkRun, rkRunHere };

// Why the last run loop ended.
enum class TStopReason : uint8_t {
    stNone,       // no run yet, or Step Over / Run Here reached its end
    stBreak,      // Alt+Break (a break request)
    stBreakpoint, // an enabled breakpoint on the current line; nothing executed there
    stHalted,     // HLT
    stAddressLimit,
    stPcLimit,
    stPortError,
    stTerminated,     // debug mode ended during the run
    stOutsideProgram, // PC reached a byte the program neither placed nor wrote (strict runs)
};

class TDebugger {
public:
    TDebugger(TMachineState& machine, TAssemblerState& assembler);
    TDebugger(const TDebugger&) = delete;
    TDebugger& operator=(const TDebugger&) = delete;

    TMachineState& Machine;
    TAssemblerState& Assembler;
    TListing Listing;
    TUndoJournal Journal;
    TExecutionEngine Engine;

    TViewState View;
    TSearchState Search;
    TDebugColors DebugColors = DefaultDebugColors();
    // The debugger font as last applied (the memory grid shows it).
    std::string FontName;
    int FontSize = 0;
    int FontStyle = 0;
    bool QuietCompile = false;   // set while debug mode lasts
    TCompileResult LastCompile;  // the message window's lines of the last compilation
    bool HotRescueFromPC = true; // "from offset PC" checked, else "from offset 0000"
    // The program's labels, from entering debug mode to Terminate; the code pane shows them
    // while ShowLabels is on.
    TSymbolIndex Symbols;
    bool ShowLabels = false;
    // Numbers typed into the input boxes are hexadecimal (with or without H), and a refused
    // one reopens its box with the reason. Off: decimal unless suffixed, the default rule.
    bool HexInput = false;
    uint8_t AnimationTicks = 0; // the run's status animation; never reset by a run
    uint8_t AnimationShift = 0;
    // The clock that real time and the Timing window go by, and how fast runs go.
    double ClockMHz = DefaultClockMHz;
    TRunSpeed RunSpeed = TRunSpeed::rsFullSpeed;
    // Interrupts are in use (the user opened the Interrupts window in this debug session):
    // a HLT reached with IE on then waits for an interrupt instead of ending the run. Off
    // again at Terminate.
    bool InterruptsInUse = false;
    // The returns of the session (textbook dialect only, else not attached to the engine):
    // a RET to an address that no CALL or RST pushed is noted, and the status bar shows it
    // after the step or run that met it.
    TReturnWatch Returns;

    // ---- wiring
    // Boxes that appear while a step executes (undefined instruction, port C mode).
    void SetMessageBoxHook(TMessageBoxHook hook);
    void SetPortsObserver(const TPortsObserver* observer);
    // A console for headless runs: an OUT to this port hands A to ConsoleOut and touches no
    // port; checked before the port block. -1: none.
    void SetConsolePort(int port, std::function<void(uint8_t)> consoleOut);
    // Copies the options into the live settings: colours, ports, entry points, undo depth,
    // font, labels in the code pane, hexadecimal input. The journal keeps its records;
    // TrimUndoJournal cuts them to the depth. With `portsBefore` (the options' port block
    // as it was before the user's change) the machine's port state is kept: only the port
    // numbers and directions that differ from it are taken (MergePortSettings); the
    // directions debug mode starts with are the options' in every case.
    void ApplyOptions(const TDebuggerOptions& options, const TPortBlock* portsBefore = nullptr);
    // The live settings as options: what a Cancel puts back.
    TDebuggerOptions CurrentOptions() const;
    // With 0 < MaxUndo < the records held, keeps only the newest MaxUndo records.
    void TrimUndoJournal() { Journal.Trim(); }

    // ---- enabling of the actions
    bool RunActionsEnabled() const { return RunActionsEnabled_; }
    // Run Here also needs the code pane to have the keyboard, however it got it (a pane
    // switch, a trace or an undo); enabling the run actions never enables it elsewhere.
    bool RunHereEnabled() const { return RunActionsEnabled_ && View.ActivePane == pnCode; }
    // Breakpoint and Breakpoint State: debug mode on and nothing in progress.
    bool BreakpointActionsEnabled() const;
    // Keys, clicks and edits of the debug screen are taken only then as well.
    bool ScreenInputAllowed() const { return BreakpointActionsEnabled(); }

    // ---- run control
    TReply EnterDebugMode(const std::vector<std::string>& lines, const std::string& fileName);
    TReply Reload(const std::vector<std::string>& lines, const std::string& fileName);
    TReply Terminate();
    TReply HotRescue();
    // MenuItem00Click (pcItem false) and MenuItemPCClick (pcItem true): swap the checks.
    void HotRescueMenuClick(bool pcItem);
    TReply TraceInto();
    TReply StepOver(); // Running in the reply: a run loop was started
    TReply Run();
    TReply RunHere();
    // Executes up to maxInstructions, stopping early at the deadline, with every stop check.
    // A paced run also pauses before an instruction once the T-state counter has reached
    // tstateLimit. nullopt: the run goes on (pump the user interface's events and call
    // again); otherwise the run has ended and the reply tells what to show.
    std::optional<TReply> RunSlice(uint64_t maxInstructions,
                                   std::chrono::steady_clock::time_point deadline =
                                       std::chrono::steady_clock::time_point::max(),
                                   uint64_t tstateLimit = UINT64_MAX);
    // Strict runs: entering debug mode fences the program in, as the bytes its source lines
    // placed; a run loop stops before an instruction at a byte that is neither placed nor
    // written by the program since (TStopReason::stOutsideProgram). The RETs that compiling
    // places at the restart vectors are outside.
    bool StopOutsideProgram = false;
    // Alt+Break: the run stops before its next instruction.
    void RequestBreak() { BreakRequested_ = true; }
    bool Running() const { return Machine.Executing; }
    // ExecTimer's tick while a run is active: the status bar's new simple text.
    std::string AnimationTick() { return AnimationStep(AnimationTicks, AnimationShift); }
    TStopReason LastStopReason() const { return StopReason_; }
    // The run sits on a HLT waiting for an interrupt: RunSlice executes nothing until one is
    // due or a stop key is pressed (the user interface idles between two slices). A paced
    // run's T-state counter keeps up with its clock meanwhile.
    bool WaitingForInterrupt() const { return Waiting_; }
    // A HLT executed now waits for an interrupt rather than ending a run.
    bool HaltWaits() const;
    // Instructions executed by the current or last run loop (a breakpoint stop counts none).
    uint64_t RunSteps() const { return RunSteps_; }

    TReply ToggleBreakpoint();      // F5 on the cursor line
    TReply ToggleBreakpointState(); // Ctrl+F5
    // Breakpoints by address, the cursor left where it is (--break, the Source window's
    // margin). They go on the listing line that starts at the address; false when no line
    // starts there (the disassembly reads the address inside an instruction before it) or
    // breakpoints are not taken now. Set keeps one already there as it is.
    bool SetBreakpoint(uint16_t address);
    bool ClearBreakpoint(uint16_t address);
    std::optional<uint32_t> LineStartingAt(uint16_t address) const;
    TReply Undo(); // Ctrl+Backspace
    // The Timing window's Reset: the T-state counter starts again from 0.
    void ResetTStates();

    // ---- the screen's state
    uint32_t CursorLine() const { return Listing.TopLine + View.CursorRow; }
    void UpdateChangeMarks();
    void RevealCurrentLine();
    void UpdateJumpArrows();
    void UpdateFollowMark();

    std::array<TCodeRow, 16> CodePane() const;
    std::array<TPaneRow, 10> RegisterPane() const;
    std::array<TPaneRow, 8> FlagPane() const;
    TFlagByteBox FlagByteBox() const;
    std::array<TPaneRow, 11> StackPane() const;
    TMemoryGrid MemoryGrid() const;
    // The status text for the mouse at (x, y) of the debug screen; nullopt: leave it.
    std::optional<std::string> MouseHint(int x, int y) const;

    // ---- keys, clicks and input boxes
    TReply KeyDown(const TKeyEvent& key);
    TReply KeyUp(const TKeyEvent& key);
    TReply MouseRelease(int x, int y);
    // A click on a grid cell (columns 0 and 9 cannot be selected).
    void SelectGridCell(uint8_t row, uint8_t column);
    // The answer typed into an input box the debugger asked for (OK pressed).
    TReply Answer(const TInputRequest& request, std::string_view text);

    // ---- navigation (also reached through KeyDown)
    void SwitchPane(TPane pane);
    TReply GotoAddress(std::string_view text);
    void GotoOrigin();
    void Follow();
    void Caller();
    void NewOrigin();
    TReply SearchFor(std::string_view text);
    TReply SearchAgain();

    // ---- in-place edits (also reached through KeyDown and Answer)
    TReply EditRequest(); // Enter in the active pane
    TReply ChangeRegister(std::string_view text);
    TReply StepRegister(int delta);
    void ToggleFlagAtCursor();
    TReply ChangeStackWord(std::string_view text);
    TReply ChangeMemoryBytes(std::string_view text);
    TReply ChangeCodeLine(std::string_view text);

private:
    void EnableRunActions(bool enabled);
    void AbortRun();
    TReply StartRunLoop(TRunKind kind);
    std::optional<TReply> RunSteps(uint64_t maxInstructions,
                                   std::chrono::steady_clock::time_point deadline,
                                   uint64_t tstateLimit);
    // The run loop's checks and endings, in the order RunSteps meets them.
    TReply StopForBreakRequest();
    bool AtEnabledBreakpoint() const;
    TReply StopAtBreakpoint();
    // Strict runs: stops before an instruction outside the program, else marks what the
    // instruction will write as the program's own.
    bool LeavesProgram();
    void FenceProgram(); // from the source map of the last compilation
    TReply StopLeavingProgram();
    bool RunGoesOn(TRunKind kind) const; // after an instruction that completed
    void NoteStepStop(TStepResult result);
    TReply FinishRun();
    bool SearchMemory(const std::vector<uint8_t>& pattern);
    void ShowAddressInGrid(uint16_t address);
    void PlaceCodeCursor(uint32_t line, uint32_t preferredRow);
    void RegenerateAndSync(uint16_t address, int byteShift);
    TReply KeyInCodePane(const TKeyEvent& key);
    TReply KeyInMemoryPane(const TKeyEvent& key);
    bool ShiftLetterOfBothPanes(char letter, TReply& reply);
    void MoveGridRow(int delta);
    void SetDataTop(long address);

    bool RunActionsEnabled_ = false;
    bool BreakRequested_ = false;
    TRunKind RunKind_ = TRunKind::rkStepOver;
    uint32_t TargetLine_ = 0;
    TStopReason StopReason_ = TStopReason::stNone;
    std::string StopStatus_;
    std::optional<TMessage> StopMessage_;
    uint64_t RunSteps_ = 0;
    std::vector<uint64_t> BreakLineBits_; // a slice's enabled breakpoints, bit per line
    std::vector<uint8_t> Fence_;          // empty: no fence
    bool Waiting_ = false;                // see WaitingForInterrupt
};

} // namespace vantrix
