/*
 * Maps the two source dialects to and from the names the settings file stores; reading compares
 * without letter case, and an unknown name gives no value.
 */
#include "core/assembler/dialect.h"

#include "core/text/ascii.h"

#include <array>

namespace vantrix {

std::span<const std::string_view> DialectNames() {
    static constexpr std::array<std::string_view, 2> names = {"Default", "Intel"};
    return names;
}

const char* DialectName(TDialect dialect) {
    // Any value other than dlIntel is written as Default.
    return dialect == TDialect::dlIntel ? "Intel" : "Default";
}

std::optional<TDialect> DialectFromName(std::string_view name) {
    if (ascii::SameText(name, "Default")) return TDialect::dlDefault;
    if (ascii::SameText(name, "Intel")) return TDialect::dlIntel;
    return std::nullopt;
}

} // namespace vantrix
