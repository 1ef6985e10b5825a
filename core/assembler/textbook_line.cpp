#include "core/assembler/textbook_line.h"

#include "core/assembler/expression.h"
#include "core/text/ascii.h"

#include <array>

namespace vantrix {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlankOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {

std::size_t SkipBlanksAndTabs(std::string_view line, std::size_t pos) {
    while (pos < line.size() && IsBlankOrTab(line[pos]))
        ++pos;
    return pos;
}

// A word of the label field: up to a blank, tab, ":" or ";".
std::size_t WordEnd(std::string_view line, std::size_t pos) {
    while (pos < line.size() && !IsBlankOrTab(line[pos]) && line[pos] != ':' && line[pos] != ';' &&
           line[pos] != '\'' && line[pos] != '"')
        ++pos;
    return pos;
}

// The characters the operand field is cut at, or that open a quote, a bracket or a comment.
constexpr auto SpecialCharacters = [] {
    std::array<bool, 256> table{};
    for (char c : std::string_view("'\"(),;/"))
        table[uint8_t(c)] = true;
    return table;
}();

bool IsSpecial(char c) {
    return SpecialCharacters[uint8_t(c)];
}

// "//" at pos: another simulator's comment.
bool IsSlashes(std::string_view line, std::size_t pos) {
    return line[pos] == '/' && pos + 1 < line.size() && line[pos + 1] == '/';
}

} // namespace

bool SplitTextbookLine(std::string_view line, TTextbookLine& out) {
    out.Clear();
    std::size_t pos = SkipBlanksAndTabs(line, 0);
    std::size_t end = pos;
    // Labels: each word that a colon follows.
    for (;;) {
        if (pos >= line.size() || line[pos] == ';') return true;
        if (IsSlashes(line, pos)) {
            out.ForeignComment = true;
            return true;
        }
        if (line[pos] == '#') { // "# ORG 2000": the word after the sign
            out.ForeignDirective = true;
            pos = SkipBlanksAndTabs(line, pos + 1);
            out.Mnemonic = line.substr(pos, WordEnd(line, pos) - pos);
            return true;
        }
        end = WordEnd(line, pos);
        if (end < line.size() && line[end] == ':') {
            out.Labels.push_back(line.substr(pos, end - pos));
            pos = SkipBlanksAndTabs(line, end + 1);
            continue;
        }
        break;
    }
    if (end == pos) end = pos + 1; // a statement cannot start with a quote: keep it as the word
    std::string_view word = line.substr(pos, end - pos);
    pos = SkipBlanksAndTabs(line, end);
    // NAME EQU value: the first word names a constant.
    const std::size_t next = WordEnd(line, pos);
    if (out.Labels.empty() && next > pos && ascii::SameText(line.substr(pos, next - pos), "EQU") &&
        (next >= line.size() || IsBlankOrTab(line[next]) || line[next] == ';')) {
        out.Name = word;
        word = line.substr(pos, next - pos);
        pos = SkipBlanksAndTabs(line, next);
    }
    out.Mnemonic = word;

    // Operands up to the comment, cut at the commas outside quotes and parentheses.
    if (pos >= line.size() || line[pos] == ';') return true;
    if (IsSlashes(line, pos)) {
        out.ForeignComment = true;
        return true;
    }
    std::size_t start = pos;
    int depth = 0;
    char quote = 0; // the quote character of the text being read, 0 outside
    for (; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (quote) {
            if (c == quote) {
                if (pos + 1 < line.size() && line[pos + 1] == quote)
                    ++pos;
                else
                    quote = 0;
            }
            continue;
        }
        if (!IsSpecial(c)) continue;
        if (c == '\'' || c == '"') {
            // '\'' is one character constant, not an apostrophe left open.
            if (EscapedCharacter(line.substr(pos)) >= 0)
                pos += 3;
            else
                quote = c;
        } else if (c == '/' && IsSlashes(line, pos)) {
            out.ForeignComment = true;
            break;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0) --depth;
        } else if (c == ',' && depth == 0) {
            out.Operands.push_back(TrimBlanks(line.substr(start, pos - start)));
            start = pos + 1;
        } else if (c == ';') {
            break;
        }
    }
    if (quote) {
        out.Error = quote == '\'' ? "Missing closing apostrophe: close the text with '"
                                  : "Missing closing quote: close the text with \"";
        return false;
    }
    out.Operands.push_back(TrimBlanks(line.substr(start, pos - start)));
    return true;
}

} // namespace vantrix
