#pragma once
// The one way source text is read and written: the window's file reader, the assembler,
// the in-place edits and vantrix-cli all decode and encode through these functions, so a
// file gives the same lines wherever it is opened.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix::text {

// Sources larger than this are refused, by vantrix-cli and by the window alike: no program for
// 64 KiB of memory needs that much text.
inline constexpr std::size_t MaxSourceBytes = std::size_t(8) << 20;
// "larger than 8 MiB"
std::string SourceLimitText();
// The editor lays out a whole line again at every key: past this length a key takes longer
// than a typist waits, so the window opens such a file read-only.
inline constexpr std::size_t MaxEditableLineBytes = std::size_t(512) << 10;
// Length in bytes of the longest line of `text` (CR, LF and CR LF end a line).
std::size_t LongestLineBytes(std::string_view text);

enum class TSourceEncoding { seUtf8, seLatin1, seUtf16LE, seUtf16BE };

struct TDecodedSource {
    std::string Utf8; // the whole text as UTF-8; NUL bytes are kept as data
    TSourceEncoding Encoding = TSourceEncoding::seUtf8;
    bool HasBom = false; // a byte-order mark was present (and is not in Utf8)
    bool HasNul = false; // the text holds a NUL character (binary-looking file)
};

// Valid UTF-8 (after an optional UTF-8 BOM) is UTF-8; a UTF-16 BOM (FF FE / FE FF) gives
// UTF-16 LE/BE (an odd trailing byte or a lone surrogate: the whole file falls back to Latin-1);
// anything else is Latin-1 as a whole.
TDecodedSource DecodeSource(std::string_view bytes);

// Encodes UTF-8 text back into `encoding`, with a BOM when `bom` (Latin-1 has none, so `bom`
// is ignored there). Returns false (and leaves `out` unspecified) when a character has no
// code in the encoding (Latin-1 beyond U+00FF). Malformed bytes stand for their Latin-1 code.
bool EncodeSource(std::string_view utf8, TSourceEncoding encoding, bool bom, std::string& out);

// Lines of decoded text: CR LF, LF or CR end a line; a final line ending adds no empty line.
std::vector<std::string> SplitSourceLines(std::string_view utf8);

// Characters of UTF-8 text as 8-bit codes (a character stands for its Latin-1 code),
// appended to `codes`. False when a character has no Latin-1 code. Malformed bytes stand
// for themselves.
bool Utf8ToLatin1Codes(std::string_view utf8, std::string& codes);
std::string Latin1ToUtf8(std::string_view latin1);

// True when the whole of `bytes` is well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// Number of characters in UTF-8 text (a malformed byte counts as one).
std::size_t CountCharacters(std::string_view utf8);
// The next character of UTF-8 text at `pos`: its length in bytes and its code point. A byte
// that does not begin a well-formed sequence is one character whose code is the byte.
std::size_t NextCharacter(std::string_view utf8, std::size_t pos, char32_t& code);

} // namespace vantrix::text
