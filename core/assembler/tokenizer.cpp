/*
 * Splits one source line into tokens that cover it byte for byte, and maps each token kind, or
 * editor role, to an index into a fixed attribute table. Tokenize moves a single position along
 * the line and picks a branch by the character at that position. Word runs go to KeywordKind,
 * which looks in a table built once from the three keyword lists and, in a non-default dialect,
 * also in that dialect's directive table. The numbers returned by AttributeIndexOf and
 * AttributeIndexOfRole are positions in DefaultAttributes, so those three must change together.
 */
#include "core/assembler/tokenizer.h"

#include "core/assembler/statement_table.h"
#include "core/text/ascii.h"
#include "core/text/source_codec.h"

#include <algorithm>
#include <unordered_map>

namespace vantrix {

const std::array<const char*, 5> DirectiveKeywords = {"DB", "ORG", "KICKOFF", "FILLBYTE",
                                                      "FILLBYTESTEP"};
const std::array<const char*, 14> RegisterKeywords = {"A", "B",  "C",  "D",  "E",  "H",  "L",
                                                      "M", "SP", "PC", "BC", "DE", "HL", "PSW"};
const std::array<const char*, 80> ReservedKeywords = {
    "ACI",  "ADC", "ADD",  "ADI",  "ANA",  "ANI", "CALL", "CC",  "CM",   "CMA", "CMC",  "CMP",
    "CNC",  "CNZ", "CP",   "CPE",  "CPI",  "CPO", "CZ",   "DAA", "DAD",  "DCR", "DCX",  "DI",
    "EI",   "HLT", "IN",   "INR",  "INX",  "JC",  "JM",   "JMP", "JNC",  "JNZ", "JP",   "JPE",
    "JPO",  "JZ",  "LDA",  "LDAX", "LHLD", "LXI", "MOV",  "MVI", "NOP",  "ORA", "ORI",  "OUT",
    "PCHL", "POP", "PUSH", "RAL",  "RAR",  "RC",  "RET",  "RIM", "RLC",  "RM",  "RNC",  "RNZ",
    "RP",   "RPE", "RPO",  "RRC",  "RST",  "RZ",  "SBB",  "SBI", "SHLD", "SIM", "SPHL", "STA",
    "STAX", "STC", "SUB",  "SUI",  "XCHG", "XRA", "XRI",  "XTHL"};

const char* const HighlighterLanguageName = "I8085 Assembly Language";
const char* const HighlighterDefaultFilter = "I8085 Assembly Files (*.85)|*.85";

namespace {

using ascii::IsDigit;
using ascii::IsHexDigit;

// Letters of a word in the highlighter's sense: "_" counts as one.
bool IsLetter(char c) {
    return ascii::IsLetter(c) || c == '_';
}

TTokenKind KeywordKind(std::string_view run, TDialect dialect) {
    // The table is built on the first call only. emplace keeps the first entry for a repeated key,
    // so a word in two lists would keep the kind of the earlier list: directives, then registers,
    // then reserved words.
    static const std::unordered_map<std::string, TTokenKind> keywords = [] {
        std::unordered_map<std::string, TTokenKind> m;
        for (const char* k : DirectiveKeywords)
            m.emplace(k, TTokenKind::tkDirective);
        for (const char* k : RegisterKeywords)
            m.emplace(k, TTokenKind::tkRegister);
        for (const char* k : ReservedKeywords)
            m.emplace(k, TTokenKind::tkReservedWord);
        return m;
    }();
    if (run.size() > 12) return TTokenKind::tkIdentifier; // longer than any keyword
    // Matching ignores case: "mov" and "Mov" are both looked up as "MOV".
    const std::string key = ascii::UpperText(run);
    auto it = keywords.find(key);
    if (it != keywords.end()) return it->second;
    // Only words found in none of the shared lists are tried as the dialect's own directives.
    if (dialect != TDialect::dlDefault && asmline::FindDirective(key, dialect))
        return TTokenKind::tkDirective;
    return TTokenKind::tkIdentifier;
}

// Bytes of the UTF-8 character at pos (1 for a byte that does not begin one).
std::size_t CharLength(std::string_view line, std::size_t pos) {
    char32_t code = 0;
    return text::NextCharacter(line, pos, code);
}

} // namespace

std::vector<TToken> Tokenize(std::string_view line, TDialect dialect) {
    std::vector<TToken> tokens;
    const std::size_t n = line.size();
    std::size_t pos = 0;
    while (pos < n) {
        const std::size_t start = pos;
        const char c = line[pos];
        const auto u = uint8_t(c);
        TTokenKind kind;
        // Line ends become space tokens. A CR LF pair is a single token of length 2.
        if (c == '\n') {
            kind = TTokenKind::tkSpace;
            ++pos;
        } else if (c == '\r') {
            kind = TTokenKind::tkSpace;
            ++pos;
            if (pos < n && line[pos] == '\n') ++pos;
        } else if (u >= 1 && u <= 32) {
            kind = TTokenKind::tkSpace;
            ++pos;
            while (pos < n && uint8_t(line[pos]) >= 1 && uint8_t(line[pos]) <= 32)
                ++pos;
        } else if (c == ';' || c == '\'' || (c == '"' && dialect != TDialect::dlDefault)) {
            // The textbook dialect takes double-quoted strings as well.
            kind = c == ';' ? TTokenKind::tkComment : TTokenKind::tkString;
            // The token ends just after the next occurrence of the same character, or at the end
            // of the line if there is none. So a comment stops at a second ';', and "'AB" with no
            // closing quote is one string token of 3 bytes.
            const std::size_t close = line.find(c, pos + 1);
            pos = close == std::string_view::npos ? n : close + 1;
        } else if (IsDigit(c)) {
            kind = TTokenKind::tkNumber;
            ++pos;
            while (pos < n && IsHexDigit(line[pos]))
                ++pos;
            if (pos < n && (line[pos] == 'H' || line[pos] == 'h')) ++pos;
        } else if (IsLetter(c)) {
            while (pos < n && IsLetter(line[pos]))
                ++pos;
            // The kind comes from the letter run alone, and trailing digits are then added to the
            // same token. So "MOV2" is a 4-byte reserved word and "A1" is a register.
            kind = KeywordKind(line.substr(start, pos - start), dialect);
            while (pos < n && (IsLetter(line[pos]) || IsDigit(line[pos])))
                ++pos;
        } else if (c == '#') {
            ++pos;
            // '#' followed by digits is a string token covering both, e.g. "#12" is 3 bytes. A
            // lone '#' is a one-byte symbol.
            kind = pos < n && IsDigit(line[pos]) ? TTokenKind::tkString : TTokenKind::tkSymbol;
            while (pos < n && IsDigit(line[pos]))
                ++pos;
        } else if (c == '$' || c == '`' || u == 0 || u >= 127) {
            kind = TTokenKind::tkUnknown;
            // A byte from 0x80 up takes its whole UTF-8 character, so tokens never split a
            // character. '$', '`', NUL and DEL take one byte.
            pos += u >= 0x80 ? CharLength(line, pos) : 1;
        } else {
            kind = TTokenKind::tkSymbol;
            ++pos;
        }
        // Each token starts where the previous one ended, so the lengths add up to line.size().
        tokens.push_back(TToken{start, pos - start, kind});
    }
    return tokens;
}

const std::array<THighlightAttribute, AttributeCount>& DefaultAttributes() {
    // Entries must stay in the order that AttributeIndexOf and AttributeIndexOfRole use: reserved
    // word is at 3, before number.
    static const std::array<THighlightAttribute, AttributeCount> attributes = {{
        {"Comment", false, true, 0xC0C0C0, 0x008080},
        {"Directive", false, false, 0x00FF00, 0x008080},
        {"Identifier", false, false, 0x00FFFF, 0x008080},
        {"Reserved word", true, false, 0x000000, 0x008080},
        {"Number", false, false, 0x800000, 0x008080},
        {"Register", false, false, 0x0000FF, 0x008080},
        {"Space", false, false, 0x008080, 0x008080},
        {"String", false, false, 0xFFFF00, 0x008080},
        {"Symbol", false, false, 0x000080, 0x008080},
    }};
    return attributes;
}

// Unknown tokens are painted like identifiers (2). Reserved words use 3 although their enumerator
// comes later. The final -1 covers values outside the enumerators.
int AttributeIndexOf(TTokenKind kind) {
    switch (kind) {
    case TTokenKind::tkComment: return 0;
    case TTokenKind::tkDirective: return 1;
    case TTokenKind::tkIdentifier: return 2;
    case TTokenKind::tkEndOfLine: return -1;
    case TTokenKind::tkNumber: return 4;
    case TTokenKind::tkRegister: return 5;
    case TTokenKind::tkReservedWord: return 3;
    case TTokenKind::tkSpace: return 6;
    case TTokenKind::tkString: return 7;
    case TTokenKind::tkSymbol: return 8;
    case TTokenKind::tkUnknown: return 2;
    }
    return -1;
}

int AttributeIndexOfRole(TAttributeRole role) {
    switch (role) {
    case TAttributeRole::arComment: return 0;
    case TAttributeRole::arIdentifier: return 2;
    // The editor's keyword role uses the reserved-word attribute.
    case TAttributeRole::arKeyword: return 3;
    case TAttributeRole::arString: return 7;
    case TAttributeRole::arWhiteSpace: return 6;
    case TAttributeRole::arSymbol: return 8;
    }
    return -1;
}

bool IsHighlighterWordChar(char c) {
    return IsLetter(c);
}

std::string HighlighterSampleSource() {
    static const char* const lines[] = {
        " { Sample source for the demo highlighter }",
        "This highlighter will recognize the words:",
        "",
        "KickOff, Org, Db, FillByte, FillByteStep,",
        "A, B, C, D, E, H, L, M, SP, PC, BC, DE, HL, PSW,",
        "ACI, ADC, ADD, ADI, ANA, ANI, CALL, CC, CM, CMA,",
        "CMC, CMP, CNC, CNZ, CP, CPE, CPI, CPO, CZ, DAA,",
        "DAD, DCR, DCX, DI, EI, HLT, IN, INR, INX, JC,",
        "JM, JMP, JNC, JNZ, JP, JPE, JPO, JZ, LDA, LDAX,",
        "LHLD, LXI, MOV, MVI, NOP, ORA, ORI, OUT, PCHL,",
        "POP, PUSH, RAL, RAR, RC, RET, RIM, RLC, RM, RNC,",
        "RNZ, RP, RPE, RPO, RRC, RST, RZ, SBB, SBI, SHLD,",
        "SIM, SPHL, STA, STAX, STC, SUB, SUI, XCHG, XRA,",
        "XRI, XTHL.",
        "",
        "It will also highlight \"Strings\".",
    };
    std::string out;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // CR LF goes between lines only: a separator is added before each line except the first.
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

} // namespace vantrix
