#pragma once
// Section Tools of the settings: the outside utilities of the Tools menu (the program to
// start and the window title that means "already running"), the product's web addresses
// and the server of the update check. Every default is written once, in the key table.

#include "core/settings/key_table.h"

#include <string>

namespace vantrix::tools {

struct TToolProgram {
    std::string Program; // a file name (program folder, then the search path) or a path
    std::string Title;   // a top-level window with exactly this title counts as running
};

struct TToolsSettings {
    TToolProgram AsciiTable;
    TToolProgram BaseConverter;
    TToolProgram CharacterMap;
    TToolProgram ScanCodes;
    std::string HomePage;
    std::string Forum;
    // Scheme, host and an optional folder; the update check appends "/products/Vantrix.ver".
    std::string UpdateServer;

    TToolsSettings() { settings::SetDefaults(*this); }
    // Read only: the program never writes section Tools.
    static const settings::TSectionTable<TToolsSettings>& Table();
};

} // namespace vantrix::tools
