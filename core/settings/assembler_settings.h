#pragma once
// Section Assembler of the settings file: the dialect and which of the files beside the list
// and object files automatic generation writes. Every default keeps the program as it is
// without them.

#include "core/assembler/dialect.h"
#include "core/settings/key_table.h"

namespace vantrix {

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
