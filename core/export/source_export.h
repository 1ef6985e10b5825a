#pragma once
// RTF and HTML copies of 8085 source with the highlighter's colours and font styles.
// Lines are UTF-8 without line ends; the writers colour them with the core tokenizer.

#include "core/assembler/tokenizer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrix {

// One highlighter element as the writers paint it.
struct TExportStyle {
    uint32_t Foreground = 0x000000; // 0xRRGGBB
    uint32_t Background = 0x000000; // not written: token backgrounds stay out of the copy
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const TExportStyle&) const = default;
};

// The nine elements in the order of DefaultAttributes (Comment, Directive, Identifier,
// Reserved word, Number, Register, Space, String, Symbol).
using TExportStyles = std::array<TExportStyle, AttributeCount>;
TExportStyles DefaultExportStyles();

struct TExportOptions {
    std::string Title = "Untitled"; // UTF-8
    // Off: the page has no highlighter and every character is PlainForeground.
    bool Highlight = true;
    TExportStyles Styles = DefaultExportStyles();
    uint32_t Background = 0x008080;      // the Space element's background, or the editor's own
    uint32_t PlainForeground = 0x000000; // the writer's font colour
    std::string FontName = "Courier New";
    int FontSize = 10;                      // points
    int TabWidth = 8;                       // characters per tab stop
    TDialect Dialect = TDialect::dlDefault; // whose directives are coloured as directives
};

// A part of the text from (FirstLine, FirstColumn) up to, not including, (LastLine,
// LastColumn); columns are byte offsets into the UTF-8 lines. Out-of-range values are clipped.
struct TExportRange {
    std::size_t FirstLine = 0;
    std::size_t FirstColumn = 0;
    std::size_t LastLine = 0;
    std::size_t LastColumn = 0;
};

// The whole text, or only `range` when given. The tokens are those of the whole lines, so a
// part that starts inside a word keeps the word's colour.
std::string ExportHtml(const std::vector<std::string>& lines, const TExportOptions& options,
                       const TExportRange* range = nullptr);
std::string ExportRtf(const std::vector<std::string>& lines, const TExportOptions& options,
                      const TExportRange* range = nullptr);

} // namespace vantrix
