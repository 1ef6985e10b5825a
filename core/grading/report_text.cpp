#include "core/grading/report_text.h"

#include <cstdint>

namespace vantrix {

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    const auto b = uint8_t(text[i]);
    // C0h, C1h, F5h and above, and a continuation byte 80h–BFh that appears first all get length
    // 0.
    const std::size_t len = b < 0x80                 ? 1
                            : b >= 0xC2 && b <= 0xDF ? 2
                            : b >= 0xE0 && b <= 0xEF ? 3
                            : b >= 0xF0 && b <= 0xF4 ? 4
                                                     : 0;
    // A sequence cut short by the end of the text counts as invalid, so a final E2h on its own is
    // taken as Latin-1.
    if (len == 0 || i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((uint8_t(text[i + k]) & 0xC0) != 0x80) return 0;
    return len;
}

// Appends the character at text[i] (one UTF-8 sequence, or a Latin-1 byte as UTF-8) and
// returns the index after it.
std::size_t AppendNonAscii(const std::string& text, std::size_t i, std::string& out) {
    const auto c = uint8_t(text[i]);
    if (const std::size_t len = Utf8Length(text, i)) {
        out.append(text, i, len);
        return i + len;
    }
    // Because c is at least 80h, c >> 6 is 2 or 3, so the lead byte is C2h or C3h; for example E9h
    // becomes C3h A9h.
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
    return i + 1;
}

constexpr char Hex[] = "0123456789abcdef";

} // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = uint8_t(text[i]);
        if (c >= 0x80) {
            i = AppendNonAscii(text, i, out);
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 15];
            } else {
                out += char(c);
            }
        }
        ++i;
    }
    return out + "\"";
}

std::string XmlText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = uint8_t(text[i]);
        if (c >= 0x80) {
            i = AppendNonAscii(text, i, out);
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\t':
        case '\n':
        // XML 1.0 allows only these three control characters as they are.
        case '\r': out += char(c); break;
        default:
            if (c < 0x20 || c == 0x7F) {
                // \xHH is plain text to an XML reader, not an escape, so 1Bh shows up as the four
                // characters \x1b.
                out += "\\x";
                out += Hex[c >> 4];
                out += Hex[c & 15];
            } else {
                out += char(c);
            }
        }
        ++i;
    }
    return out;
}

} // namespace vantrix
