#pragma once
// The calculator's commands, by their numbers in the window's key table, and what each one
// does to the number state. The window maps keys and buttons to these; the scripting mode of
// the program maps characters of a key script to the same commands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator/calculator_state.h"

namespace numerra {

enum TCalculatorCommand : int {
    cmNone = 0,
    cmClear = 7,
    cmDigit0 = 48, // 48..57: digits 0-9
    cmEquals = 61,
    cmDigitA = 65, // 65..70: digits A-F
    cmBaseIndicator = 501,
    cmOperator1 = 503, // + or |
    cmOperator2 = 504, // - or &
    cmOperator3 = 505, // * or ^
    cmOperator4 = 506, // / or ~
    cmShiftLeftButton = 507,
    cmShiftRightButton = 508,
    cmKeyPlus = 509,
    cmKeyMinus = 510,
    cmKeyMultiply = 511,
    cmKeyDivide = 512,
    cmKeyOr = 513,
    cmKeyAnd = 514,
    cmKeyXor = 515,
    cmKeyComplement = 516,
    cmKeyShiftLeft = 517,
    cmKeyShiftRight = 518,
    cmToggleBase = 1400,
    cmBaseHex = 1401,
    cmBaseDec = 1402,
    cmToggleOnTop = 1403,
    cmBackspace = 1404,
    cmSwitchMode = 1405,
};

enum class TCommandResult {
    crDone,      // applied (or an operator outside its mode, which does nothing at all)
    crBeep,      // refused: the window beeps
    crNotEngine, // a window command (always on top) or an unknown number
};

TCommandResult ExecuteCalculatorCommand(TCalculatorState& state, int command);

// Runs commands in order as the window would; returns how many were refused (beeps).
int ExecuteCalculatorCommands(TCalculatorState& state, const std::vector<int>& commands);

// Caption of operator button 503..506 in the given mode ("+" or "|", ...).
const char* OperatorCaption(int command, int logicMode);

// The command a typed character stands for: 0-9, a-f, A-F, + - * / | & ^ ~ < > =.
// cmNone for any other character.
int CommandForKeyChar(char c);

// A key script: characters as above plus {clr} {bs} {base} {hex} {dec} {mode} for
// Delete, Backspace, Space, Ctrl+H, Ctrl+D and Ctrl+S. nullopt, with a message in
// *error, for an unknown character or name.
std::optional<std::vector<int>> ParseKeyScript(std::string_view script, std::string* error);

} // namespace numerra
