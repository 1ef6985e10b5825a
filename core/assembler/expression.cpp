/*
 * A recursive-descent evaluator for textbook-dialect operand expressions. Run calls Sum (+ -),
 * which calls Product (* / MOD), then Unary (signs, HIGH, LOW, under a nesting limit), then
 * Primary (parentheses, $, character constants, numbers, names); each level calls the next for its
 * operands. The parser tracks its position, the first error (later failures keep it), the first
 * pending and first failed names, and counts of names and tokens that show whether the text was
 * one bare name. A value not known yet reads as 0 with Pending set, and every result built from it
 * is pending too. The number reader, range checks and name test are exported helpers.
 */
#include "core/assembler/expression.h"

#include "core/assembler/assembler_state.h"
#include "core/text/ascii.h"
#include "core/text/source_codec.h"

namespace vantrix {

namespace {

using ascii::HexDigitValue;
using ascii::Upper;

// Digits may follow the first character but cannot start a name.
bool IsNameStart(char c) {
    return ascii::IsLetter(c) || c == '_' || c == '?' || c == '@';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || ascii::IsDigit(c);
}

// Intermediate values stay within 32 bits either side, so no chain of products overflows.
constexpr int64_t Limit = 0xFFFFFFFFLL;

// V is 0 when Pending is set: a placeholder until the name or $ is known.
struct TValue {
    int64_t V = 0;
    bool Pending = false;
};

// Each parser reads its text once from position 0; Run does not reset its state.
class TParser {
public:
    TParser(std::string_view text, uint32_t lc, bool lcKnown, TSymbolResolver& symbols)
        : Text_(text), Lc_(lc), LcKnown_(lcKnown), Symbols_(symbols) {}

    TExpressionResult Run() {
        TExpressionResult r;
        SkipBlanks();
        // Empty or all-blank text is an error rather than zero.
        if (Pos_ >= Text_.size()) return Fail("Value expected");
        const TValue v = Sum();
        if (Failed_) return Error_;
        SkipBlanks();
        // Text left after a complete expression is an error; "1 2" gives "Operator expected before
        // '2'".
        if (Pos_ < Text_.size()) {
            if (Text_[Pos_] == ')') return Fail("Unmatched ')': remove it or add '(' before it");
            return Fail("Operator expected before '" + Rest() + "'");
        }
        // "LOOP" is one name and one token; "LOOP+1" counts three tokens, and "(LOOP)" counts two
        // because the parenthesis counts as a primary.
        r.SingleName = NameCount_ == 1 && Tokens_ == 1;
        r.Value = v.V;
        r.Status = v.Pending ? TExpressionResult::esPending : TExpressionResult::esValue;
        if (v.Pending) r.PendingName = std::move(PendingName_);
        // A failed name outranks a pending one: the status becomes esFailed and PendingName holds
        // the failed name.
        if (!FailedName_.empty()) {
            r.Status = TExpressionResult::esFailed;
            r.PendingName = std::move(FailedName_);
        }
        return r;
    }

private:
    std::string_view Text_;
    std::size_t Pos_ = 0;
    uint32_t Lc_;
    bool LcKnown_;
    TSymbolResolver& Symbols_;
    std::string PendingName_;
    std::string FailedName_; // the first name read whose definition has an error
    int Depth_ = 0;          // parentheses and unary operators open around the reader
    bool Failed_ = false;
    TExpressionResult Error_;
    int NameCount_ = 0; // names read
    int Tokens_ = 0;    // values and operators read

    TExpressionResult Fail(std::string message) {
        // Only the first message is kept; later calls return that same result.
        if (!Failed_) {
            Failed_ = true;
            Error_.Status = TExpressionResult::esError;
            Error_.Error = std::move(message);
        }
        return Error_;
    }
    TValue FailValue(std::string message) {
        Fail(std::move(message));
        return {};
    }

    void SkipBlanks() {
        while (Pos_ < Text_.size() && (Text_[Pos_] == ' ' || Text_[Pos_] == '\t'))
            ++Pos_;
    }
    // The text from the position up to the next blank, quoted in messages.
    std::string Rest() const {
        std::size_t end = Pos_;
        while (end < Text_.size() && Text_[end] != ' ' && Text_[end] != '\t')
            ++end;
        return std::string(Text_.substr(Pos_, end - Pos_));
    }

