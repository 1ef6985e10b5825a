// vantrix-cli: the headless front end of the Vantrix core.
#include "cli_common.h"
#include "vantrix_version.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

namespace {

struct TSubcommand {
    const char* Name;
    int (*Run)(int argc, char** argv);
};

// Each subcommand lives in its own file; add new ones here.
constexpr TSubcommand Subcommands[] = {
    {"asm", AsmCommand},       {"listing", ListingCommand}, {"run", RunCommand},
    {"export", ExportCommand}, {"test", TestCommand},
};

int RunSubcommand(int argc, char** argv) {
    // Asked for, the usage is the answer; given in place of a command, it is the complaint.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(vantrix::cli::UsageText, stdout);
        return 0;
    }
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs(vantrix::cli::UsageText, stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::puts("vantrix-cli " VANTRIX_VERSION);
        return 0;
    }
    for (const TSubcommand& s : Subcommands)
        if (std::strcmp(argv[1], s.Name) == 0) return s.Run(argc, argv);
    return vantrix::cli::Fail("unknown command '" + vantrix::cli::Shown(argv[1]) + "'");
}

} // namespace

int main(int argc, char** argv) {
    // With standard output closed, the first file opened would take its place and receive
    // the output; nothing can be reported there anyway.
    if (::fcntl(1, F_GETFD) < 0 && errno == EBADF)
        return vantrix::cli::Fail("cannot write standard output: it is closed");
    int code;
    try {
        code = RunSubcommand(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        return vantrix::cli::Fail("not enough memory");
    } catch (const std::exception& e) {
        std::fflush(stdout);
        return vantrix::cli::Fail(std::string("internal error: ") + e.what());
    }
    return vantrix::cli::FinishOutput(code);
}
