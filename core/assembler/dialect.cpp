#include "core/assembler/dialect.h"

#include "core/assembler/line_reader.h"

#include <array>

namespace vantrix {

std::span<const std::string_view> DialectNames() {
    static constexpr std::array<std::string_view, 2> names = {"Default", "Intel"};
    return names;
}

const char* DialectName(TDialect dialect) {
    return dialect == TDialect::dlIntel ? "Intel" : "Default";
}

std::optional<TDialect> DialectFromName(std::string_view name) {
    if (asmline::SameText(name, "Default")) return TDialect::dlDefault;
    if (asmline::SameText(name, "Intel")) return TDialect::dlIntel;
    return std::nullopt;
}

const settings::TSectionTable<TAssemblerSettings>& TAssemblerSettings::Table() {
    using S = TAssemblerSettings;
    using namespace settings;
    static const TSectionTable<S> table = [] {
        TSectionTable<S> t{"Assembler", {}};
        // Every key of this section is new: a file of defaults does not get it.
        t.Keys.push_back({OnlyWhenChanged(ChoiceKey("Dialect", DialectNames(), 0)),
                          [](S& s) -> TFieldRef { return s.Dialect; }});
        t.Keys.push_back({OnlyWhenChanged(BoolKey("AutoGenerateHex", false)),
                          [](S& s) -> TFieldRef { return s.AutoGenerateHex; }});
        t.Keys.push_back({OnlyWhenChanged(BoolKey("AutoGenerateSymbols", false)),
                          [](S& s) -> TFieldRef { return s.AutoGenerateSymbols; }});
        t.Keys.push_back({OnlyWhenChanged(BoolKey("AutoGenerateListing", false)),
                          [](S& s) -> TFieldRef { return s.AutoGenerateListing; }});
        return t;
    }();
    return table;
}

} // namespace vantrix
