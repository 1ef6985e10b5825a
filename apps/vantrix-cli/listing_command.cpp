// vantrix-cli listing: the code pane's lines as entering debug mode shows them.
#include "cli_common.h"

#include "core/assembler/compile.h"
#include "core/debugger/listing.h"
#include "core/debugger/screen_text.h"

#include <cstdio>
#include <memory>
#include <optional>

using namespace vantrix;
using namespace vantrix::cli;

// Returns 0 after printing rows, 1 when the source does not compile (its messages printed on
// stdout), or 2 for usage and read errors.
int ListingCommand(int argc, char** argv) {
    std::string file;
    uint16_t codeEntry = 0x2000;
    std::optional<uint16_t> from;
    // Without --count, 16 rows are printed.
    uint32_t count = 16;
    TDialect dialect = TDialect::dlDefault;
    const int usage =
        ReadArguments(argc, argv, file, [&](const std::string& arg, const TTakeValue& value) {
            if (arg == "--code-entry") return TakeHexValue(arg, value, codeEntry);
            if (arg == "--dialect") return TakeDialect(arg, value, dialect);
            if (arg == "--from") {
                uint16_t address = 0;
                // A nonzero result is the usage error's exit code, and from stays unset.
                if (const int error = TakeHexValue(arg, value, address)) return error;
                from = address;
                return 0;
            }
            if (arg == "--count") {
                const auto text = value();
                if (!text) return UsageError("--count needs a value");
                const auto v = ParseCountOption(*text);
                if (!v) return UsageError("--count expects a number from 1 to 65536");
                count = *v;
                return 0;
            }
            return UnknownOption;
        });
    if (usage != 0) return usage;
    std::vector<std::string> lines;
    if (const auto reason = ReadSourceLines(file, lines))
        return Fail("cannot read '" + Shown(file) + "': " + *reason);

    auto assembler = std::make_unique<TAssemblerState>();
    auto machine = std::make_unique<TMachineState>();
    assembler->Dialect = dialect;
    machine->EntryPoints.CodeEntry = codeEntry;
    // Message boxes go to stderr as raw text, without the carriage-return handling that asm uses.
    const TCompileResult result =
        Compile(*assembler, *machine, lines, file, true, false,
                [](const TMessage& m) { std::fprintf(stderr, "%s\n", m.Text.c_str()); });
    if (!result.CompileOK) {
        for (const std::string& line : result.Messages)
            std::printf("%s\n", line.c_str());
        return 1;
    }

    // The machine is reset as entering debug mode resets it before the listing is built, so the
    // listing and the default start address both come from that reset state.
    machine->ResetForDebugMode();
    auto listing = std::make_unique<TListing>(*machine);
    listing->BuildListing();
    // Without --from, the listing starts at the line holding PC after the reset.
    const uint32_t first = listing->LineContaining(from.value_or(machine->Registers.PC));
    for (uint32_t i = first; i <= listing->LastLine() && i - first < count; ++i) {
        std::string text = CodeRowText(listing->Line(i));
        // Trailing blanks from the fixed-width row are trimmed before printing.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        std::printf("%s\n", text.c_str());
    }
    return 0;
}
