#pragma once
// The 8085 highlighter's tokenizer over one line, its keyword lists and its attributes.
// Positions are byte offsets into the UTF-8 line.

#include "core/assembler/dialect.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

// Kinds in the order the editor numbers them.
enum class TTokenKind : uint8_t {
    tkComment,
    tkDirective,
    tkIdentifier,
    tkEndOfLine,
    tkNumber,
    tkRegister,
    tkReservedWord,
    tkSpace,
    tkString,
    tkSymbol,
    tkUnknown,
};

struct TToken {
    std::size_t Start = 0;  // byte offset
    std::size_t Length = 0; // bytes
    TTokenKind Kind = TTokenKind::tkUnknown;
    bool operator==(const TToken&) const = default;
};

// The tokens of one line, in order, covering it without gaps (no end-of-line token). The
// textbook dialect's own directives (EQU, DW, DS, END) are directives in that dialect only.
std::vector<TToken> Tokenize(std::string_view line, TDialect dialect = TDialect::dlDefault);

struct THighlightAttribute {
    const char* Name; // shown and stored by the editor options
    bool Bold;
    bool Italic;
    uint32_t Foreground; // 0xRRGGBB
    uint32_t Background; // 0xRRGGBB
};

constexpr std::size_t AttributeCount = 9;
// The defaults, in creation order: Comment, Directive, Identifier, Reserved word, Number,
// Register, Space, String, Symbol.
const std::array<THighlightAttribute, AttributeCount>& DefaultAttributes();
// Index into DefaultAttributes of the attribute a kind is painted with; -1 for end of line.
int AttributeIndexOf(TTokenKind kind);

// The attributes the editor asks for by role.
enum class TAttributeRole { arComment, arIdentifier, arKeyword, arString, arWhiteSpace, arSymbol };
int AttributeIndexOfRole(TAttributeRole role);

extern const char* const HighlighterLanguageName;  // "I8085 Assembly Language"
extern const char* const HighlighterDefaultFilter; // "I8085 Assembly Files (*.85)|*.85"
// Characters of the editor's word operations: letters and "_".
bool IsHighlighterWordChar(char c);
// The preview text, lines joined by CR LF, no line end after the last line.
std::string HighlighterSampleSource();

// The keyword lists (upper case).
extern const std::array<const char*, 5> DirectiveKeywords;
extern const std::array<const char*, 14> RegisterKeywords;
extern const std::array<const char*, 80> ReservedKeywords;

} // namespace vantrix
