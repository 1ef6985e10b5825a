#pragma once
// What the vantrix-cli subcommands share: reading a source file and the option values.

#include "core/assembler/dialect.h"
#include "core/text/source_codec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrix::cli {

using vantrix::text::MaxSourceBytes;
// "larger than 8 MiB"
std::string LimitText();

// The whole of a regular file of at most MaxSourceBytes. Returns the reason when it cannot be
// read (missing, a directory, a FIFO or device, too large, a read error), else nullopt.
std::optional<std::string> ReadSourceBytes(const std::string& path, std::string& bytes);
// The file's lines as UTF-8, decoded as the window decodes them (UTF-8, UTF-16 with a
// byte-order mark, else Latin-1). Returns the reason when the file cannot be read.
std::optional<std::string> ReadSourceLines(const std::string& path,
                                           std::vector<std::string>& lines);

// 1 to 4 hexadecimal digits, an optional H.
std::optional<uint16_t> ParseHexOption(const std::string& text);
// A decimal count 1..65536.
std::optional<uint32_t> ParseCountOption(const std::string& text);

// Prints "vantrix-cli: <text>" on stderr and returns 2.
int Fail(const std::string& text);
// A file name or argument as messages show it: control characters escaped, one line.
std::string Shown(const std::string& text);
// Flushes standard output; a write that failed there (a full disk, a closed pipe end) turns
// `code` into 2 with the reason on stderr, so a lost report never exits 0.
int FinishOutput(int code);
// The usage lines of every subcommand, as --help and usage errors print them.
extern const char* const UsageText;
int UsageError(const std::string& text);

// Takes the value that follows an option; nullopt when the arguments end first.
using TTakeValue = std::function<std::optional<std::string>()>;
// An option handler's answer for an option that is not its own.
inline constexpr int UnknownOption = -1;
using TOptionHandler = std::function<int(const std::string& arg, const TTakeValue& value)>;
// Reads the arguments after the subcommand name: each one that starts with "-" (other than
// "-" alone) goes to `option`, which returns 0 when it took it, UnknownOption, or the exit
// code of its usage error; the one other argument is FILE. "--" ends the options: what
// follows is FILE even when it starts with "-". Returns 0, else the exit code of the usage
// error.
int ReadArguments(int argc, char** argv, std::string& file, const TOptionHandler& option);
// Takes the value of option `arg` as 1 to 4 hexadecimal digits into `out`; returns 0, else
// the exit code of the usage error.
int TakeHexValue(const std::string& arg, const TTakeValue& value, uint16_t& out);
// Takes the value of --dialect (default or intel, either case) into `out`.
int TakeDialect(const std::string& arg, const TTakeValue& value, TDialect& out);

} // namespace vantrix::cli

int AsmCommand(int argc, char** argv);     // vantrix-cli asm ...
int ListingCommand(int argc, char** argv); // vantrix-cli listing ...
int RunCommand(int argc, char** argv);     // vantrix-cli run ...
int ExportCommand(int argc, char** argv);  // vantrix-cli export ...
int TestCommand(int argc, char** argv);    // vantrix-cli test ...
