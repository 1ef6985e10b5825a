#pragma once
// What the vantrix-cli subcommands share: reading a source file and the option values.

#include "assembler/dialect.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrix::cli {

// The lines of a UTF-8 or Latin-1 file as UTF-8 (CR LF, LF or CR end a line), or nullopt
// when the file cannot be read.
std::optional<std::vector<std::string>> ReadSourceLines(const std::string& path);

// 1 to 4 hexadecimal digits, an optional H.
std::optional<uint16_t> ParseHexOption(const std::string& text);
// A decimal count 1..65536.
std::optional<uint32_t> ParseCountOption(const std::string& text);

// Prints "vantrix-cli: <text>" on stderr and returns 2.
int Fail(const std::string& text);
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
// code of its usage error; the one other argument is FILE. Returns 0, else the exit code
// of the usage error.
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
