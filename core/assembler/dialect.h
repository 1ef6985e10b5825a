#pragma once
// The assembler's source dialects and the two teaching settings beside them. Every default
// here keeps the program exactly as it is without them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrix {

enum class TDialect : uint8_t {
    dlDefault, // the Vantrix dialect: pairs as BC/DE/HL, five directives, numbers by suffix
    dlIntel,   // the textbook dialect: B/D/H pairs, EQU, DW, DS, END, expressions
};

// "Default" and "Intel", as the settings file writes them; reading ignores letter case.
const char* DialectName(TDialect dialect);
std::optional<TDialect> DialectFromName(std::string_view name);

// The settings beyond the specified ones, with their defaults in this one place.
struct TDialectSettings {
    // [Assembler] Dialect: the dialect Compile, Debug Mode and vantrix-cli assemble in.
    TDialect Dialect = TDialect::dlDefault;
    // [Debugger] HexInput: numbers typed into the debugger's input boxes are hexadecimal.
    bool HexInput = false;
};

} // namespace vantrix
