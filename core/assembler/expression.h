#pragma once
// Operand expressions of the textbook (Intel) dialect: numbers with H, D, B, O/Q suffixes or a
// 0x prefix, character constants, names of labels and EQU constants, $ for the location
// counter, + - * / MOD, HIGH and LOW, and parentheses. Upper and lower case alike.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrix {

// What a name in an expression stands for at the moment it is read.
struct TSymbolValue {
    enum TState : uint8_t {
        svUndefined, // no label or constant of that name anywhere in the program
        svPending,   // defined, but its value is not known yet (a label further down)
        svKnown,
        svFailed, // a constant whose own definition has an error (reported on its line)
    };
    TState State = svUndefined;
    int32_t Value = 0;
};

// Looks names up for the evaluator; the assembler answers from its label table.
class TSymbolResolver {
public:
    virtual TSymbolValue Resolve(std::string_view name) = 0;

protected:
    ~TSymbolResolver() = default;
};

struct TExpressionResult {
    enum TStatus : uint8_t {
        esValue,   // Value holds the result
        esPending, // well formed, but a name's value is not known yet
        esError,   // Error says what is wrong and how to fix it
        esFailed,  // well formed, but a name it reads has an error of its own (PendingName)
    };
    TStatus Status = esValue;
    int64_t Value = 0;
    std::string Error;
    // The expression is one name and nothing else (a plain label operand).
    bool SingleName = false;
    // esPending: the first name whose value is not known yet ("$" when that was it);
    // esFailed: the first name that has an error.
    std::string PendingName;
};

// Parentheses and unary operators nested deeper than this are refused as an error.
constexpr int MaxExpressionNesting = 256;

// Evaluates text; `locationCounter` is the value of $ (not known yet when `counterKnown` is
// false: $ is then pending like a name further down). Blanks and tabs between tokens are
// ignored.
TExpressionResult EvaluateExpression(std::string_view text, uint32_t locationCounter,
                                     TSymbolResolver& symbols, bool counterKnown = true);

// Reads one number token (digits with an optional suffix or 0x prefix) as the textbook
// dialect writes it. Returns false and sets `error` when it is not a valid number.
bool ReadTextbookNumber(std::string_view token, int64_t& value, std::string& error);

// The range checks of an operand: a byte takes -128..255, a word -32768..65535. The message
// is empty when the value fits.
std::string ByteRangeError(int64_t value);
std::string WordRangeError(int64_t value);

// A name as the textbook dialect writes it: a letter, "_", "?" or "@", then letters, digits
// and those characters.
bool IsTextbookName(std::string_view text);

} // namespace vantrix
