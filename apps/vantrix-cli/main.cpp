// vantrix-cli: the headless front end of the Vantrix core.
#include "cli_common.h"

#include <cstdio>
#include <cstring>

namespace {

struct TSubcommand {
    const char* Name;
    int (*Run)(int argc, char** argv);
};

// Each subcommand lives in its own file; add new ones here.
constexpr TSubcommand Subcommands[] = {
    {"asm", AsmCommand},
    {"listing", ListingCommand},
    {"run", RunCommand},
    {"export", ExportCommand},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs(vantrix::cli::UsageText, stderr);
        return 2;
    }
    for (const TSubcommand& s : Subcommands)
        if (std::strcmp(argv[1], s.Name) == 0) return s.Run(argc, argv);
    std::fprintf(stderr, "vantrix-cli: unknown command '%s'\n", argv[1]);
    return 2;
}