    // The keyword operators, read as a whole word.
    bool AtWord(std::string_view word) {
        // word must be given in upper case, since only the text is raised; a following name
        // character rejects the match, so "MODE" is not MOD.
        if (Pos_ + word.size() > Text_.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (Upper(Text_[Pos_ + i]) != word[i]) return false;
        const std::size_t end = Pos_ + word.size();
        return end >= Text_.size() || !IsNameChar(Text_[end]);
    }

    TValue Checked(TValue v) {
        // Applied after each + - * step, keeping every value within ±FFFFFFFFh.
        if (v.V > Limit || v.V < -Limit) return FailValue("Value of the expression is too large");
        return v;
    }

    TValue Sum() {
        // Operators chain to the left: "10-3-2" is (10-3)-2 = 5.
        TValue left = Product();
        for (;;) {
            if (Failed_) return {};
            SkipBlanks();
            if (Pos_ >= Text_.size()) return left;
            const char op = Text_[Pos_];
            if (op != '+' && op != '-') return left;
            ++Pos_;
            ++Tokens_;
            const TValue right = Operand(op == '+' ? "'+'" : "'-'", &TParser::Product);
            if (Failed_) return {};
            left = Checked(
                {op == '+' ? left.V + right.V : left.V - right.V, left.Pending || right.Pending});
        }
    }

    TValue Product() {
        TValue left = Unary();
        for (;;) {
            // Failed_ is checked after each operand, because a failing reader returns a zero value
            // that must not be used.
            if (Failed_) return {};
            SkipBlanks();
            if (Pos_ >= Text_.size()) return left;
            int op = 0;
            if (Text_[Pos_] == '*' || Text_[Pos_] == '/') {
                op = Text_[Pos_];
                ++Pos_;
            } else if (AtWord("MOD")) {
                op = 'M';
                Pos_ += 3;
            } else {
                return left;
            }
            ++Tokens_;
            const char* name = op == '*' ? "'*'" : op == '/' ? "'/'" : "MOD";
            const TValue right = Operand(name, &TParser::Unary);
            if (Failed_) return {};
            const bool pending = left.Pending || right.Pending;
            if (op == '*') {
                int64_t product = 0;
                // Two factors near the limit overflow int64_t (FFFFFFFFh squared is beyond 2^63),
                // so the overflow is caught before Checked can see a wrapped value.
                if (__builtin_mul_overflow(left.V, right.V, &product))
                    return FailValue("Value of the expression is too large");
                left = Checked({product, pending});
            } else if (right.V == 0) {
                // A divisor that is not known yet is only a placeholder.
                if (!pending) return FailValue("Division by zero");
                left = {0, true};
            } else {
                // C++ division truncates toward zero: -7/2 is -3 and -7 MOD 2 is -1.
                left = {op == '/' ? left.V / right.V : left.V % right.V, pending};
            }
        }
    }

    // The value after a binary operator.
    TValue Operand(const char* op, TValue (TParser::*next)()) {
        SkipBlanks();
        // An operator at the end of the text gives, for example, "Value expected after '+'".
        if (Pos_ >= Text_.size()) return FailValue(std::string("Value expected after ") + op);
        return (this->*next)();
    }

    // Each level of parentheses and each unary operator passes here once: the depth limit
    // keeps a hostile line from exhausting the stack.
    TValue Unary() {
        // Every '(' reaches Unary again through Sum and Product, so each parenthesis level and
        // each sign adds one to Depth_.
        if (Depth_ >= MaxExpressionNesting)
            return FailValue("Expression nested too deeply: more than " +
                             std::to_string(MaxExpressionNesting) +
                             " parentheses or signs inside each other");
        ++Depth_;
        const TValue v = UnaryAt();
        --Depth_;
        return v;
    }

    TValue UnaryAt() {
        SkipBlanks();
        if (Pos_ >= Text_.size()) return FailValue("Value expected");
        const char c = Text_[Pos_];
        if (c == '+' || c == '-') {
            ++Pos_;
            ++Tokens_;
            const TValue v = Operand(c == '+' ? "'+'" : "'-'", &TParser::Unary);
            // Negation leaves the magnitude unchanged, so the result stays within Limit without
            // Checked.
            return {c == '-' ? -v.V : v.V, v.Pending};
        }
        for (const char* word : {"HIGH", "LOW"}) {
            if (!AtWord(word)) continue;
            Pos_ += std::string_view(word).size();
            ++Tokens_;
            const TValue v = Operand(word, &TParser::Unary);
            // HIGH and LOW take the low 16 bits first: HIGH 1234H is 12H and LOW -1 is FFH. Their
            // operand is a Unary, so HIGH X+1 means (HIGH X)+1.
            const int64_t w = v.V & 0xFFFF;
            return {word[0] == 'H' ? (w >> 8) : (w & 0xFF), v.Pending};
        }
        return Primary();
    }

    TValue Primary() {
        // UnaryAt has already checked that a character is left at Pos_.
        const char c = Text_[Pos_];
        ++Tokens_;
        if (c == '(') {
            ++Pos_;
            SkipBlanks();
            if (Pos_ >= Text_.size() || Text_[Pos_] == ')')
                return FailValue("Value expected inside '( )'");
            const TValue v = Sum();
            if (Failed_) return {};
            SkipBlanks();
            if (Pos_ >= Text_.size() || Text_[Pos_] != ')')
                return FailValue("Missing ')': every '(' needs its ')'");
            ++Pos_;
            return v;
        }
        if (c == ')') return FailValue("Unmatched ')': remove it or add '(' before it");
        // A $ followed by a name character is not the location counter; '$' does not start a name,
        // so such text reaches the unexpected-character error.
        if (c == '$' && (Pos_ + 1 >= Text_.size() || !IsNameChar(Text_[Pos_ + 1]))) {
            ++Pos_;
            if (!LcKnown_) {
                // An unknown counter acts like a name further down; "$" is recorded only when no
                // pending name came first.
                if (PendingName_.empty()) PendingName_ = "$";
                return {0, true};
            }
            return {int64_t(Lc_), false};
        }
        if (c == '\'') return Character();
        if (ascii::IsDigit(c)) {
            const std::size_t start = Pos_;
            // The token takes every name character, so suffixes and hex letters are included
            // ("0FFH", "0x1F"); a token like "12AB" is read whole and refused by
            // ReadTextbookNumber.
            while (Pos_ < Text_.size() && (IsNameChar(Text_[Pos_])))
                ++Pos_;
            int64_t value = 0;
            std::string error;
            if (!ReadTextbookNumber(Text_.substr(start, Pos_ - start), value, error))
                return FailValue(error);
            return {value, false};
        }
        if (IsNameStart(c)) {
            const std::size_t start = Pos_;
            while (Pos_ < Text_.size() && IsNameChar(Text_[Pos_]))
                ++Pos_;
            return Name(Text_.substr(start, Pos_ - start));
        }
        return FailValue("Unexpected '" + Rest() + "' in the expression");
    }

    TValue Name(std::string_view name) {
        ++NameCount_;
        const TSymbolValue s = Symbols_.Resolve(name);
        if (s.State == TSymbolValue::svKnown) return {s.Value, false};
        if (s.State == TSymbolValue::svFailed) {
            if (FailedName_.empty()) FailedName_ = name;
            return {0, true};
        }
        if (s.State == TSymbolValue::svPending) {
            if (PendingName_.empty()) PendingName_ = name;
            return {0, true};
        }
        // FFH: a hexadecimal number that does not start with a digit.
        if (name.size() >= 2 && Upper(name.back()) == 'H') {
            bool hex = true;
            for (std::size_t i = 0; i + 1 < name.size(); ++i)
                if (HexDigitValue(name[i]) < 0) hex = false;
            if (hex)
                return FailValue("Number must start with a digit: write 0" + std::string(name));
        }
        return FailValue("Undefined label '" + std::string(name) + "'");
    }

    // 'A' or 'AB' (high byte first); '' inside stands for one apostrophe.
    TValue Character() {
        const std::size_t start = Pos_;
        std::string chars;
        // "''" closes at once with nothing inside and gets the empty-constant error; "''''" is one
        // apostrophe.
        ++Pos_;
        for (;;) {
            if (Pos_ >= Text_.size())
                return FailValue("Character constant not closed: write 'A' with both apostrophes");
            if (Text_[Pos_] == '\'') {
                if (Pos_ + 1 < Text_.size() && Text_[Pos_ + 1] == '\'') {
                    chars += '\'';
                    Pos_ += 2;
                    continue;
                }
                ++Pos_;
                break;
            }
            chars += Text_[Pos_++];
        }
        std::string codes;
        if (!text::Utf8ToLatin1Codes(chars, codes)) return FailValue(NotLatin1Message);
        if (codes.empty()) return FailValue("Empty character constant '': write one character");
        if (codes.size() > 2)
            return FailValue("Character constant " +
                             std::string(Text_.substr(start, Pos_ - start)) +
                             " is too long: use DB for strings");
        int64_t v = uint8_t(codes[0]);
        // Two characters pack high first: 'AB' is 4142h.
        if (codes.size() == 2) v = (v << 8) | uint8_t(codes[1]);
        return {v, false};
    }
};

} // namespace

bool ReadTextbookNumber(std::string_view token, int64_t& value, std::string& error) {
    const std::string text(token);
    // value is written only on success; a digit beyond the base or an empty body gives false
    // without a message, so the caller supplies one.
    auto digitsIn = [&](std::string_view digits, int base) {
        if (digits.empty()) return false;
        int64_t v = 0;
        for (char c : digits) {
            const int d = HexDigitValue(c);
            if (d < 0 || d >= base) return false;
            v = v * base + d;
            // The "too large" message is set here first; the checks after each branch keep it
            // because they set a message only when none is present yet.
            if (v > Limit) {
                error = "Number " + text + " is too large";
                return false;
            }
        }
        value = v;
        return true;
    };
    auto allHex = [](std::string_view digits) {
        for (char c : digits)
            if (HexDigitValue(c) < 0) return false;
        return !digits.empty();
    };
    // A 0x prefix needs at least one character after it; "0x" alone falls through to the suffix
    // checks and fails as a decimal number.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        if (digitsIn(token.substr(2), 16)) return true;
        if (error.empty()) error = "'" + text + "' is not a hexadecimal number";
        return false;
    }
    // The last letter chooses the base and is dropped from the digits; "12D" is decimal 12 and
    // "17Q" is octal 15.
    const char last = Upper(token.back());
    const std::string_view body = token.substr(0, token.size() - 1);
    bool ok = false;
    switch (last) {
    case 'H':
        ok = digitsIn(body, 16);
        if (!ok && error.empty()) error = "'" + text + "' is not a hexadecimal number";
        break;
    case 'D':
        ok = digitsIn(body, 10);
        if (!ok && error.empty()) error = "'" + text + "' is not a decimal number";
        break;
    case 'B':
        ok = digitsIn(body, 2);
        if (!ok && error.empty()) {
            error = "'" + text + "' is not a binary number";
            // B and D are also hex digits, so "12B" fails as binary and gets the hint "write 12BH
            // for hexadecimal".
            if (allHex(token)) error += ": write " + text + "H for hexadecimal";
        }
        break;
    case 'O':
    case 'Q':
        ok = digitsIn(body, 8);
        if (!ok && error.empty()) error = "'" + text + "' is not an octal number";
        break;
    default:
        // With no suffix the whole token is decimal; "1F" fails and gets the hexadecimal hint.
        ok = digitsIn(token, 10);
        if (!ok && error.empty()) {
            error = "'" + text + "' is not a decimal number";
            if (allHex(token)) error += ": write " + text + "H for hexadecimal";
        }
        break;
    }
    return ok;
}

std::string ByteRangeError(int64_t value) {
    // Negative values count as two's-complement forms: -1 fits a byte, and so does 255, but 256
    // does not.
    if (value >= -128 && value <= 0xFF) return {};
    return "Value " + std::to_string(value) + " does not fit in a byte";
}

std::string WordRangeError(int64_t value) {
    if (value >= -32768 && value <= 0xFFFF) return {};
    return "Value " + std::to_string(value) + " does not fit in a word";
}

bool IsTextbookName(std::string_view text) {
    if (text.empty() || !IsNameStart(text[0])) return false;
    for (char c : text)
        if (!IsNameChar(c)) return false;
    return true;
}

TExpressionResult EvaluateExpression(std::string_view text, uint32_t locationCounter,
                                     TSymbolResolver& symbols, bool counterKnown) {
    return TParser(text, locationCounter, counterKnown, symbols).Run();
}

} // namespace vantrix
