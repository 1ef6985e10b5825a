#pragma once
// What the vantrix-cli subcommands share: reading a source file and the option values.

#include <cstdint>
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
int UsageError(const std::string& text);

} // namespace vantrix::cli

int AsmCommand(int argc, char** argv);     // vantrix-cli asm ...
int ListingCommand(int argc, char** argv); // vantrix-cli listing ...
