/*
 * Turns command numbers, from the window or from a parsed key script, into calls on
 * TCalculatorState and tells the window whether to beep. ExecuteCalculatorCommand handles the two
 * digit ranges by arithmetic, then dispatches the rest. The four operator buttons change meaning
 * with LogicMode, while typed operator keys act only in their own mode. ParseKeyScript builds a
 * command list through CommandForKeyChar and a small name table. ExecuteCalculatorCommands replays
 * that list, reading the display text after each command as the window does.
 */
#include "core/calculator/calculator_commands.h"

#include <algorithm>
#include <cctype>

namespace numerra {

namespace {

TCommandResult Result(bool accepted) {
    // A refused state operation (false) becomes a beep.
    return accepted ? TCommandResult::crDone : TCommandResult::crBeep;
}

// An operator key outside its mode does nothing, without a beep.
TCommandResult InMode(TCalculatorState& state, int mode, char op) {
    // Mode 0 is arithmetic and 1 is logical. Typing '|' in mode 0 returns crDone and leaves the
    // state untouched.
    if (state.LogicMode != mode) return TCommandResult::crDone;
    return Result(state.ApplyOperator(op));
}

} // namespace

TCommandResult ExecuteCalculatorCommand(TCalculatorState& state, int command) {
    // Digit commands are contiguous: 55 enters '7' and 67 enters 'C'. EnterDigit refuses a digit
    // not below the base, so 'C' in base 10 beeps.
    if (command >= cmDigit0 && command <= cmDigit0 + 9)
        return Result(state.EnterDigit(static_cast<char>('0' + command - cmDigit0)));
    if (command >= cmDigitA && command <= cmDigitA + 5)
        return Result(state.EnterDigit(static_cast<char>('A' + command - cmDigitA)));

    switch (command) {
    case cmOperator1: return Result(state.ApplyOperator(state.LogicMode ? '|' : '+'));
    case cmOperator2: return Result(state.ApplyOperator(state.LogicMode ? '&' : '-'));
    case cmOperator3: return Result(state.ApplyOperator(state.LogicMode ? '^' : '*'));
    case cmOperator4:
        // In logic mode the fourth button is complement, not an operator.
        return Result(state.LogicMode ? state.Complement() : state.ApplyOperator('/'));
    case cmKeyPlus: return InMode(state, 0, '+');
    case cmKeyMinus: return InMode(state, 0, '-');
    case cmKeyMultiply: return InMode(state, 0, '*');
    case cmKeyDivide: return InMode(state, 0, '/');
    case cmKeyOr: return InMode(state, 1, '|');
    case cmKeyAnd: return InMode(state, 1, '&');
    case cmKeyXor: return InMode(state, 1, '^');
    case cmKeyComplement:
        if (state.LogicMode != 1) return TCommandResult::crDone;
        return Result(state.Complement());
    case cmShiftLeftButton:
    case cmKeyShiftLeft: return InMode(state, 1, '<');
    case cmShiftRightButton:
    case cmKeyShiftRight: return InMode(state, 1, '>');
    case cmEquals: return Result(state.ApplyOperator('='));
    case cmClear: return Result(state.Clear());
    case cmBackspace: return Result(state.Backspace());
    case cmBaseIndicator:
    // The argument is always 16 or 10, both of which SetBase accepts, so toggling never beeps.
    case cmToggleBase: return Result(state.SetBase(state.Base == 16 ? 10 : 16));
    case cmBaseHex:
        // Choosing the base that is already set is silent and changes nothing.
        if (state.Base == 10) state.SetBase(16);
        return TCommandResult::crDone;
    case cmBaseDec:
        if (state.Base == 16) state.SetBase(10);
        return TCommandResult::crDone;
    case cmSwitchMode:
        // Only LogicMode changes; Value and the pending operator stay as they are.
        state.LogicMode = state.LogicMode == 0 ? 1 : 0;
        return TCommandResult::crDone;
    // Numbers the engine does not handle, such as cmToggleOnTop, go back to the window.
    default: return TCommandResult::crNotEngine;
    }
}

int ExecuteCalculatorCommands(TCalculatorState& state, const std::vector<int>& commands) {
    int beeps = 0;
    for (int command : commands) {
        if (ExecuteCalculatorCommand(state, command) == TCommandResult::crBeep) ++beeps;
        // The text is discarded. The call matters because DisplayText runs the range check that
        // sets the error state.
        state.DisplayText();
    }
    return beeps;
}

const char* OperatorCaption(int command, int logicMode) {
    // Row 0 holds the arithmetic captions and row 1 the logic ones; the column is command minus
    // cmOperator1. cmOperator3 in logic mode gives "^".
    static constexpr const char* captions[2][4] = {{"+", "-", "*", "/"}, {"|", "&", "^", "~"}};
    if (command < cmOperator1 || command > cmOperator4) return "";
    return captions[logicMode ? 1 : 0][command - cmOperator1];
}

int CommandForKeyChar(char c) {
    if (c >= '0' && c <= '9') return cmDigit0 + (c - '0');
    if (c >= 'A' && c <= 'F') return cmDigitA + (c - 'A');
    // Lower-case hex letters map to the same commands as upper case.
    if (c >= 'a' && c <= 'f') return cmDigitA + (c - 'a');
    switch (c) {
    case '+': return cmKeyPlus;
    case '-': return cmKeyMinus;
    case '*': return cmKeyMultiply;
    case '/': return cmKeyDivide;
    case '|': return cmKeyOr;
    case '&': return cmKeyAnd;
    case '^': return cmKeyXor;
    case '~': return cmKeyComplement;
    case '<': return cmKeyShiftLeft;
    case '>': return cmKeyShiftRight;
    case '=': return cmEquals;
    default: return cmNone;
    }
}

std::optional<std::vector<int>> ParseKeyScript(std::string_view script, std::string* error) {
    // Names for keys that have no single character. They are compared after lower-casing, so
    // "{CLR}" also works.
    static constexpr struct {
        std::string_view Name;
        int Command;
    } names[] = {{"clr", cmClear},   {"bs", cmBackspace}, {"base", cmToggleBase},
                 {"hex", cmBaseHex}, {"dec", cmBaseDec},  {"mode", cmSwitchMode}};
    std::vector<int> commands;
    auto fail = [&](std::string message) -> std::optional<std::vector<int>> {
        // error may be null; the message is then dropped, but nullopt still reports the failure.
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    for (size_t i = 0; i < script.size(); ++i) {
        char c = script[i];
        if (c == '{') {
            size_t end = script.find('}', i + 1);
            if (end == std::string_view::npos)
                return fail("unclosed key name at position " + std::to_string(i + 1));
            // The text between the braces: "{Hex}" gives "hex", which is cmBaseHex. "{}" gives an
            // empty name and fails as unknown.
            std::string name(script.substr(i + 1, end - i - 1));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            auto it = std::find_if(std::begin(names), std::end(names),
                                   [&](const auto& entry) { return entry.Name == name; });
            if (it == std::end(names)) return fail("unknown key name {" + name + "}");
            commands.push_back(it->Command);
            // The loop's increment then moves past the '}'.
            i = end;
            continue;
        }
        int command = CommandForKeyChar(c);
        // Any other character, a space included, fails the whole script. No partial list is
        // returned.
        if (command == cmNone)
            return fail(std::string("unknown key character '") + c + "' at position " +
                        std::to_string(i + 1));
        commands.push_back(command);
    }
    return commands;
}

} // namespace numerra
