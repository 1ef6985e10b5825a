#pragma once
// How the textbook dialect cuts a source line: labels with their colons, a constant's name
// before EQU, the mnemonic or directive word, and the operands split at the commas that
// stand outside quotes and parentheses. Blanks and tabs separate alike; ";" outside quotes
// starts the comment.

#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

struct TTextbookLine {
    std::vector<std::string_view> Labels;   // names written with a colon, in line order
    std::string_view Name;                  // NAME EQU ...: the name (without a colon)
    std::string_view Mnemonic;              // empty when the line holds no statement
    std::vector<std::string_view> Operands; // trimmed; an empty one stands between two commas
    std::string Error;                      // the line cannot be cut (an open quote)
    // Another simulator's syntax: "//" started a comment; "#" stood before the statement
    // (Mnemonic holds the word after it, nothing else is cut).
    bool ForeignComment = false;
    bool ForeignDirective = false;

    void Clear() {
        Labels.clear();
        Name = {};
        Mnemonic = {};
        Operands.clear();
        Error.clear();
        ForeignComment = false;
        ForeignDirective = false;
    }
};

// Cuts line into out (cleared first, its capacity reused). False when out.Error is set.
bool SplitTextbookLine(std::string_view line, TTextbookLine& out);

inline bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

// The text with the blanks and tabs at both ends removed.
std::string_view TrimBlanks(std::string_view text);

} // namespace vantrix
