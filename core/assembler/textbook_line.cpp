#include "core/assembler/textbook_line.h"

#include "core/text/ascii.h"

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
           line[pos] != '\'')
        ++pos;
    return pos;
}

} // namespace

bool SplitTextbookLine(std::string_view line, TTextbookLine& out) {
    out.Clear();
    std::size_t pos = SkipBlanksAndTabs(line, 0);
    std::size_t end = pos;
    // Labels: each word that a colon follows.
    for (;;) {
        if (pos >= line.size() || line[pos] == ';') return true;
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
    std::size_t start = pos;
    int depth = 0;
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (quoted) {
            if (c == '\'') {
                if (pos + 1 < line.size() && line[pos + 1] == '\'')
                    ++pos;
                else
                    quoted = false;
            }
            continue;
        }
        if (c == '\'') {
            quoted = true;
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
    if (quoted) {
        out.Error = "Missing closing apostrophe: close the text with '";
        return false;
    }
    out.Operands.push_back(TrimBlanks(line.substr(start, pos - start)));
    return true;
}

} // namespace vantrix
