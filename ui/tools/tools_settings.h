#pragma once
// Section Tools of the settings: the outside utilities of the Tools menu (the program to
// start and the window title that means "already running"), the product's web addresses
// and the server of the update check. Every default lives here and nowhere else.

#include <array>
#include <string>

namespace vantrix::tools {

struct TToolProgram {
    std::string Program; // a file name (program folder, then the search path) or a path
    std::string Title;   // a top-level window with exactly this title counts as running
};

struct TToolsSettings {
    TToolProgram AsciiTable{"Glyphet.com", "Glyphet"};
    TToolProgram BaseConverter{"Base Converter.exe", "Base"};
    TToolProgram CharacterMap{"CharMap.exe", "Character Map"};
    TToolProgram ScanCodes{"Keyprobe.com", "Keyprobe"};
    std::string HomePage = "https://vantrix.example.org/";
    std::string Forum = "https://vantrix.example.org/forum/";
    // Scheme, host and an optional folder; the update check appends "/products/Vantrix.ver".
    std::string UpdateServer = "https://vantrix.example.org";
};

inline constexpr const char* ToolsSection = "Tools";

// The keys of section Tools, in the order they are written, each with the value it holds.
struct TToolsKey {
    const char* Key;
    std::string* Value;
};

inline std::array<TToolsKey, 11> ToolsKeys(TToolsSettings& s) {
    return {{{"AsciiTableProgram", &s.AsciiTable.Program},
             {"AsciiTableTitle", &s.AsciiTable.Title},
             {"BaseConverterProgram", &s.BaseConverter.Program},
             {"BaseConverterTitle", &s.BaseConverter.Title},
             {"CharacterMapProgram", &s.CharacterMap.Program},
             {"CharacterMapTitle", &s.CharacterMap.Title},
             {"ScanCodesProgram", &s.ScanCodes.Program},
             {"ScanCodesTitle", &s.ScanCodes.Title},
             {"HomePage", &s.HomePage},
             {"Forum", &s.Forum},
             {"UpdateServer", &s.UpdateServer}}};
}

} // namespace vantrix::tools
