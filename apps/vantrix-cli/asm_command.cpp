// vantrix-cli asm: compile a file as the Compile command does and print the message window.
#include "cli_common.h"

#include "core/assembler/compile.h"

#include <cstdio>
#include <memory>

using namespace vantrix;
using namespace vantrix::cli;

namespace {
// Compile calls this for each message box. Each '\r' directly before a '\n' is dropped, so
// "a\r\nb" prints as "a\nb", while a lone '\r' is kept. Boxes go to stderr so stdout carries only
// the message window's lines.
void PrintBox(const TMessage& message) {
    std::string text;
    for (std::size_t i = 0; i < message.Text.size(); ++i) {
        if (message.Text[i] == '\r' && i + 1 < message.Text.size() && message.Text[i + 1] == '\n')
            continue;
        text += message.Text[i];
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}
} // namespace

// Returns 0 when the source compiled, 1 when it compiled with errors (their messages printed), and
// 2 through Fail or a usage error for bad options, unreadable input or an output file that could
// not be written.
int AsmCommand(int argc, char** argv) {
    std::string file;
    bool lst = false, obj = false, hex = false, sym = false, prn = false;
    uint16_t codeEntry = 0x2000;
    TDialect dialect = TDialect::dlDefault;
    const int usage =
        ReadArguments(argc, argv, file, [&](const std::string& arg, const TTakeValue& value) {
            if (arg == "--lst")
                lst = true;
            else if (arg == "--obj")
                obj = true;
            else if (arg == "--hex")
                hex = true;
            else if (arg == "--sym")
                sym = true;
            else if (arg == "--prn")
                prn = true;
            else if (arg == "--dialect")
                return TakeDialect(arg, value, dialect);
            else if (arg == "--code-entry")
                return TakeHexValue(arg, value, codeEntry);
            else
                return UnknownOption;
            // A flag option is taken by setting its variable; value options return their Take
            // function's result instead.
            return 0;
        });
    if (usage != 0) return usage;
    std::vector<std::string> lines;
    if (const auto reason = ReadSourceLines(file, lines))
        return Fail("cannot read '" + Shown(file) + "': " + *reason);

    auto assembler = std::make_unique<TAssemblerState>();
    auto machine = std::make_unique<TMachineState>();
    // Each call works on fresh states, and dialect and code entry must be set before Compile reads
    // them.
    assembler->Dialect = dialect;
    machine->EntryPoints.CodeEntry = codeEntry;
    TCompileOptions options;
    // Outputs are requested in this fixed order whatever order the flags came in; with no flag the
    // list stays empty.
    for (const auto& [wanted, kind] :
         {std::pair{lst, TOutputKind::okListFile}, std::pair{obj, TOutputKind::okObjectFile},
          std::pair{hex, TOutputKind::okHexFile}, std::pair{sym, TOutputKind::okSymbolFile},
          std::pair{prn, TOutputKind::okSourceListing}})
        if (wanted) options.Outputs.push_back(kind);
    // A page's tab caption is its file name without the folder; it names the output files
    // of a source whose name part is empty (".asm" gives ".asm.lst").
    options.TabCaption = file.substr(file.find_last_of("/\\") + 1);
    const TCompileResult result = Compile(*assembler, *machine, lines, file, options, PrintBox);
    // A reason for failure is checked before a failed output file, so only one of them is
    // reported.
    if (!result.FailedReason.empty()) return Fail(result.FailedReason);
    if (!result.FailedFile.empty())
        return Fail("cannot write '" + Shown(result.FailedFile) + "': " + result.WriteError);
    for (const std::string& line : result.Messages)
        std::printf("%s\n", line.c_str());
    return result.CompileOK ? 0 : 1;
}
