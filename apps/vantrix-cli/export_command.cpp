// vantrix-cli export: a source file as coloured HTML or RTF, as Export does in the window.
#include "cli_common.h"

#include "export/atomic_file.h"
#include "export/source_export.h"

#include <cstdio>

using namespace vantrix;
using namespace vantrix::cli;

int ExportCommand(int argc, char** argv) {
    std::string file, out;
    enum { none, html, rtf } format = none;
    const int usage =
        ReadArguments(argc, argv, file, [&](const std::string& arg, const TTakeValue& value) {
            if (arg == "--html" || arg == "--rtf") {
                const auto chosen = arg == "--html" ? html : rtf;
                if (format != none && format != chosen)
                    return UsageError("--html and --rtf exclude each other");
                format = chosen;
            } else if (arg == "--out") {
                const auto text = value();
                if (!text || text->empty()) return UsageError("--out needs a file name");
                out = *text;
            } else {
                return UnknownOption;
            }
            return 0;
        });
    if (usage != 0) return usage;
    if (format == none) return UsageError("export needs --html or --rtf");
    const auto lines = ReadSourceLines(file);
    if (!lines) return Fail("cannot read '" + file + "'");

    TExportOptions options;
    options.Title = file;
    const std::string text =
        format == html ? ExportHtml(*lines, options) : ExportRtf(*lines, options);
    if (out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
    }
    std::string reason;
    if (!WriteFileAtomically(out, text, reason))
        return Fail("cannot write '" + out + "': " + reason);
    return 0;
}
