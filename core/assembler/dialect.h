#pragma once
// The assembler's source dialects, and section Assembler of the settings file: the dialect
// and which of the files beside the list and object files automatic generation writes.
// Every default keeps the program as it is without them.

#include "core/settings/key_table.h"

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

struct TAssemblerSettings {
    TDialect Dialect;         // Compile, Debug Mode and the code edits read this dialect
    bool AutoGenerateHex;     // with "&Automatically Generate": also the Intel HEX file,
    bool AutoGenerateSymbols; // the symbol file
    bool AutoGenerateListing; // and the source listing

    TAssemblerSettings() { settings::SetDefaults(*this); }
    static const settings::TSectionTable<TAssemblerSettings>& Table();
    bool operator==(const TAssemblerSettings&) const = default;
};

} // namespace vantrix
