// Section Assembler and the HexInput key of section Debugger: the keys beyond the first
// set, which a file of defaults never gets.

#include "core/debugger/debugger.h"
#include "core/debugger/debugger_options.h"
#include "core/settings/assembler_settings.h"

#include <gtest/gtest.h>

using namespace vantrix;
using namespace vantrix::settings;

namespace {

// Parses the text and loads it into a default-constructed S, so keys that are absent keep their
// defaults.
template <class S> S Loaded(const std::string& text) {
    S value;
    Load(TIniDocument::Parse(text), value);
    return value;
}

TEST(AssemblerSection, ReadsTheDialectAndTheChecks) {
    // Empty text gives the default dialect and no automatic output files.
    const TAssemblerSettings first = Loaded<TAssemblerSettings>("");
    EXPECT_EQ(first.Dialect, TDialect::dlDefault);
    EXPECT_FALSE(first.AutoGenerateHex || first.AutoGenerateSymbols || first.AutoGenerateListing);
    const TAssemblerSettings set = Loaded<TAssemblerSettings>(
        "[Assembler]\nDialect=Intel\nAutoGenerateHex=1\nAutoGenerateListing=1\n");
    EXPECT_EQ(set.Dialect, TDialect::dlIntel);
    EXPECT_TRUE(set.AutoGenerateHex && set.AutoGenerateListing && !set.AutoGenerateSymbols);
    // An unknown dialect name falls back to dlDefault instead of failing the load.
    EXPECT_EQ(Loaded<TAssemblerSettings>("[Assembler]\nDialect=Zilog\n").Dialect,
              TDialect::dlDefault);
    EXPECT_TRUE(Loaded<TDebuggerOptions>("[Debugger]\nHexInput=1\n").HexInput);
    EXPECT_FALSE(Loaded<TDebuggerOptions>("").HexInput);
}

// Saving settings at their defaults into a document without the keys writes nothing, neither the
// Assembler section nor HexInput.
TEST(AssemblerSection, AFileOfDefaultsDoesNotGetTheNewKeys) {
    TIniDocument doc;
    Save(doc, TAssemblerSettings());
    Save(doc, TDebuggerOptions());
    EXPECT_FALSE(doc.HasSection("Assembler"));
    EXPECT_FALSE(doc.Get("Debugger", "HexInput"));

    TAssemblerSettings changed;
    changed.Dialect = TDialect::dlIntel;
    changed.AutoGenerateSymbols = true;
    TDebuggerOptions options;
    options.HexInput = true;
    Save(doc, changed);
    Save(doc, options);
    // Only keys that differ from the default are added, so AutoGenerateHex, still false, stays
    // absent.
    EXPECT_EQ(doc.Get("Assembler", "Dialect"), "Intel");
    EXPECT_EQ(doc.Get("Assembler", "AutoGenerateSymbols"), "1");
    EXPECT_FALSE(doc.Get("Assembler", "AutoGenerateHex"));
    EXPECT_EQ(Loaded<TAssemblerSettings>(doc.Serialize()), changed);
    EXPECT_TRUE(Loaded<TDebuggerOptions>(doc.Serialize()).HexInput);

    // Back to the defaults: a key the file has is written, so the change is kept.
    Save(doc, TAssemblerSettings());
    Save(doc, TDebuggerOptions());
    EXPECT_EQ(doc.Get("Assembler", "Dialect"), "Default");
    EXPECT_EQ(doc.Get("Debugger", "HexInput"), "0");
    EXPECT_EQ(Loaded<TAssemblerSettings>(doc.Serialize()), TAssemblerSettings());
}

TEST(AssemblerSection, TheDebuggerTakesHexInputWithItsOptions) {
    TMachineState machine;
    TAssemblerState assembler;
    TDebugger debugger(machine, assembler);
    TDebuggerOptions options;
    options.HexInput = true;
    // ApplyOptions copies HexInput both into the debugger's field and into the options it reports
    // back.
    debugger.ApplyOptions(options);
    EXPECT_TRUE(debugger.HexInput);
    EXPECT_TRUE(debugger.CurrentOptions().HexInput);
}

TEST(AssemblerSection, DialectNamesForTheCommandLine) {
    // Names match without regard to case. An unknown name gives no value, and DialectName returns
    // the spelling used in the file.
    EXPECT_EQ(DialectFromName("intel"), TDialect::dlIntel);
    EXPECT_EQ(DialectFromName("DEFAULT"), TDialect::dlDefault);
    EXPECT_FALSE(DialectFromName("z80"));
    EXPECT_STREQ(DialectName(TDialect::dlIntel), "Intel");
}

} // namespace
