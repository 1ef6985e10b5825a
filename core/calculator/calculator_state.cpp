#include "core/calculator/calculator_state.h"

#include <cmath>

namespace numerra {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsBinaryOperator(char op) {
    switch (op) {
    case '=':
    case '+':
    case '-':
    case '*':
    case '/':
    case '|':
    case '&':
    case '^':
    case '<':
    case '>': return true;
    default: return false;
    }
}

} // namespace

uint32_t IntegerPart(double value) {
    if (!std::isfinite(value)) return 0;
    // fmod keeps the low 32 bits exact for any magnitude a double can hold, so no
    // conversion below ever leaves the range of its target type.
    double low = std::fmod(std::trunc(value), 4294967296.0);
    if (low < 0) low += 4294967296.0;
    return static_cast<uint32_t>(low);
}

bool TCalculatorState::EnterDigit(char c) {
    int d = DigitValue(c);
    if (d < 0 || d >= Base) return false;
    if (NewEntry) {
        Operand = Value;
        Value = 0;
    }
    NewEntry = false;
    double next = Base * Value + d;
    if (next > MaxCalculatorValue) {
        CheckRange();
        return false;
    }
    Value = next;
    CheckRange();
    return true;
}

bool TCalculatorState::ApplyOperator(char op) {
    if (!IsBinaryOperator(op)) return false;
    // Two operators in a row keep the first one.
    if (NewEntry && PendingOp != '=') return true;

    double keep = Value;
    if (PendingOp == '=' && op == '=') {
        // A repeated "=" applies the last operator again with the kept operand on the left.
        PendingOp = LastOp;
        keep = Operand;
    }
    const double l = Operand;
    const double r = Value;
    switch (PendingOp) {
    case '=': break;
    case '+': Value = l + r; break;
    case '-': Value = l - r; break;
    case '*': Value = l * r; break;
    case '/':
        if (r == 0) {
            ErrorState = ceDivByZero;
            Value = 0;
        } else {
            Value = l / r;
        }
        break;
    case '&': Value = IntegerPart(l) & IntegerPart(r); break;
    case '|': Value = IntegerPart(l) | IntegerPart(r); break;
    case '^': Value = IntegerPart(l) ^ IntegerPart(r); break;
    case '<': Value = static_cast<uint32_t>(IntegerPart(l) << (IntegerPart(r) % 32)); break;
    case '>': Value = IntegerPart(l) >> (IntegerPart(r) % 32); break;
    }
    Operand = keep;
    LastOp = PendingOp;
    NewEntry = true;
    PendingOp = op;
    CheckRange();
    return true;
}

bool TCalculatorState::Complement() {
    Value = static_cast<uint32_t>(~IntegerPart(Value));
    NewEntry = false;
    CheckRange();
    return true;
}

bool TCalculatorState::Backspace() {
    if (NewEntry || ErrorState != ceNone || !(Value > 0)) return false;
    Value = std::trunc(std::trunc(Value) / Base);
    return true;
}

bool TCalculatorState::Clear() {
    if (ErrorState != ceNone) {
        ErrorState = ceNone;
        Operand = 0;
        NewEntry = true;
    }
    Value = 0;
    if (NewEntry) {
        PendingOp = '=';
        LastOp = '=';
    }
    return true;
}

bool TCalculatorState::SetBase(int base) {
    if (base != 16 && base != 10) return false;
    Base = static_cast<uint8_t>(base);
    return true;
}

// The window shows DisplayText after every operation; checking here as well keeps the
// error state right for callers that read the text only at the end.
void TCalculatorState::CheckRange() {
    if (!(Value <= MaxCalculatorValue))
        ErrorState = ceOverflow;
    else if (Value < 0)
        ErrorState = ceNegative;
}

std::string TCalculatorState::DisplayText() {
    CheckRange();
    switch (ErrorState) {
    case ceOverflow: return "overflow";
    case ceDivByZero: return "div by 0";
    case ceNegative: return "less than 0";
    default: break;
    }
    uint32_t v = IntegerPart(Value);
    if (v == 0) return "0";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    const uint32_t base = Base == 10 ? 10 : 16;
    while (v != 0) {
        text.insert(text.begin(), digits[v % base]);
        v /= base;
    }
    return text;
}

} // namespace numerra
