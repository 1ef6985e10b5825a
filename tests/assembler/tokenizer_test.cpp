/*
 * Checks the assembler's line tokenizer in the default dialect and in dlIntel. Each table case
 * compares the whole sequence of text and kind spans. Through the Spans helper, every case also
 * checks that the tokens tile the line with no gap or overlap. Other tests check that the exported
 * keyword lists agree with the tokenizer, and check the default highlighting attributes and the
 * highlighter's sample source.
 */
#include "core/assembler/tokenizer.h"

#include <gtest/gtest.h>

using namespace vantrix;

namespace {

using K = TTokenKind;

// "text:kind" pairs of a line's tokens, for readable expectations.
std::vector<std::pair<std::string, K>> Spans(std::string_view line,
                                             TDialect dialect = TDialect::dlDefault) {
    std::vector<std::pair<std::string, K>> out;
    // Each token must start where the previous one ended, beginning at 0. A skipped or overlapping
    // byte therefore fails inside the helper, before any comparison of spans.
    std::size_t expectedStart = 0;
    for (const TToken& t : Tokenize(line, dialect)) {
        EXPECT_EQ(t.Start, expectedStart) << "tokens must cover the line without gaps";
        out.emplace_back(std::string(line.substr(t.Start, t.Length)), t.Kind);
        expectedStart = t.Start + t.Length;
    }
    // The last token must end at line.size(). For an empty line the loop never runs and 0 equals
    // 0, so "" passes only with no tokens.
    EXPECT_EQ(expectedStart, line.size());
    return out;
}

using S = std::vector<std::pair<std::string, K>>;

// Cases worth noting. A semicolon inside quotes stays part of the string. A comment stops at its
// second semicolon, and RET after it is a reserved word again. An unclosed quote runs to the end
// of the line. '#' with digits is a string, but a lone '#' is a symbol. Control bytes join tabs
// and spaces as space, while '$', '`' and 0x7F are unknown. CR LF is one space token. MOV1 is
// reserved but MOVX is an identifier. The high bytes group into unknown tokens of two, three and
// one byte.
TEST(Tokenizer, Lines) {
    struct {
        const char* Line;
        S Expected;
    } cases[] = {
        {"MVI A,0FFH ; load",
         {{"MVI", K::tkReservedWord},
          {" ", K::tkSpace},
          {"A", K::tkRegister},
          {",", K::tkSymbol},
          {"0FFH", K::tkNumber},
          {" ", K::tkSpace},
          {"; load", K::tkComment}}},
        {"LXI HL,1234H",
         {{"LXI", K::tkReservedWord},
          {" ", K::tkSpace},
          {"HL", K::tkRegister},
          {",", K::tkSymbol},
          {"1234H", K::tkNumber}}},
        {"Db 'Hi; there'",
         {{"Db", K::tkDirective}, {" ", K::tkSpace}, {"'Hi; there'", K::tkString}}},
        {"NOP ; one ; RET",
         {{"NOP", K::tkReservedWord},
          {" ", K::tkSpace},
          {"; one ;", K::tkComment},
          {" ", K::tkSpace},
          {"RET", K::tkReservedWord}}},
        {"kickoff 2000h", {{"kickoff", K::tkDirective}, {" ", K::tkSpace}, {"2000h", K::tkNumber}}},
        {"1010B", {{"1010B", K::tkNumber}}},
        {"MOVX MOV1 A1 LOOP1 fill_byte",
         {{"MOVX", K::tkIdentifier},
          {" ", K::tkSpace},
          {"MOV1", K::tkReservedWord},
          {" ", K::tkSpace},
          {"A1", K::tkRegister},
          {" ", K::tkSpace},
          {"LOOP1", K::tkIdentifier},
          {" ", K::tkSpace},
          {"fill_byte", K::tkIdentifier}}},
        {"Db 'open", {{"Db", K::tkDirective}, {" ", K::tkSpace}, {"'open", K::tkString}}},
        {"#12#x", {{"#12", K::tkString}, {"#", K::tkSymbol}, {"x", K::tkIdentifier}}},
        {"\t \x01x$`\x7F",
         {{"\t \x01", K::tkSpace},
          {"x", K::tkIdentifier},
          {"$", K::tkUnknown},
          {"`", K::tkUnknown},
          {"\x7F", K::tkUnknown}}},
        {"a\r\nb\nc",
         {{"a", K::tkRegister},
          {"\r\n", K::tkSpace},
          {"b", K::tkRegister},
          {"\n", K::tkSpace},
          {"c", K::tkRegister}}},
        {"\xC3\xA9\xE2\x82\xAC\xFF",
         {{"\xC3\xA9", K::tkUnknown}, {"\xE2\x82\xAC", K::tkUnknown}, {"\xFF", K::tkUnknown}}},
        {"(x)\"",
         {{"(", K::tkSymbol}, {"x", K::tkIdentifier}, {")", K::tkSymbol}, {"\"", K::tkSymbol}}},
        {"", {}},
    };
    // Streaming the line after a failed comparison names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(Spans(c.Line), c.Expected) << c.Line;
}

// Directive matching ignores case (dw, End) and needs the whole word, so ENDX stays an identifier.
// EQU counts as a directive only under dlIntel.
TEST(Tokenizer, TextbookDirectivesAreDirectivesInTheirDialectOnly) {
    const char* line = "PORTA EQU 21H";
    EXPECT_EQ(Spans(line)[2], std::pair(std::string("EQU"), K::tkIdentifier));
    const S intel = Spans(line, TDialect::dlIntel);
    EXPECT_EQ(intel[0], std::pair(std::string("PORTA"), K::tkIdentifier));
    EXPECT_EQ(intel[2], std::pair(std::string("EQU"), K::tkDirective));
    // Indexing [0] relies on a single word always yielding at least one token.
    for (const char* word : {"dw", "DS", "End", "ORG"})
        EXPECT_EQ(Spans(word, TDialect::dlIntel)[0].second, K::tkDirective) << word;
    EXPECT_EQ(Spans("ENDX", TDialect::dlIntel)[0].second, K::tkIdentifier);
}

TEST(Tokenizer, KeywordListsAndAttributes) {
    // Each word is tokenized alone in the default dialect. A word added to a list without matching
    // tokenizer support fails here.
    for (const char* k : ReservedKeywords)
        EXPECT_EQ(Tokenize(k)[0].Kind, K::tkReservedWord) << k;
    for (const char* k : RegisterKeywords)
        EXPECT_EQ(Tokenize(k)[0].Kind, K::tkRegister) << k;
    for (const char* k : DirectiveKeywords)
        EXPECT_EQ(Tokenize(k)[0].Kind, K::tkDirective) << k;

    // AttributeIndexOf maps a token kind to a slot in DefaultAttributes. tkUnknown shares the
    // Identifier slot, and tkEndOfLine has no slot and yields -1, so callers must test for -1
    // before indexing.
    const auto& a = DefaultAttributes();
    EXPECT_STREQ(a[AttributeIndexOf(K::tkComment)].Name, "Comment");
    EXPECT_TRUE(a[AttributeIndexOf(K::tkComment)].Italic);
    EXPECT_STREQ(a[AttributeIndexOf(K::tkReservedWord)].Name, "Reserved word");
    EXPECT_TRUE(a[AttributeIndexOf(K::tkReservedWord)].Bold);
    EXPECT_STREQ(a[AttributeIndexOf(K::tkUnknown)].Name, "Identifier");
    EXPECT_EQ(a[AttributeIndexOf(K::tkNumber)].Foreground, 0x800000u);
    EXPECT_EQ(AttributeIndexOf(K::tkEndOfLine), -1);
    EXPECT_STREQ(a[AttributeIndexOfRole(TAttributeRole::arWhiteSpace)].Name, "Space");
    for (const auto& attr : a)
        EXPECT_EQ(attr.Background, 0x008080u) << attr.Name;
    EXPECT_STREQ(HighlighterLanguageName, "I8085 Assembly Language");
    const std::string sample = HighlighterSampleSource();
    // The quoted sentence with its leading CR LF is exactly 35 bytes (2 + 23 + 9 + 1). Finding it
    // at size() - 35 proves it is the very end of the sample.
    EXPECT_EQ(sample.rfind("\r\nIt will also highlight \"Strings\"."), sample.size() - 35);
}

} // namespace

// The textbook dialect reads double-quoted strings; the default dialect keeps " a symbol.
TEST(Tokenizer, DoubleQuotedStringsInTheTextbookDialectOnly) {
    // Under dlIntel the double-quoted string absorbs both the semicolon and the single quotes. The
    // line yields five spans: DB, space, string, comma, 0.
    const S intel = Spans("DB \"Hi; 'there'\",0", TDialect::dlIntel);
    ASSERT_EQ(intel.size(), 5u);
    EXPECT_EQ(intel[2], std::pair(std::string("\"Hi; 'there'\""), K::tkString));
    EXPECT_EQ(intel[3], std::pair(std::string(","), K::tkSymbol));
    // As with single quotes, an unclosed double quote becomes a string that runs to the end of the
    // line.
    EXPECT_EQ(Spans("MVI A,\"x", TDialect::dlIntel).back(),
              std::pair(std::string("\"x"), K::tkString));
    // In the default dialect the opening quote is only a symbol.
    EXPECT_EQ(Spans("\"x\"")[0], std::pair(std::string("\""), K::tkSymbol));
}
