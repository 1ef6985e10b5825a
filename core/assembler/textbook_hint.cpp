/*
 * Scans the source lines, each cut by SplitTextbookLine, for statements only the textbook dialect
 * writes, counting them and noting whether any statement line starts with a tab; it answers true
 * as soon as two marks, or one mark and a tab-indented statement, are seen.
 */
#include "core/assembler/textbook_hint.h"

#include "core/assembler/textbook_line.h"
#include "core/text/ascii.h"

#include <string_view>

namespace vantrix {

namespace {

bool OneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (ascii::SameText(word, w)) return true;
    return false;
}

// A statement only the textbook dialect has.
bool TextbookMark(const TTextbookLine& line) {
    if (!line.Name.empty() || OneOf(line.Mnemonic, {"EQU", "DW", "DS", "END"})) return true;
    // The default dialect names the pairs BC, DE and HL.
    return OneOf(line.Mnemonic, {"LXI", "DAD", "INX", "DCX", "PUSH", "POP", "LDAX", "STAX"}) &&
           !line.Operands.empty() && OneOf(line.Operands.front(), {"B", "D", "H"});
}

} // namespace

bool IsPlainlyTextbookSyntax(std::span<const std::string> lines) {
    int marks = 0;
    bool tabIndented = false;
    TTextbookLine cut;
    for (const std::string& text : lines) {
        // Lines that fail to cut, or that carry another simulator's "//" comment or "#" directive,
        // count neither as marks nor as tab-indented.
        if (!SplitTextbookLine(text, cut) || cut.ForeignComment || cut.ForeignDirective) continue;
        if (TextbookMark(cut)) ++marks;
        if (!text.empty() && text.front() == '\t' && !cut.Mnemonic.empty()) tabIndented = true;
        if (marks >= 2 || (marks == 1 && tabIndented)) return true;
    }
    return false;
}

} // namespace vantrix
