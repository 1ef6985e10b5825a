#include "core/assembler/dialect.h"

#include "core/assembler/line_reader.h"

namespace vantrix {

const char* DialectName(TDialect dialect) {
    return dialect == TDialect::dlIntel ? "Intel" : "Default";
}

std::optional<TDialect> DialectFromName(std::string_view name) {
    if (asmline::SameText(name, "Default")) return TDialect::dlDefault;
    if (asmline::SameText(name, "Intel")) return TDialect::dlIntel;
    return std::nullopt;
}

} // namespace vantrix
