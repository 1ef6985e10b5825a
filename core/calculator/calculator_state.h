#pragma once
// Numerra's number engine: unsigned 32-bit numbers typed and shown in base 16 or 10,
// operators applied strictly left to right. Standard C++ only.

#include <cstdint>
#include <string>

namespace numerra {

constexpr double MaxCalculatorValue = 4294967295.0;

enum TCalculatorError : uint8_t {
    ceNone = 0,
    ceOverflow = 1,
    ceDivByZero = 2,
    ceNegative = 3,
};

// The operations return false when the key is refused; the window then beeps and
// nothing else has changed.
struct TCalculatorState {
    double Value = 0;     // the number being typed or the last result
    double Operand = 0;   // left operand of PendingOp; after a result the last right operand
    bool NewEntry = true; // the next digit starts a new number
    char PendingOp = '=';
    char LastOp = '=';
    uint8_t Base = 16;     // 16 or 10
    uint8_t LogicMode = 0; // 0 arithmetic, 1 logical
    uint8_t ErrorState = ceNone;

    bool EnterDigit(char c);
    // op is one of + - * / | & ^ < > or =; anything else is refused.
    bool ApplyOperator(char op);
    bool Complement();
    bool Backspace();
    bool Clear();
    // Only 16 and 10 are bases; anything else is refused.
    bool SetBase(int base);
    std::string DisplayText();

private:
    void CheckRange();
};

// Integer part of a value, truncated toward zero, low 32 bits; 0 for values that are not
// finite (a chain of overflowing products ends there).
uint32_t IntegerPart(double value);

} // namespace numerra
