#pragma once
// The assembler's source dialects and their names in the settings file.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vantrix {

enum class TDialect : uint8_t {
    dlDefault, // the Vantrix dialect: pairs as BC/DE/HL, five directives, numbers by suffix
    dlIntel,   // the textbook dialect: B/D/H pairs, EQU, DW, DS, END, expressions
};

// "Default" and "Intel", as the settings file writes them; reading ignores letter case.
std::span<const std::string_view> DialectNames();
const char* DialectName(TDialect dialect);
std::optional<TDialect> DialectFromName(std::string_view name);

} // namespace vantrix
