/*
 * Defines the settings section Tools as a table. Each entry pairs a key name and its default text
 * with a function that returns a reference to the member of TToolsSettings holding it. The
 * settings code can use that reference both to fill in defaults and to read the file.
 */
#include "tools/tools_settings.h"

namespace vantrix::tools {

using settings::TextKey;

const settings::TSectionTable<TToolsSettings>& TToolsSettings::Table() {
    using S = TToolsSettings;
    // A function-local static, built once on the first call; C++ makes that first initialisation
    // happen only once even across threads.
    static const settings::TSectionTable<S> table{
        "Tools",
        {
            {TextKey("AsciiTableProgram", "Glyphet.com"),
             [](S& s) -> settings::TFieldRef { return s.AsciiTable.Program; }},
            {TextKey("AsciiTableTitle", "Glyphet"),
             [](S& s) -> settings::TFieldRef { return s.AsciiTable.Title; }},
            {TextKey("BaseConverterProgram", "Base Converter.exe"),
             [](S& s) -> settings::TFieldRef { return s.BaseConverter.Program; }},
            {TextKey("BaseConverterTitle", "Base"),
             [](S& s) -> settings::TFieldRef { return s.BaseConverter.Title; }},
            {TextKey("CharacterMapProgram", "CharMap.exe"),
             [](S& s) -> settings::TFieldRef { return s.CharacterMap.Program; }},
            {TextKey("CharacterMapTitle", "Character Map"),
             [](S& s) -> settings::TFieldRef { return s.CharacterMap.Title; }},
            {TextKey("ScanCodesProgram", "Keyprobe.com"),
             [](S& s) -> settings::TFieldRef { return s.ScanCodes.Program; }},
            {TextKey("ScanCodesTitle", "Keyprobe"),
             [](S& s) -> settings::TFieldRef { return s.ScanCodes.Title; }},
            {TextKey("HomePage", "https://vantrix.example.org/"),
             [](S& s) -> settings::TFieldRef { return s.HomePage; }},
            {TextKey("Forum", "https://vantrix.example.org/forum/"),
             [](S& s) -> settings::TFieldRef { return s.Forum; }},
            {TextKey("UpdateServer", "https://vantrix.example.org"),
             [](S& s) -> settings::TFieldRef { return s.UpdateServer; }},
        }};
    // Returned by reference: the table lives until the program ends.
    return table;
}

} // namespace vantrix::tools
