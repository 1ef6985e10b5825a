/*
 * Checks IsPlainlyTextbookSyntax, which looks at a program's lines and answers whether it is
 * plainly written in the textbook dialect. Single-letter register pairs, EQU, DS and END count as
 * textbook marks, in either case. Default-dialect pair names, marks found only inside comments or
 * strings, PSW and SP, which both dialects share, and an empty source all give false.
 */
#include "core/assembler/textbook_hint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vantrix {
namespace {

// getline drops each '\n' and yields no element after a final newline, so "" gives no lines and
// "a\n" gives one.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Indentation matters here: one textbook mark counts when the line is tab-indented, but not with
// blank indentation. Two marks suffice with blanks.
TEST(TextbookHint, PlainlyTextbookSourcesAndTheOnesThatAreNot) {
    const struct {
        const char* Name;
        const char* Source;
        bool Textbook;
    } cases[] = {
        {"a lab program as printed",
         "COUNT\tEQU\t05H\n\tLXI\tH,2050H\n\tMVI\tB,COUNT\n"
         "LOOP:\tMOV\tM,B\n\tINX\tH\n\tDCR\tB\n\tJNZ\tLOOP\n\tHLT\n",
         true},
        {"one pair letter, tab-indented", "\tMVI B,05H\n\tLXI H,2050H\n\tHLT\n", true},
        {"two marks, indented with blanks", "        PUSH B\n        POP D\n", true},
        {"EQU and DS", "N EQU 10\nBUF: DS 16\n", true},
        {"lower case", "\tlxi h,2050h\n\tend\n", true},
        {"the default dialect",
         "        LXI HL,2050H\n        MVI B,05H\n        PUSH BC\n"
         "        HLT\n",
         false},
        {"the default dialect, tab-indented", "\tLXI HL,2050H\n\tDAD DE\n\tHLT\n", false},
        {"one typo in a default program", "        LXI H,2050H\n        MVI B,05H\n", false},
        {"marks only in comments and strings",
         "\tMVI A,05H ; LXI H,2050H\n        Db 'EQU', \"DW\" ; END\n\tHLT\n", false},
        {"PSW and SP are pairs in both dialects", "\tPUSH PSW\n\tLXI SP,3000H\n\tPOP PSW\n", false},
        {"nothing", "", false},
    };
    // The case name is streamed into the failure message so a failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainlyTextbookSyntax(Lines(c.Source)), c.Textbook) << c.Name;
}

} // namespace
} // namespace vantrix
