#pragma once
// What the debug screen's commands hand back to the user interface: the message box to
// show, the warning beep, the status-bar simple text and the input box to open (again).
// The user interface turns keys, clicks and input boxes into calls and does what the
// reply says; it decides nothing itself.

#include "core/machine/messages.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrix {

// Panes of the debug screen, in the order Ctrl+Right walks them.
enum TPane : uint8_t { pnCode = 0, pnRegisters = 1, pnFlags = 2, pnStack = 3, pnMemory = 4 };

// Input boxes the debug screen opens; the answer goes back through TDebugger::Answer.
enum class TInputKind : uint8_t {
    ikGotoAddress,
    ikSearch,
    ikChangeRegister,
    ikChangeStackWord,
    ikChangeMemory,
    ikChangeCode,
};

struct TInputRequest {
    TInputKind Kind = TInputKind::ikGotoAddress;
    std::string Caption;
    std::string Prompt;
    std::string Text; // the text the box offers
    bool operator==(const TInputRequest&) const = default;
};

struct TReply {
    std::optional<TMessage> Message;       // a message box, shown first
    bool WarningBeep = false;              // the system's warning beep
    std::optional<std::string> StatusText; // the status bar's new simple text
    std::optional<TInputRequest> Input;    // then open this input box (Cancel ends the command)
    bool Consumed = false;                 // the key must not reach the memory grid
    bool Running = false;                  // a run has started: pump RunSlice until it ends
};

// Keys the debug screen reacts to. Letters come as kyLetter with the upper-case letter.
enum class TKey : uint8_t {
    kyOther,
    kyEnter,
    kyUp,
    kyDown,
    kyLeft,
    kyRight,
    kyPageUp,
    kyPageDown,
    kyHome,
    kyEnd,
    kyF6,
    kyInsert,
    kyDelete,
    kyNumPlus,
    kyNumMinus,
    kyTab,
    kyShift,   // the modifier key itself, pressed alone
    kyControl, // likewise
    kyLetter,
};

struct TKeyEvent {
    TKey Key = TKey::kyOther;
    char Letter = 0; // 'A'..'Z' for kyLetter
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;

    bool None() const { return !Shift && !Ctrl && !Alt; }
    bool OnlyShift() const { return Shift && !Ctrl && !Alt; }
    bool OnlyCtrl() const { return Ctrl && !Shift && !Alt; }
};

// Message texts of the debugger, as the user reads them.
namespace texts {
inline constexpr const char* CompileFailed =
    "File has syntax error(s)\n\rCould NOT enter into debug mode !";
inline constexpr const char* ExceptionPrefix = "exception occured! terminating...\n\n[";
inline constexpr const char* Halted = "Execution is terminated due to \"HLT\" instruction";
inline constexpr const char* AddressLimit =
    "The parameter of this type instruction must be less than $FFFF";
inline constexpr const char* PcLimit = "Reg PC exceeds 64KB boundary";
// A strict run: PC reached memory the program neither placed nor wrote (then the address).
inline constexpr const char* OutsideProgram =
    "Execution left the program: no line of it placed or wrote the byte at ";

inline constexpr const char* StatusProcessing = "  Processing ...";
inline constexpr const char* StatusExecuting = "  Executing ...";
inline constexpr const char* StatusRunning = "  Executing ...   ";
inline constexpr const char* StatusBreak = "  Execution stopped due to  Alt+Break ...";
inline constexpr const char* StatusBreakpoint = "  Execution stopped due to breakpoint ...";
inline constexpr const char* StatusHalted = "Execution is terminated ...";
inline constexpr const char* StatusWaitingForInterrupt =
    "  HLT: waiting for an interrupt ...   Press Alt+Break to STOP";
inline constexpr const char* StatusPortError =
    "  Execution stopped due to Port Definition Error ...";
inline constexpr const char* StopHint = "            Press Alt+Break to STOP";

inline constexpr const char* NotYet = "This function is temporary disabled until next version!";
inline constexpr const char* EntranceError = "Error in entrance :\r\n\n";
inline constexpr const char* NothingEntered = "\u00BB You did NOT enter any thing ...";
inline constexpr const char* NotInWordRange = "\u00BB Address must be within word range ...";
inline constexpr const char* InvalidAddress = "\u00BB Invalid address value ...";
inline constexpr const char* QuoteMissing = "It seems that a quote is missing?";
inline constexpr const char* NotHex = "All the bytes must be hexadecimal.!\r\n(without any space)";
inline constexpr const char* NotFound = "Search criteria couldn't found.";
inline constexpr const char* InvalidNumber = "You have to enter a valid number.!";
inline constexpr const char* InstructionError = "Error in instruction.!\r\n";

inline constexpr const char* HintShiftCode =
    "[Shift+?]   A : Goto Address  O : Goto Origin  C : Caller  F : Fallow  N : New Origin  "
    "S : Search  L : Search Again";
inline constexpr const char* HintShiftMemory =
    "[Shift+?]   A : Goto Address   O : Goto Origin   S : Search   L : Search Again";
inline constexpr const char* HintCtrlCode =
    "[Ctrl+?]   Backspace : Undo   L/R arrows : Change pane   PageUp : 60 lines up   "
    "PageDown : 60 lines down";
inline constexpr const char* HintCtrlMemory =
    "[Ctrl+?]   L/R arrows : Change pane   PageUp : 60 lines up   PageDown : 60 lines down";

inline constexpr const char* HintRegisters =
    " Enter : regs change ; NumPad (+) : regs increment ; NumPad (-) : regs decrement";
inline constexpr const char* HintFlags = " Enter : flags toggle";
inline constexpr const char* HintStack = " Enter : stack data change";
inline constexpr const char* HintCode =
    " Enter : change current line  Insert : insert new line  Delete : delete current line  "
    "Home: beginning of code  End: end of code";
inline constexpr const char* HintMemory =
    " Enter : change data   Insert : insert byte(s) or string";
} // namespace texts

} // namespace vantrix
