#pragma once
// A strict reader for the RTF the exporter writes: it rejects anything a word processor
// would stumble over (unbalanced groups, unknown or malformed control words, colour or font
// numbers that the tables do not define, a \u without its fallback) and gives back the text
// with the colour and font style of every character.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct TRtfChar {
    uint32_t CodePoint = 0;
    uint32_t Colour = 0; // 0xRRGGBB
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

struct TRtfDocument {
    std::vector<TRtfChar> Chars; // \par reads as '\n', \tab as '\t'
    // The leading auto entry is not stored, so \cfN and \cbpatN name ColourTable[N - 1].
    std::vector<uint32_t> ColourTable;
    std::string FontName;
    std::string Title;
    uint32_t ParagraphBackground = 0;
    std::string Error; // empty when the text is valid
    std::u32string Text() const {
        std::u32string t;
        for (const TRtfChar& c : Chars)
            t += char32_t(c.CodePoint);
        return t;
    }
};

inline TRtfDocument ReadRtf(const std::string& rtf) {
    TRtfDocument doc;
    // Changes made inside a group end with it, because '}' restores the copy taken at '{'.
    struct TState {
        int Cf = 0;
        bool B = false, I = false, Ul = false, Strike = false;
        std::string Destination; // fonttbl, colortbl, info, title
    };
    std::vector<TState> stack;
    TState st;
    int skipFallback = 0;
    uint32_t highSurrogate = 0;
    bool sawCbpat = false;
    int cbpat = 0;
    // The colour table is built from \red \green \blue ... ';'.
    uint32_t red = 0, green = 0, blue = 0;
    bool colourStarted = false;
    static const std::set<std::string> known = {
        "rtf",     "ansi",     "ansicpg",  "deff",     "uc",    "deftab", "fonttbl", "f",
        "fmodern", "fprq",     "fcharset", "colortbl", "red",   "green",  "blue",    "info",
        "title",   "viewkind", "pard",     "plain",    "cbpat", "fs",     "cf",      "b",
        "i",       "ul",       "strike",   "par",      "tab",   "u"};
    const auto fail = [&doc](const std::string& why) {
        if (doc.Error.empty()) doc.Error = why;
    };
    // A pending fallback is dropped before the destination is looked at, so it never reaches a
    // table or the text.
    const auto emit = [&](uint32_t cp) {
        if (skipFallback > 0) {
            --skipFallback;
            return;
        }
        if (st.Destination == "fonttbl") {
            if (cp != ';') doc.FontName += char(cp);
            return;
        }
        if (st.Destination == "title") {
            doc.Title += char(cp < 0x80 ? cp : '?');
            return;
        }
        // After the auto ';', \red255\green0\blue0; pushes 0xFF0000. The components reset only at
        // ';', so an omitted one reads as 0.
        if (st.Destination == "colortbl") {
            if (cp == ';') {
                if (colourStarted) doc.ColourTable.push_back((red << 16) | (green << 8) | blue);
                colourStarted = true; // the first entry (before the first ';') is "auto"
                red = green = blue = 0;
            } else if (cp != '\n' && cp != ' ') {
                fail("text inside the colour table");
            }
            return;
        }
        if (!st.Destination.empty()) return;
        // Body text needs a \cf from 1 to the table size, so \cf0 or no \cf at all fails. \par and
        // \tab also pass through here and need a colour too.
        if (st.Cf < 1 || std::size_t(st.Cf) > doc.ColourTable.size()) {
            fail("text with an undefined colour");
            return;
        }
        doc.Chars.push_back(
            {cp, doc.ColourTable[std::size_t(st.Cf) - 1], st.B, st.I, st.Ul, st.Strike});
    };
    // A wrong start only records the error; the loop below then never runs.
    if (rtf.rfind("{\\rtf1", 0) != 0) fail("does not start with {\\rtf1");
    std::size_t i = 0;
    bool closed = false;
    while (i < rtf.size() && doc.Error.empty()) {
        const char c = rtf[i];
        if (closed) {
            if (c != '\n' && c != '\r') fail("text after the closing brace");
            ++i;
            continue;
        }
        if (c == '{') {
            stack.push_back(st);
            ++i;
        } else if (c == '}') {
            if (stack.empty()) {
                fail("unbalanced }");
                break;
            }
            st = stack.back();
            stack.pop_back();
            if (stack.empty()) closed = true;
            ++i;
        } else if (c == '\n' || c == '\r') {
            ++i; // line breaks in RTF source are not text
        } else if (c == '\\') {
            if (i + 1 >= rtf.size()) {
                fail("backslash at the end");
                break;
            }
            const char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                emit(uint8_t(n));
                i += 2;
            } else if (n == '\'') {
                // Both hex digits must be present: \'e9 emits 0xE9, and a cut-off \'e fails.
                if (i + 3 >= rtf.size() || !isxdigit(uint8_t(rtf[i + 2])) ||
                    !isxdigit(uint8_t(rtf[i + 3]))) {
                    fail("malformed \\'hh");
                    break;
                }
                emit(uint32_t(std::stoul(rtf.substr(i + 2, 2), nullptr, 16)));
                i += 4;
            } else if (n == '*') {
                // This case and the unknown symbol case do not advance i; the loop ends because
                // the error is set.
                fail("ignorable destination not expected");
            } else if (n >= 'a' && n <= 'z') {
                // In \cf12 x the word is cf and the number 12, the blank is consumed, and i lands
                // on x.
                std::size_t j = i + 1;
                while (j < rtf.size() && rtf[j] >= 'a' && rtf[j] <= 'z')
                    ++j;
                const std::string word = rtf.substr(i + 1, j - i - 1);
                std::string number;
                if (j < rtf.size() && rtf[j] == '-') number += rtf[j++];
                while (j < rtf.size() && isdigit(uint8_t(rtf[j])))
                    number += rtf[j++];
                if (number == "-") fail("minus without digits");
                if (j < rtf.size() && rtf[j] == ' ') ++j; // the delimiting blank
                i = j;
                if (!known.count(word)) {
                    fail("unknown control word \\" + word);
                    break;
                }
                const bool has = !number.empty();
                // A missing number counts as 1, so \b turns bold on and \b0 turns it off.
                const long value = has ? std::stol(number) : 1;
                if (word == "fonttbl" || word == "colortbl" || word == "info" || word == "title")
                    st.Destination = word;
                else if (word == "red")
                    red = uint32_t(value);
                else if (word == "green")
                    green = uint32_t(value);
                else if (word == "blue")
                    blue = uint32_t(value);
                else if (word == "cf")
                    st.Cf = int(value);
                else if (word == "b")
                    st.B = value != 0;
                else if (word == "i")
                    st.I = value != 0;
                else if (word == "ul")
                    st.Ul = value != 0;
                else if (word == "strike")
                    st.Strike = value != 0;
                else if (word == "plain")
                    st.B = st.I = st.Ul = st.Strike = false;
                else if (word == "cbpat") {
                    sawCbpat = true;
                    cbpat = int(value);
                } else if (word == "f" && st.Destination.empty() && value != 0)
                    fail("undefined font");
                else if (word == "par")
                    emit('\n');
                else if (word == "tab")
                    emit('\t');
                else if (word == "u") {
                    if (!has || value < -32768 || value > 32767) fail("\\u out of range");
                    const uint32_t unit = uint32_t(value < 0 ? value + 0x10000 : value);
                    if (unit >= 0xD800 && unit < 0xDC00) {
                        highSurrogate = unit;
                    } else if (unit >= 0xDC00 && unit < 0xE000) {
                        if (!highSurrogate) fail("lone low surrogate");
                        // For 0xD83D then 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                        emit(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
                        highSurrogate = 0;
                    } else {
                        emit(unit);
                    }
                    skipFallback = 1;
                    if (i >= rtf.size() || rtf[i] == '{' || rtf[i] == '}')
                        fail("\\u without its fallback character");
                }
            } else {
                fail(std::string("unknown control symbol \\") + n);
            }
        } else {
            const auto b = uint8_t(c);
            // The byte still reaches emit, but the recorded error ends the loop.
            if (b >= 0x80) fail("8-bit byte in RTF text");
            emit(b);
            ++i;
        }
    }
    if (doc.Error.empty() && !closed) fail("unclosed group");
    // The \cbpat index is checked only once the colour table is complete, and the last \cbpat seen
    // wins.
    if (doc.Error.empty() && sawCbpat) {
        if (cbpat < 1 || std::size_t(cbpat) > doc.ColourTable.size())
            fail("paragraph background colour undefined");
        else
            doc.ParagraphBackground = doc.ColourTable[std::size_t(cbpat) - 1];
    }
    return doc;
}
