/*
 * Converts source bytes to UTF-8 text and back. DecodeSource tries UTF-16 when a UTF-16 byte-order
 * mark leads, then strict UTF-8, and otherwise reads every byte as Latin-1. It records the choice
 * and the BOM so EncodeSource can write the text back the same way. NextCharacter is the shared
 * step for reading UTF-8: a byte that starts no well-formed sequence becomes a one-byte character
 * with the byte's value. That is how IsValidUtf8 finds bad input, and how counting, splitting and
 * re-encoding accept it.
 */
#include "core/text/source_codec.h"

#include <algorithm>
#include <cstdint>

namespace vantrix::text {

// Whole mebibytes, rounded down by the shift: 8 << 20 gives 8.
std::string SourceLimitText() {
    return "larger than " + std::to_string(MaxSourceBytes >> 20) + " MiB";
}

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// One to four bytes by the size of the value; e.g. U+00E9 gives C0|(E9>>6) = C3, then 80|(E9&3F) =
// A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// UTF-16 code units to UTF-8; false on a lone surrogate.
bool DecodeUtf16(std::string_view units, bool bigEndian, std::string& out) {
    // Reads two bytes as one unit in the chosen order. DecodeSource passes only an even-length
    // string, so i + 1 is always in range.
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = uint8_t(units[i]), b = uint8_t(units[i + 1]);
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate in the last unit has no partner after it.
            if (i + 2 >= units.size()) return false;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Joins the pair: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, cp);
    }
    return true;
}

void AppendUnit(std::string& out, char32_t unit, bool bigEndian) {
    const char hi = char(unit >> 8), lo = char(unit & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
}

} // namespace

std::size_t NextCharacter(std::string_view utf8, std::size_t pos, char32_t& code) {
    // Expects pos < utf8.size(). code starts as the lone byte, so every early return of 1 leaves
    // that byte as the character.
    const auto b0 = uint8_t(utf8[pos]);
    code = b0;
    if (b0 < 0x80) return 1;
    std::size_t len = 0;
    char32_t cp = 0;
    // C0, C1 and F5..FF match no branch, since they could start only overlong forms or values past
    // U+10FFFF, and fall to the one-byte case.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        len = 2, cp = b0 & 0x1F;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        len = 3, cp = b0 & 0x0F;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        len = 4, cp = b0 & 0x07;
    else
        return 1;
    // A sequence cut off by the end of the text is read as its lead byte alone.
    if (pos + len > utf8.size()) return 1;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = uint8_t(utf8[pos + i]);
        if ((b & 0xC0) != 0x80) return 1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 1;
    code = cp;
    return len;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (uint8_t(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        char32_t code = 0;
        const std::size_t len = NextCharacter(bytes, pos, code);
        if (len == 1) return false; // a byte of 80..FF alone is never a character
        pos += len;
    }
    return true;
}

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    // Every step consumes at least one byte, so the loop ends; e.g. "caf" followed by C3 A9 counts
    // 4.
    for (std::size_t pos = 0; pos < utf8.size(); ++count) {
        char32_t code = 0;
        pos += NextCharacter(utf8, pos, code);
    }
    return count;
}

TDecodedSource DecodeSource(std::string_view bytes) {
    TDecodedSource result;
    const bool le = bytes.starts_with("\xFF\xFE");
    const bool be = bytes.starts_with("\xFE\xFF");
    if (le || be) {
        const std::string_view units = bytes.substr(2);
        // Odd length is refused before decoding. On any failure, the whole input, BOM bytes
        // included, goes to the Latin-1 path below.
        if (units.size() % 2 == 0 && DecodeUtf16(units, be, result.Utf8)) {
            result.Encoding = le ? TSourceEncoding::seUtf16LE : TSourceEncoding::seUtf16BE;
            result.HasBom = true;
            result.HasNul = result.Utf8.find('\0') != std::string::npos;
            return result;
        }
        result.Utf8.clear();
    } else {
        const bool bom = bytes.starts_with(Utf8Bom);
        // The UTF-8 BOM is kept out of the text and only remembered in HasBom.
        const std::string_view body = bom ? bytes.substr(Utf8Bom.size()) : bytes;
        if (IsValidUtf8(body)) {
            result.Utf8.assign(body);
            result.Encoding = TSourceEncoding::seUtf8;
            result.HasBom = bom;
            result.HasNul = body.find('\0') != std::string_view::npos;
            return result;
        }
    }
    // Latin-1 as a whole, a BOM-looking start included: every byte is a character.
    result.Utf8 = Latin1ToUtf8(bytes);
    // HasBom stays false, so encoding back writes any BOM-like leading bytes as ordinary
    // characters, byte for byte as read.
    result.Encoding = TSourceEncoding::seLatin1;
    result.HasNul = bytes.find('\0') != std::string_view::npos;
    return result;
}

bool EncodeSource(std::string_view utf8, TSourceEncoding encoding, bool bom, std::string& out) {
    out.clear();
    switch (encoding) {
    case TSourceEncoding::seUtf8:
        out.reserve(utf8.size() + 3);
        if (bom) out += Utf8Bom;
        out += utf8;
        return true;
    case TSourceEncoding::seLatin1: return Utf8ToLatin1Codes(utf8, out);
    case TSourceEncoding::seUtf16LE:
    case TSourceEncoding::seUtf16BE: {
        const bool big = encoding == TSourceEncoding::seUtf16BE;
        // Each UTF-8 byte yields at most two output bytes (a four-byte character becomes a
        // four-byte pair), so this reserve covers the text and a BOM.
        out.reserve(utf8.size() * 2 + 2);
        if (bom) AppendUnit(out, 0xFEFF, big);
        for (std::size_t pos = 0; pos < utf8.size();) {
            char32_t cp = 0;
            pos += NextCharacter(utf8, pos, cp);
            // U+1F600 less 10000 is F600, giving units D800+3D and DC00+200.
            if (cp >= 0x10000) {
                cp -= 0x10000;
                AppendUnit(out, 0xD800 + (cp >> 10), big);
                AppendUnit(out, 0xDC00 + (cp & 0x3FF), big);
            } else {
                AppendUnit(out, cp, big);
            }
        }
        return true;
    }
    }
    return false;
}

std::size_t LongestLineBytes(std::string_view text) {
    std::size_t longest = 0, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

std::vector<std::string> SplitSourceLines(std::string_view utf8) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(utf8.substr(start, i - start));
        // The LF of a CR LF pair is consumed with its CR, so the pair ends one line, not two.
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last line end is the final line; empty text gives no lines, and "\n" gives
    // one empty line.
    if (start < utf8.size()) lines.emplace_back(utf8.substr(start));
    return lines;
}

bool Utf8ToLatin1Codes(std::string_view utf8, std::string& codes) {
    codes.reserve(codes.size() + utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t code = 0;
        pos += NextCharacter(utf8, pos, code);
        // Stops at the first character above U+00FF, keeping the codes appended before it.
        if (code > 0xFF) return false;
        codes += char(uint8_t(code));
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    // Bytes 80..FF become two bytes each; the reserve allows for one such byte in eight before the
    // string grows.
    out.reserve(latin1.size() + latin1.size() / 8);
    for (char ch : latin1)
        AppendUtf8(out, char32_t(uint8_t(ch)));
    return out;
}

} // namespace vantrix::text
