// vantrix-cli export: a source file as coloured HTML or RTF, as Export does in the window.
#include "cli_common.h"

#include "core/assembler/list_file.h"
#include "core/export/source_export.h"
#include "core/settings/editor_settings.h"
#include "core/settings/font_style.h"
#include "core/text/atomic_file.h"

#include <array>
#include <cstdio>

using namespace vantrix;
using namespace vantrix::cli;

namespace {

// A settings colour (00BBGGRRh, a system colour, or none) as 0xRRGGBB. Without a desktop the
// system colours read as the classic desktop's; "no colour" reads as `none`.
uint32_t Rgb(TColorValue value, uint32_t none) {
    // Indexed by the low byte of a system colour value; an index past the end reads the last
    // entry.
    static constexpr std::array<uint32_t, 25> system = {
        0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
        0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
        0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xFFFFE1};
    if (value == colors::clNone) return none;
    if ((value & 0xFF000000u) == colors::SystemColorBase)
        return system[std::min<std::size_t>(value & 0xFF, system.size() - 1)];
    // Swaps the outer bytes of 00BBGGRR into RRGGBB: 0x000080FF becomes 0xFF8000.
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

// The element colours and styles and the tab width of section Editor.
void ApplyEditorSection(const settings::TEditorSettings& editor, TExportOptions& options) {
    // Each editor element is matched by name to the export attribute of the same name. Elements
    // without a match are ignored, and attributes without one keep their defaults.
    const auto& attributes = DefaultAttributes();
    for (std::size_t i = 0; i < settings::ElementCount; ++i) {
        const std::string_view name = settings::EditorElements()[i].Name;
        for (std::size_t a = 0; a < AttributeCount; ++a) {
            if (name != attributes[a].Name) continue;
            const settings::TElementStyle& e = editor.Elements[i];
            TExportStyle& style = options.Styles[a];
            // "No colour" falls back to whatever PlainForeground holds at this point for the text,
            // and to white for the background.
            style.Foreground = Rgb(e.Foreground, options.PlainForeground);
            style.Background = Rgb(e.Background, 0xFFFFFF);
            style.Bold = e.Style & fsBold;
            style.Italic = e.Style & fsItalic;
            style.Underline = e.Style & fsUnderline;
            style.StrikeOut = e.Style & fsStrikeOut;
        }
    }
    // The page background is read from the whitespace attribute only after the loop, so it picks
    // up that attribute's colour from the settings.
    options.Background =
        options.Styles[std::size_t(AttributeIndexOf(TTokenKind::tkSpace))].Background;
    options.TabWidth = editor.TabWidth;
}

} // namespace

int ExportCommand(int argc, char** argv) {
    std::string file, out, settingsPath;
    // Repeating the same format flag is accepted; giving both is a usage error.
    enum { none, html, rtf } format = none;
    TDialect dialect = TDialect::dlDefault;
    const int usage =
        ReadArguments(argc, argv, file, [&](const std::string& arg, const TTakeValue& value) {
            if (arg == "--html" || arg == "--rtf") {
                const auto chosen = arg == "--html" ? html : rtf;
                if (format != none && format != chosen)
                    return UsageError("--html and --rtf exclude each other");
                format = chosen;
            } else if (arg == "--dialect") {
                return TakeDialect(arg, value, dialect);
            } else if (arg == "--out" || arg == "--settings") {
                const auto text = value();
                // An empty string given as the value counts the same as a missing one.
                if (!text || text->empty()) return UsageError(arg + " needs a file name");
                (arg == "--out" ? out : settingsPath) = *text;
            } else {
                return UnknownOption;
            }
            return 0;
        });
    if (usage != 0) return usage;
    if (format == none) return UsageError("export needs --html or --rtf");
    std::vector<std::string> lines;
    if (const auto reason = ReadSourceLines(file, lines))
        return Fail("cannot read '" + Shown(file) + "': " + *reason);
    // This check runs only when --out is given and before anything is written, so the source file
    // is never overwritten.
    if (!out.empty() && OutputIsSource(file, out))
        return Fail(OwnSourceText(format == html ? "HTML" : "RTF", out));

    TExportOptions options;
    options.Title = file;
    options.Dialect = dialect;
    if (!settingsPath.empty()) {
        std::string bytes;
        // The settings file goes through the same reader as sources, with the same regular-file
        // and size checks.
        if (const auto reason = ReadSourceBytes(settingsPath, bytes))
            return Fail("cannot read settings '" + Shown(settingsPath) + "': " + *reason);
        settings::TEditorSettings editor;
        settings::Load(settings::TIniDocument::Parse(bytes), editor);
        ApplyEditorSection(editor, options);
    }
    const std::string text =
        format == html ? ExportHtml(lines, options) : ExportRtf(lines, options);
    // Without --out the text goes to stdout, and FinishOutput reports a failed flush. With --out
    // it is written by WriteFileAtomically and the command returns 0 directly.
    if (out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return FinishOutput(0);
    }
    std::string reason;
    if (!vantrix::text::WriteFileAtomically(out, text, reason))
        return Fail("cannot write '" + Shown(out) + "': " + reason);
    return 0;
}
