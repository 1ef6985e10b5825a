// vantrix-cli asm: compile a file as the Compile command does and print the message window.
#include "cli_common.h"

#include "assembler/compile.h"

#include <cstdio>
#include <memory>

using namespace vantrix;
using namespace vantrix::cli;

namespace {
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

int AsmCommand(int argc, char** argv) {
    std::string file;
    bool haveFile = false, lst = false, obj = false;
    uint16_t codeEntry = 0x2000;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lst") {
            lst = true;
        } else if (arg == "--obj") {
            obj = true;
        } else if (arg == "--code-entry") {
            if (i + 1 >= argc) return UsageError("--code-entry needs a value");
            const auto v = ParseHexOption(argv[++i]);
            if (!v) return UsageError("--code-entry expects 1 to 4 hexadecimal digits");
            codeEntry = *v;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else {
            if (haveFile) return UsageError("only one FILE may be given");
            file = arg;
            haveFile = true;
        }
    }
    if (!haveFile) return UsageError("FILE missing");
    const auto lines = ReadSourceLines(file);
    if (!lines) return Fail("cannot read '" + file + "'");

    auto assembler = std::make_unique<TAssemblerState>();
    auto machine = std::make_unique<TMachineState>();
    machine->EntryPoints.CodeEntry = codeEntry;
    TCompileOptions options;
    options.GenerateListFile = lst;
    options.GenerateObjectFile = obj;
    // A page's tab caption is its file name without the folder; it names the output files
    // of a source whose name part is empty (".asm" gives ".asm.lst").
    options.TabCaption = file.substr(file.find_last_of("/\\") + 1);
    const TCompileResult result = Compile(*assembler, *machine, *lines, file, options, PrintBox);
    if (!result.FailedFile.empty()) return Fail("cannot write '" + result.FailedFile + "'");
    for (const std::string& line : result.Messages)
        std::printf("%s\n", line.c_str());
    return result.CompileOK ? 0 : 1;
}
