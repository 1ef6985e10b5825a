/*
 * Tests the conversion between raw source bytes and the editor's UTF-8 text. DecodeSource guesses
 * the encoding: UTF-8, Latin-1, or UTF-16 in either byte order. EncodeSource turns the text back
 * into bytes, and both tests share one case table, so every decoded case must encode back to
 * exactly its input bytes. The remaining tests cover line splitting, longest-line measurement and
 * the Latin-1 code helpers.
 */
#include "core/text/source_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrix::text;
using namespace std::string_literals;

namespace {

struct TDecodeCase {
    const char* Name;
    std::string Bytes;
    std::string Utf8;
    TSourceEncoding Encoding;
    bool HasBom;
    bool HasNul;
};

const TSourceEncoding U8 = TSourceEncoding::seUtf8, L1 = TSourceEncoding::seLatin1,
                      LE = TSourceEncoding::seUtf16LE, BE = TSourceEncoding::seUtf16BE;

// The table's rules are these. Any invalid UTF-8 makes the whole file Latin-1, with each byte as
// its own character and a leading UTF-8 mark read as text. UTF-16 is chosen only with a mark and a
// well-formed body; an odd byte count or a broken surrogate falls back to Latin-1, marks included.
// A NUL sets HasNul without changing the encoding.
const std::vector<TDecodeCase> DecodeCases = {
    {"empty", "", "", U8, false, false},
    {"ascii", "MVI A,1\r\n", "MVI A,1\r\n", U8, false, false},
    {"utf8 letter", "Db '\xC3\xA9'", "Db '\xC3\xA9'", U8, false, false},
    {"utf8 bom", "\xEF\xBB\xBFHLT", "HLT", U8, true, false},
    {"bom alone", "\xEF\xBB\xBF", "", U8, true, false},
    {"nul is data", "A\0B"s, "A\0B"s, U8, false, true},
    {"latin1 letter", "Db '\xE9'", "Db '\xC3\xA9'", L1, false, false},
    // One overlong sequence in a comment makes the whole file Latin-1, the Db string too.
    {"overlong in comment", "Db '\xC3\xA9' ;\xC0\xAF", "Db '\xC3\x83\xC2\xA9' ;\xC3\x80\xC2\xAF",
     L1, false, false},
    {"overlong three bytes", "\xE0\x80\xAF", "\xC3\xA0\xC2\x80\xC2\xAF", L1, false, false},
    {"encoded surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80", L1, false, false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80", L1, false, false},
    {"cut sequence at end", "A\xC3", "A\xC3\x83", L1, false, false},
    {"bom then latin1", "\xEF\xBB\xBF\xE9", "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9", L1, false, false},
    {"latin1 with nul", "\xE9\0"s, "\xC3\xA9\0"s, L1, false, true},
    {"utf16le",
     "\xFF\xFE"
     "A\0\xE9\0"s,
     "A\xC3\xA9", LE, true, false},
    {"utf16be", "\xFE\xFF\0A\x20\xAC"s, "A\xE2\x82\xAC", BE, true, false},
    {"utf16le pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80", LE, true, false},
    {"utf16le nul", "\xFF\xFE\0\0"s, "\0"s, LE, true, true},
    {"utf16 odd byte",
     "\xFF\xFE"
     "A\0B"s,
     "\xC3\xBF\xC3\xBE"
     "A\0B"s,
     L1, false, true},
    {"utf16 lone low", "\xFF\xFE\x00\xDC"s, "\xC3\xBF\xC3\xBE\0\xC3\x9C"s, L1, false, true},
    {"utf16 high at end", "\xFE\xFF\xD8\x00"s, "\xC3\xBE\xC3\xBF\xC3\x98\0"s, L1, false, true},
};

} // namespace

TEST(DecodeSource, Table) {
    for (const auto& c : DecodeCases) {
        SCOPED_TRACE(c.Name);
        const TDecodedSource d = DecodeSource(c.Bytes);
        EXPECT_EQ(d.Utf8, c.Utf8);
        EXPECT_EQ(d.Encoding, c.Encoding);
        EXPECT_EQ(d.HasBom, c.HasBom);
        EXPECT_EQ(d.HasNul, c.HasNul);
    }
}

TEST(EncodeSource, GivesBackTheBytesThatWereRead) {
    for (const auto& c : DecodeCases) {
        SCOPED_TRACE(c.Name);
        const TDecodedSource d = DecodeSource(c.Bytes);
        std::string out;
        // Encoding with the decoded encoding and mark flag must restore the input, including the
        // fallback cases whose mark bytes were read as text.
        ASSERT_TRUE(EncodeSource(d.Utf8, d.Encoding, d.HasBom, out));
        EXPECT_EQ(out, c.Bytes);
    }
}

TEST(EncodeSource, CharacterWithoutCodeFailsInLatin1Only) {
    std::string out;
    // A character above code 255 has no Latin-1 byte, so the Latin-1 encode fails while UTF-8
    // succeeds.
    EXPECT_FALSE(EncodeSource("1 \xE2\x82\xAC", TSourceEncoding::seLatin1, false, out));
    EXPECT_TRUE(EncodeSource("1 \xE2\x82\xAC", TSourceEncoding::seUtf8, true, out));
    EXPECT_EQ(out, "\xEF\xBB\xBF"
                   "1 \xE2\x82\xAC");
    // out is replaced, not appended to, and a UTF-16 encode without the mark flag writes no mark.
    EXPECT_TRUE(EncodeSource("\xE2\x82\xAC", TSourceEncoding::seUtf16BE, false, out));
    EXPECT_EQ(out, "\x20\xAC");
    // Latin-1 has no byte-order mark.
    EXPECT_TRUE(EncodeSource("\xC3\xA9", TSourceEncoding::seLatin1, true, out));
    EXPECT_EQ(out, "\xE9");
}

TEST(SplitSourceLines, EveryLineEnd) {
    // LF, CRLF and a lone CR each end a line. A final line end adds no empty line, so "\n" gives
    // one empty line and "" gives none. In "A\r\r\nB" the CR and the CRLF are two ends, and "\n\r"
    // is likewise two. A NUL stays inside its line.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},
        {"A", {"A"}},
        {"A\n", {"A"}},
        {"A\r\nB", {"A", "B"}},
        {"A\rB\n", {"A", "B"}},
        {"A\n\n", {"A", ""}},
        {"\n", {""}},
        {"A\r\r\nB", {"A", "", "B"}},
        {"A\n\rB", {"A", "", "B"}},
        {"A\0B\nC"s, {"A\0B"s, "C"}},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SplitSourceLines(text), lines);
    }
}

TEST(LongestLineBytes, EveryLineEndEndsALine) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0}, {"ABC", 3}, {"A\nBCDE\nF", 4}, {"AB\r\nC", 2}, {"A\rBCD", 3}, {"\n\n", 0},
    };
    for (const auto& [text, longest] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LongestLineBytes(text), longest);
    }
}

TEST(Utf8ToLatin1Codes, CharactersStandForTheirCode) {
    // Unlike EncodeSource, this appends to what the string already holds.
    std::string codes = "x";
    EXPECT_TRUE(Utf8ToLatin1Codes("A\xC3\xA9\xE9", codes)); // a malformed byte is itself
    EXPECT_EQ(codes, "xA\xE9\xE9");
    std::string none;
    EXPECT_FALSE(Utf8ToLatin1Codes("\xE2\x82\xAC", none));

    std::string all;
    // Every byte value 0 to 255 is turned into one UTF-8 character and back, so the conversion is
    // lossless for all of Latin-1.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::string utf8 = Latin1ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(CountCharacters(utf8), 256u);
    std::string back;
    EXPECT_TRUE(Utf8ToLatin1Codes(utf8, back));
    EXPECT_EQ(back, all);
}
