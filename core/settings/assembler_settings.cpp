/*
 * Builds, on the first call only, the key table of the Assembler section. Each key is tied to a
 * field of TAssemblerSettings through a lambda that returns a reference to it. Its defaults are
 * dialect choice 0 and the three generation flags off, and the constructor gets them through
 * SetDefaults.
 */
#include "core/settings/assembler_settings.h"

namespace vantrix {

const settings::TSectionTable<TAssemblerSettings>& TAssemblerSettings::Table() {
    using S = TAssemblerSettings;
    using namespace settings;
    // The immediately invoked lambda fills the static table once; later calls return the same
    // table.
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
