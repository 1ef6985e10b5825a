#include "cli_common.h"

#include "assembler/list_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace vantrix::cli {

namespace {
bool IsValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = uint8_t(s[i]);
        std::size_t len = b < 0x80                 ? 1
                          : b >= 0xC2 && b <= 0xDF ? 2
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xF0 && b <= 0xF4 ? 4
                                                   : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}
} // namespace

std::optional<std::vector<std::string>> ReadSourceLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::string text = buffer.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!IsValidUtf8(text)) text = Latin1ToUtf8(text);
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::optional<uint16_t> ParseHexOption(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && (digits.back() == 'H' || digits.back() == 'h')) digits.pop_back();
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + unsigned(d);
    }
    return uint16_t(value);
}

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

const char* const UsageText =
    "usage: vantrix-cli asm [--dialect intel] [--code-entry HHHH] [--lst] [--obj] [--hex] "
    "[--sym] [--prn] FILE\n"
    "       vantrix-cli listing [--dialect intel] [--code-entry HHHH] [--from HHHH] [--count N] "
    "FILE\n"
    "       vantrix-cli run [--dialect intel] [--code-entry HHHH] [--stack-entry HHHH] "
    "[--max-steps N] "
    "[--break HHHH]... [--in PP=HH]... [--console PP] [--dump HHHH:N]... [--stats] FILE\n";

int UsageError(const std::string& text) {
    std::fprintf(stderr, "vantrix-cli: %s\n", text.c_str());
    std::fputs(UsageText, stderr);
    return 2;
}

int ReadArguments(int argc, char** argv, std::string& file, const TOptionHandler& option) {
    bool haveFile = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() > 1 && arg[0] == '-') {
            const TTakeValue value = [&]() -> std::optional<std::string> {
                if (i + 1 >= argc) return std::nullopt;
                return std::string(argv[++i]);
            };
            const int usage = option(arg, value);
            if (usage == UnknownOption) return UsageError("unknown option '" + arg + "'");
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

int TakeHexValue(const std::string& arg, const TTakeValue& value, uint16_t& out) {
    const auto text = value();
    if (!text) return UsageError(arg + " needs a value");
    const auto v = ParseHexOption(*text);
    if (!v) return UsageError(arg + " expects 1 to 4 hexadecimal digits");
    out = *v;
    return 0;
}

int TakeDialect(const std::string& arg, const TTakeValue& value, TDialect& out) {
    const auto text = value();
    if (!text) return UsageError(arg + " needs a value");
    const auto dialect = DialectFromName(*text);
    if (!dialect) return UsageError(arg + " expects default or intel");
    out = *dialect;
    return 0;
}

} // namespace vantrix::cli
