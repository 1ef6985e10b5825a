/*
 * Shared plumbing for the vantrix-cli subcommands: bounded reading of one regular source file and
 * its decoding into lines, parsing of hexadecimal and count option values, and the argument loop.
 * ReadArguments walks the arguments after the subcommand name and passes each option to the
 * subcommand's handler with a closure that takes the next argument on demand, so each option
 * decides for itself whether it has a value. Errors are printed on stderr by Fail or UsageError,
 * which return 2; callers pass that value straight back as their exit code. FinishOutput flushes
 * stdout and turns a failed write into exit code 2.
 */
#include "cli_common.h"

#include "core/assembler/compile.h"
#include "core/grading/program_run.h"
#include "core/text/source_codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace vantrix::cli {

namespace {

// The system message with its first letter lowered so it reads inside "cannot read 'x': ...". For
// example, "No such file or directory" becomes "no such file or directory".
std::string SystemReason(int error) {
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// Closes the descriptor on every way out.
struct TFileDescriptor {
    // -1 marks a descriptor that was never opened, which the destructor leaves alone.
    int Fd = -1;
    ~TFileDescriptor() {
        if (Fd >= 0) ::close(Fd);
    }
};

// Only a regular file is read: a FIFO or a device could block or never end.
std::optional<std::string> CheckKind(const struct stat& info) {
    // A directory is reported before the general non-regular case, and the size limit is checked
    // last.
    if (S_ISDIR(info.st_mode)) return "it is a directory";
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (uint64_t(info.st_size) > MaxSourceBytes) return LimitText();
    return std::nullopt;
}

} // namespace

std::string LimitText() {
    return text::SourceLimitText();
}

std::optional<std::string> ReadSourceBytes(const std::string& path, std::string& bytes) {
    struct stat info {};
    // The kind is checked on the name before opening and again with fstat on the opened
    // descriptor, so the file actually read is the one judged.
    if (::stat(path.c_str(), &info) != 0) return SystemReason(errno);
    if (auto reason = CheckKind(info)) return reason;
    TFileDescriptor file;
    // Non-blocking, should the name have turned into a FIFO since the check.
    file.Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.Fd < 0) return SystemReason(errno);
    if (::fstat(file.Fd, &info) != 0) return SystemReason(errno);
    if (auto reason = CheckKind(info)) return reason;
    try {
        // bytes is cleared only here: a failure before this point leaves the caller's buffer
        // untouched, and a read error later leaves it partly filled.
        bytes.clear();
        // This is the size fstat reported, already capped by CheckKind.
        bytes.reserve(std::size_t(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(file.Fd, buffer, sizeof buffer);
            if (got < 0) {
                // A read interrupted by a signal is retried instead of reported.
                if (errno == EINTR) continue;
                return SystemReason(errno);
            }
            if (got == 0) break;
            // Files of /proc report no size; the limit holds for what is read as well.
            if (bytes.size() + std::size_t(got) > MaxSourceBytes) return LimitText();
            bytes.append(buffer, std::size_t(got));
        }
    } catch (const std::bad_alloc&) {
        // A failed reserve or append becomes a reason like any other read failure, not an
        // exception for the caller.
        return std::string("not enough memory");
    }
    return std::nullopt;
}

std::optional<std::string> ReadSourceLines(const std::string& path,
                                           std::vector<std::string>& lines) {
    std::string bytes;
    if (auto reason = ReadSourceBytes(path, bytes)) return reason;
    try {
        // Bytes are first decoded to UTF-8, then split; either step can run out of memory.
        lines = text::SplitSourceLines(text::DecodeSource(bytes).Utf8);
    } catch (const std::bad_alloc&) {
        return std::string("not enough memory");
    }
    return std::nullopt;
}

std::optional<uint16_t> ParseHexOption(const std::string& text) {
    return ParseHexNumber(text);
}

// At most five digits keep the value at or below 99999, so it cannot overflow before the range
// check. "65536" passes, while "65537" and "0" fail the range, and "000001" fails the length.
// Signs and blanks are rejected as non-digits.
std::optional<uint32_t> ParseCountOption(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value < 1 || value > 65536) return std::nullopt;
    return value;
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "vantrix-cli: %s\n", text.c_str());
    return 2;
}

