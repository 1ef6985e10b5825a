/*
 * Tests the HTML and RTF source exporters. It compares whole outputs with golden fixture files,
 * and reads the RTF back through a strict reader to check the colour and style of each character
 * against the tokenizer. It also covers partial ranges, output without highlighting, empty input,
 * broken RTF and title escaping. The helpers read files as raw bytes, split text into lines, and
 * decode UTF-8 to code points, so that exported text can be compared with the source character for
 * character.
 */
#include "core/export/source_export.h"

#include "export/rtf_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace vantrix;

namespace {

// VANTRIX_FIXTURES comes from the build; the trailing slash lets fixture names be appended
// directly.
const std::string FixtureDir = std::string(VANTRIX_FIXTURES) + "/export/";

std::string ReadFile(const std::string& path) {
    // Binary mode keeps every byte, including any carriage returns, so golden comparisons are
    // byte-exact; a file that cannot be opened yields an empty string rather than an exception.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits on '\n' only, so a '\r' stays at the end of its line; "NOP\n\nHLT\n" gives {"NOP", "",
// "HLT"}, and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Only a non-empty remainder is kept, so text ending in '\n' gets no extra empty line.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// Decodes by lead byte alone with no validation, so the input must be well-formed UTF-8 or later
// bytes are misread.
std::u32string Utf32(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = uint8_t(utf8[i]);
        // The lead byte gives the sequence length: at least F0 means 4 bytes, at least E0 means 3,
        // at least C0 means 2, and anything else is a single byte.
        const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // 0x7F >> len masks off the length marker: len 2 keeps 0x1F, len 3 keeps 0x0F, len 4 keeps
        // 0x07.
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        // Each continuation byte adds its low six bits below the bits gathered so far.
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (uint8_t(utf8[i + k]) & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

// The golden files are rewritten instead of compared when VANTRIX_UPDATE_GOLDEN is set.
void ExpectGolden(const std::string& actual, const std::string& name) {
    const std::string path = FixtureDir + name;
    // Any value of the variable, even an empty one, switches to rewriting; the write is not
    // checked, and the test passes without comparing.
    if (std::getenv("VANTRIX_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, ReadFile(path)) << "differs from " << path;
}

// The title matches the fixture name, so the reader's Title can be checked against it.
TExportOptions TitledOptions() {
    TExportOptions options;
    options.Title = "tokens.asm";
    return options;
}

} // namespace

TEST(SourceExport, GoldenFilesOfEveryTokenKind) {
    const auto lines = SplitLines(ReadFile(FixtureDir + "tokens.asm"));
    // Pinning the line count catches a changed fixture before the golden files are compared.
    ASSERT_EQ(lines.size(), 9u);
    ExpectGolden(ExportHtml(lines, TitledOptions()), "tokens.htm");
    ExpectGolden(ExportRtf(lines, TitledOptions()), "tokens.rtf");
}

// Every character comes back from a strict reader with the colour and style its token has.
TEST(SourceExport, RtfReadsBackWithEveryCharacterStyled) {
    const std::string source = ReadFile(FixtureDir + "tokens.asm");
    const auto lines = SplitLines(source);
    TExportOptions options = TitledOptions();
    // Turning these on makes underline and strike-out appear in the output, so the per-character
    // loop checks them.
    options.Styles[5].Underline = true; // Register
    options.Styles[8].StrikeOut = true; // Symbol
    const TRtfDocument doc = ReadRtf(ExportRtf(lines, options));
    ASSERT_EQ(doc.Error, "");
    EXPECT_EQ(doc.FontName, "Courier New");
    EXPECT_EQ(doc.Title, "tokens.asm");
    EXPECT_EQ(doc.ParagraphBackground, 0x008080u);
    // Equal text means exactly one entry in doc.Chars per source code point plus one per line
    // break, which lets the loop below index Chars by a running position.
    ASSERT_EQ(doc.Text(), Utf32(source));

    // at walks doc.Chars across all lines; byte walks the UTF-8 bytes of one line; t walks that
    // line's tokens.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const auto tokens = Tokenize(line);
        std::size_t t = 0;
        for (std::size_t byte = 0; byte < line.size();) {
            // Token offsets are in bytes: with tokens at [0,3) and [3,4), byte 3 skips the first
            // because 0+3 <= 3; this assumes the tokens cover the line in order.
            while (tokens[t].Start + tokens[t].Length <= byte)
                ++t;
            const TExportStyle& want =
                options.Styles[std::size_t(AttributeIndexOf(tokens[t].Kind))];
            const TRtfChar& got = doc.Chars[at++];
            // Blanks show no colour; they are written in the plain text colour.
            const bool blank = tokens[t].Kind == TTokenKind::tkSpace;
            EXPECT_EQ(got.Colour, blank ? options.PlainForeground : want.Foreground)
                << line << " at byte " << byte;
            EXPECT_EQ(got.Bold, want.Bold) << line << " at byte " << byte;
            EXPECT_EQ(got.Italic, want.Italic) << line << " at byte " << byte;
            EXPECT_EQ(got.Underline, want.Underline) << line << " at byte " << byte;
            EXPECT_EQ(got.StrikeOut, want.StrikeOut) << line << " at byte " << byte;
            const auto b = uint8_t(line[byte]);
            // Stepping by the sequence length keeps one check per character, while tokens are
            // still matched by byte offset.
            byte += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        }
        // Every exported line, including the last, ends with a newline character.
        EXPECT_EQ(doc.Chars[at++].CodePoint, U'\n');
    }
    // Nothing may follow the last line's newline.
    EXPECT_EQ(at, doc.Chars.size());
}

TEST(SourceExport, ReaderRejectsBrokenRtf) {
    // The first string never closes its group, the second selects colour 2 from a table holding
    // one colour after the empty entry, and the third uses a control word the reader rejects; each
    // must set Error.
    for (const char* broken : {"{\\rtf1 {\\colortbl;\\red1\\green2\\blue3;}\\cf1 x", // unclosed
                               "{\\rtf1 {\\colortbl;\\red1\\green2\\blue3;}\\cf2 x}",
                               "{\\rtf1 \\bogus x}", "{\\rtf1 {\\colortbl;\\red0;}\\cf1\\u233}"})
        EXPECT_NE(ReadRtf(broken).Error, "") << broken;
}

TEST(SourceExport, PartOfTheTextKeepsTheColoursOfWholeLines) {
    const std::vector<std::string> lines = {"MVI A,0FFH", "LOOP1: JMP LOOP1", "NOP"};
    // From inside "MVI" to inside "JMP": "VI" stays a reserved word.
    const TExportRange range{0, 1, 1, 9};
    const TRtfDocument doc = ReadRtf(ExportRtf(lines, {}, &range));
    ASSERT_EQ(doc.Error, "");
    EXPECT_EQ(doc.Text(), U"VI A,0FFH\nLOOP1: JM\n");
    EXPECT_TRUE(doc.Chars[0].Bold);
    // "VI A,0FFH" is 9 characters plus its newline, making 10; "LOOP1: " adds 7, so index 17 is
    // the J of JMP, still styled as the whole word.
    EXPECT_TRUE(doc.Chars[17].Bold); // "J"

    const std::string html = ExportHtml(lines, {}, &range);
    // A cut token keeps the class of the whole token it came from.
    EXPECT_NE(html.find("<pre>\n<span class=\"reserved-word\">VI</span> "), std::string::npos);
    EXPECT_NE(html.find("<span class=\"reserved-word\">JM</span>\n</pre>"), std::string::npos);
    // Lines after the range's end line are not exported at all.
    EXPECT_EQ(html.find("NOP"), std::string::npos);

    // A range past the end of the text ends with the last line.
    const TExportRange tail{2, 0, 99, 0};
    EXPECT_EQ(ReadRtf(ExportRtf(lines, {}, &tail)).Text(), U"NOP\n");
}

TEST(SourceExport, WithoutHighlightingPlainTextOnTheEditorBackground) {
    TExportOptions options;
    options.Highlight = false;
    options.Background = 0xFFFFFF;
    options.PlainForeground = 0x000000;
    const std::vector<std::string> lines = {"MVI A,1 ; <x>"};
    const std::string html = ExportHtml(lines, options);
    // With highlighting off there are no token spans and no per-kind rules in the stylesheet.
    EXPECT_EQ(html.find("<span"), std::string::npos);
    EXPECT_EQ(html.find(".comment"), std::string::npos);
    EXPECT_NE(html.find("background-color: #FFFFFF"), std::string::npos);
    // Escaping of < and > still applies when nothing is highlighted.
    EXPECT_NE(html.find("<pre>\nMVI A,1 ; &lt;x&gt;\n</pre>"), std::string::npos);

    const TRtfDocument doc = ReadRtf(ExportRtf(lines, options));
    ASSERT_EQ(doc.Error, "");
    EXPECT_EQ(doc.ParagraphBackground, 0xFFFFFFu);
    for (const TRtfChar& c : doc.Chars)
        EXPECT_TRUE(c.Colour == 0 && !c.Bold && !c.Italic);
}

TEST(SourceExport, EmptyFirstLineAndEmptyText) {
    const std::string html = ExportHtml({"", "NOP"}, {});
    // The break after <pre> is swallowed by browsers; the empty line's own break remains.
    EXPECT_NE(html.find("<pre>\n\n<span"), std::string::npos);
    // Empty text still gives one empty line inside the pre block.
    EXPECT_NE(ExportHtml({}, {}).find("<pre>\n\n</pre>"), std::string::npos);
    const TRtfDocument doc = ReadRtf(ExportRtf({}, {}));
    EXPECT_EQ(doc.Error, "");
    // An empty RTF export still holds a single newline.
    EXPECT_EQ(doc.Text(), U"\n");
}

TEST(SourceExport, TitleIsEscaped) {
    TExportOptions options;
    // The title mixes HTML specials, RTF specials (braces and backslash) and a two-byte non-ASCII
    // sequence.
    options.Title = "a<b>&{c}\\d\xc3\xa9";
    // HTML escapes only <, > and &; braces, backslash and the raw UTF-8 bytes pass through
    // unchanged.
    EXPECT_NE(ExportHtml({"NOP"}, options).find("<title>a&lt;b&gt;&amp;{c}\\d\xc3\xa9</title>"),
              std::string::npos);
    const TRtfDocument doc = ReadRtf(ExportRtf({"NOP"}, options));
    ASSERT_EQ(doc.Error, "");
    // Braces and backslash come back literally, while the non-ASCII character reads back as '?'.
    EXPECT_EQ(doc.Title, "a<b>&{c}\\d?");
}
