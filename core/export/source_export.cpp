/*
 * Exports source lines, whole or a range, as an HTML or RTF document, optionally coloured by token
 * kind. ForEachRun walks the chosen lines, tokenizes each in the given dialect and merges
 * neighbouring tokens of one style into runs. Each format's run callback escapes the text and
 * wraps styled runs, and its lineEnd callback adds the format's line break. Style tables (CSS
 * classes, or RTF group openers and colour table) are built before the body is written.
 */
#include "core/export/source_export.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace vantrix {

// Copies each attribute's default colours, bold and italic into an export style; underline and
// strike-out are left at TExportStyle's initial values.
TExportStyles DefaultExportStyles() {
    TExportStyles styles;
    const auto& defaults = DefaultAttributes();
    for (std::size_t i = 0; i < AttributeCount; ++i)
        styles[i] = TExportStyle{defaults[i].Foreground, defaults[i].Background, defaults[i].Bold,
                                 defaults[i].Italic};
    return styles;
}

namespace {

const int SpaceStyle = AttributeIndexOf(TTokenKind::tkSpace);

// Calls run(text, style) for each stretch of one style (-1: plain text) and lineEnd() between
// lines of the exported part.
template <typename TRun, typename TLineEnd>
void ForEachRun(const std::vector<std::string>& lines, const TExportOptions& options,
                const TExportRange* range, TRun&& run, TLineEnd&& lineEnd) {
    if (lines.empty()) return;
    // A range starting past the end exports nothing. LastLine is clamped to the last line, and a
    // range whose clamped end falls before its start is empty.
    std::size_t first = 0, last = lines.size() - 1;
    if (range) {
        if (range->FirstLine >= lines.size()) return;
        first = range->FirstLine;
        last = std::min(range->LastLine, lines.size() - 1);
        if (last < first) return;
    }
    for (std::size_t n = first; n <= last; ++n) {
        if (n > first) lineEnd();
        const std::string_view line = lines[n];
        std::size_t from = 0, to = line.size();
        if (range && n == first) from = std::min(range->FirstColumn, line.size());
        // LastColumn applies only when LastLine names a real line. A LastLine past the end was
        // clamped above and takes the last line whole, so a LastLine of SIZE_MAX exports to the
        // end.
        if (range && n == last && range->LastLine < lines.size())
            to = std::min(range->LastColumn, line.size());
        // An empty stretch is skipped, but lineEnd has already run for it, so an empty line still
        // yields its line break.
        if (from >= to) continue;
        if (!options.Highlight) {
            run(line.substr(from, to - from), -1);
            continue;
        }
        // Neighbouring tokens of one element are written as one stretch.
        std::size_t runStart = from;
        // -2 means no run has started yet, kept apart from -1, which means plain text.
        int runStyle = -2;
        for (const TToken& token : Tokenize(line, options.Dialect)) {
            // Each token is clipped to [from, to), and tokens wholly outside that span are
            // skipped.
            const std::size_t a = std::max(token.Start, from);
            const std::size_t b = std::min(token.Start + token.Length, to);
            if (a >= b) continue;
            const int style = AttributeIndexOf(token.Kind);
            if (style != runStyle) {
                // A run ends where the next differently styled token starts, so any untokenized
                // gap joins the earlier run. Text before the first token joins the first run,
                // because runStart begins at from.
                if (runStyle != -2) run(line.substr(runStart, a - runStart), runStyle);
                runStart = a;
                runStyle = style;
            }
        }
        // The last run reaches to `to`, so any text after the last token joins it.
        if (runStyle != -2) run(line.substr(runStart, to - runStart), runStyle);
    }
}

std::string HexColour(uint32_t rgb) {
    char text[8];
    // Only the low 24 bits are printed, as #RRGGBB in upper-case hex; for example, 0x12AB34 gives
    // #12AB34.
    std::snprintf(text, sizeof text, "#%06X", unsigned(rgb & 0xFFFFFF));
    return text;
}

// "Reserved word" -> "reserved-word".
std::string ClassName(const char* attributeName) {
    std::string name;
    for (const char* p = attributeName; *p; ++p)
        name += *p == ' ' ? '-' : (*p >= 'A' && *p <= 'Z') ? char(*p + 32) : *p;
    return name;
}

void AppendHtmlText(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

bool Decorated(const TExportStyle& s) {
    return s.Underline || s.StrikeOut;
}

// Decodes one UTF-8 character at text[i]; advances i. Malformed bytes read as themselves.
uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto b = uint8_t(text[i]);
    // The length comes from the lead byte alone. A sequence cut off by the end of the text, or one
    // with a bad continuation byte, falls back to a single byte read as itself.
    std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (len > 1 && i + len <= text.size()) {
        // 0x7F >> len keeps the lead byte's payload bits: 5 bits for two bytes, 4 for three and 3
        // for four.
        uint32_t cp = b & (0x7F >> len);
        bool ok = true;
        for (std::size_t k = 1; k < len && ok; ++k) {
            const auto c = uint8_t(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (ok) {
            i += len;
            return cp;
        }
    }
    ++i;
    return b;
}

void AppendRtfUnicode(std::string& out, uint32_t unit, uint32_t fallback) {
    // \uN takes a signed 16-bit number; the one fallback character follows (\uc1).
    const int n = unit > 0x7FFF ? int(unit) - 0x10000 : int(unit);
    char text[24];
    // A fallback in 80h-FFh is written as a \'xx hex byte; any other fallback is written as ?.
    if (fallback >= 0x80 && fallback < 0x100)
        std::snprintf(text, sizeof text, "\\u%d\\'%02x", n, unsigned(fallback));
    else
        std::snprintf(text, sizeof text, "\\u%d?", n);
    out += text;
}

void AppendRtfText(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        // Backslash and braces are RTF control characters, so each is preceded by a backslash.
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += char(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp >= 0x20 && cp < 0x7F) {
            out += char(cp);
        } else if (cp < 0x20 || cp == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", unsigned(cp));
            out += hex;
        } else if (cp < 0x10000) {
            AppendRtfUnicode(out, cp, cp < 0x100 ? cp : '?');
        } else {
            const uint32_t v = cp - 0x10000;
            AppendRtfUnicode(out, 0xD800 + (v >> 10), '?');
            AppendRtfUnicode(out, 0xDC00 + (v & 0x3FF), '?');
        }
    }
}

} // namespace

std::string ExportHtml(const std::vector<std::string>& lines, const TExportOptions& options,
                       const TExportRange* range) {
    std::string out;
    out.reserve(256 + lines.size() * 96);
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"generator\" content=\"Vantrix\">\n<title>";
    AppendHtmlText(out, options.Title);
    out += "</title>\n<style>\nbody { background-color: " + HexColour(options.Background) +
           "; }\npre { font-family: '" + options.FontName +
           "', monospace; color: " + HexColour(options.PlainForeground) +
           "; tab-size: " + std::to_string(options.TabWidth) + "; }\n";
    const auto& attributes = DefaultAttributes();
    std::array<std::string, AttributeCount> classes;
    // Classes are named only when highlighting is on; otherwise ForEachRun passes style -1 for
    // every run and the classes stay unused.
    if (options.Highlight) {
        for (std::size_t i = 0; i < AttributeCount; ++i) {
            const TExportStyle& s = options.Styles[i];
            classes[i] = ClassName(attributes[i].Name);
            out += "." + classes[i] + " { color: " + HexColour(s.Foreground) + ";";
            if (s.Bold) out += " font-weight: bold;";
            if (s.Italic) out += " font-style: italic;";
            if (Decorated(s)) {
                out += " text-decoration:";
                if (s.Underline) out += " underline";
                if (s.StrikeOut) out += " line-through";
                out += ";";
            }
            out += " }\n";
        }
    }
    // The line break after <pre> is dropped by every reader, so an empty first line survives.
    out += "</style>\n</head>\n<body>\n<pre>\n";
    ForEachRun(
        lines, options, range,
        [&](std::string_view text, int style) {
            // Blanks need no colour unless the element draws lines through them.
            if (style < 0 || (style == SpaceStyle && !Decorated(options.Styles[style]))) {
                AppendHtmlText(out, text);
                return;
            }
            // Each styled run gets its own span, with the class named after its attribute as
            // defined in the style block above.
            out += "<span class=\"" + classes[style] + "\">";
            AppendHtmlText(out, text);
            out += "</span>";
        },
        [&] { out += '\n'; });
    // The newline before </pre> ends the last exported line, because ForEachRun calls lineEnd only
    // between lines.
    out += "\n</pre>\n</body>\n</html>\n";
    return out;
}

std::string ExportRtf(const std::vector<std::string>& lines, const TExportOptions& options,
                      const TExportRange* range) {
    // Colour table: 1 the background, 2 the plain text colour, then each element's colour.
    std::vector<uint32_t> colours{options.Background & 0xFFFFFF,
                                  options.PlainForeground & 0xFFFFFF};
    // Returns a 1-based index, since entry 0 of \colortbl is the empty entry written first. A
    // colour already present, including the background or the plain text colour, reuses its index
    // instead of adding a new entry.
    const auto colourIndex = [&colours](uint32_t rgb) {
        rgb &= 0xFFFFFF;
        const auto it = std::find(colours.begin(), colours.end(), rgb);
        if (it != colours.end()) return std::size_t(it - colours.begin()) + 1;
        colours.push_back(rgb);
        return colours.size();
    };
    std::array<std::string, AttributeCount> starts;
    for (std::size_t i = 0; i < AttributeCount; ++i) {
        const TExportStyle& s = options.Styles[i];
        // Group openers are built whether or not highlighting is on, so the colour table always
        // holds every element's colour.
        starts[i] = "{\\cf" + std::to_string(colourIndex(s.Foreground));
        if (s.Bold) starts[i] += "\\b";
        if (s.Italic) starts[i] += "\\i";
        if (s.Underline) starts[i] += "\\ul";
        if (s.StrikeOut) starts[i] += "\\strike";
        starts[i] += ' ';
    }

    std::string body;
    body.reserve(lines.size() * 128);
    ForEachRun(
        lines, options, range,
        [&](std::string_view text, int style) {
            if (style < 0 || (style == SpaceStyle && !Decorated(options.Styles[style]))) {
                AppendRtfText(body, text);
                return;
            }
            body += starts[style];
            AppendRtfText(body, text);
            body += '}';
        },
        [&] { body += "\\par\n"; });

    std::string out;
    out.reserve(body.size() + 512);
    // A tab stop every TabWidth characters of the fixed-pitch font (a character is 0.6 em).
    const int tabTwips = options.TabWidth * options.FontSize * 12;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deftab" + std::to_string(tabTwips) + "\n";
    out += "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
    AppendRtfText(out, options.FontName);
    out += ";}}\n{\\colortbl;";
    for (uint32_t c : colours)
        out += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" +
               std::to_string((c >> 8) & 0xFF) + "\\blue" + std::to_string(c & 0xFF) + ";";
    out += "}\n{\\info{\\title ";
    AppendRtfText(out, options.Title);
    // \fs counts half-points, hence FontSize * 2. \cbpat1 and \cf2 pick the first two colour table
    // entries: the background and the plain text colour.
    out += "}}\n\\viewkind4\\pard\\plain\\cbpat1\\f0\\fs" + std::to_string(options.FontSize * 2) +
           "\\cf2\n";
    out += body;
    // Ends the last exported line, since lineEnd runs only between lines.
    out += "\\par\n}\n";
    return out;
}

} // namespace vantrix