std::string Shown(const std::string& text) {
    return EscapeControlCharacters(text);
}

int FinishOutput(int code) {
    // errno is cleared first so that a value left from an earlier call is not reported as this
    // flush's reason.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    // ferror also catches a write that failed before this flush, even when the flush itself
    // succeeds. The reason text is added only when errno was set.
    if (flushed && !std::ferror(stdout)) return code;
    return Fail("cannot write standard output" +
                (error != 0 ? ": " + SystemReason(error) : std::string()));
}

const char* const UsageText =
    "usage: vantrix-cli asm [--dialect intel] [--code-entry HHHH] [--lst] [--obj] [--hex] "
    "[--sym] [--prn] [--] FILE\n"
    "       vantrix-cli listing [--dialect intel] [--code-entry HHHH] [--from HHHH] [--count N] "
    "[--] FILE\n"
    "       vantrix-cli run [--dialect intel] [--code-entry HHHH] [--stack-entry HHHH] "
    "[--max-steps N] "
    "[--break HHHH]... [--in PP=HH]... [--console PP] [--dump HHHH:N]... [--stats]\n"
    "                       [--set ADDR=HH[,HH...]]... [--reg R=HH]... [--json] [--trace N] "
    "[--cycles] [--why ADDR|REG]... [--profile]\n"
    "                       [--realtime] [--clock MHZ] [--interrupt STEP:KIND]... [--strict]\n"
    "                       [--ports error|latches] [--] FILE\n"
    "       vantrix-cli export --html|--rtf [--dialect intel] [--out FILE] [--settings FILE] [--] "
    "FILE\n"
    "       vantrix-cli test TESTS.toml [--json] [--junit FILE] [--jobs N] [--] FILE...\n"
    "       vantrix-cli --version | --help\n";

int UsageError(const std::string& text) {
    std::fprintf(stderr, "vantrix-cli: %s\n", text.c_str());
    std::fputs(UsageText, stderr);
    return 2;
}

// Scanning starts at index 2 because argv[1] is the subcommand name. "-" alone counts as FILE.
// "asm -- -x.asm" gives FILE "-x.asm", and a second FILE is a usage error.
int ReadArguments(int argc, char** argv, std::string& file, const TOptionHandler& option) {
    bool haveFile = false, optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // The closure captures i by reference, so taking a value also makes the loop skip it;
            // an option that never calls it leaves the next argument to the loop.
            const TTakeValue value = [&]() -> std::optional<std::string> {
                if (i + 1 >= argc) return std::nullopt;
                return std::string(argv[++i]);
            };
            const int usage = option(arg, value);
            // UnknownOption is -1, which keeps it apart from the 0 of success and the 2 that
            // UsageError returns.
            if (usage == UnknownOption) return UsageError("unknown option '" + Shown(arg) + "'");
            if (usage != 0) return usage;
        } else {
            if (haveFile) return UsageError("only one FILE may be given");
            file = arg;
            haveFile = true;
        }
    }
    if (!haveFile) return UsageError("FILE missing");
    return 0;
}

// out is written only after the value parses, so on error the caller's default stays in place.
int TakeHexValue(const std::string& arg, const TTakeValue& value, uint16_t& out) {
    const auto text = value();
    if (!text) return UsageError(arg + " needs a value");
    const auto v = ParseHexOption(*text);
    if (!v) return UsageError(arg + " expects 1 to 4 hexadecimal digits");
    out = *v;
    return 0;
}

// Like TakeHexValue: out keeps its old value unless the name is recognised.
int TakeDialect(const std::string& arg, const TTakeValue& value, TDialect& out) {
    const auto text = value();
    if (!text) return UsageError(arg + " needs a value");
    const auto dialect = DialectFromName(*text);
    if (!dialect) return UsageError(arg + " expects default or intel");
    out = *dialect;
    return 0;
}

} // namespace vantrix::cli
