// The key tables of the four sections: defaults of a first start, what each kind of value
// reads as, round trips of every key, and the file a save writes.

#include "core/debugger/debugger.h"
#include "core/debugger/debugger_options.h"
#include "core/settings/editor_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace vantrix;
using namespace vantrix::settings;

namespace {

// Reads the fixture as raw bytes. A missing fixture gives an empty string, so a comparison against
// it fails instead of crashing.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(VANTRIX_FIXTURES) + "/settings/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads into a default-built value. Keys absent from the text are expected to keep or restore
// their defaults, so empty text gives the first-start state.
template <class S> S Loaded(const std::string& text) {
    S value;
    Load(TIniDocument::Parse(text), value);
    return value;
}

// A value whose every key differs from its default, derived from the table.
template <class S> S Changed() {
    S value;
    // Walks S::Table, so a key added to a table is covered by the round trip with no change here.
    for (const settings::TKey<S>& key : S::Table().Keys) {
        const TFieldRef field = key.Field(value);
        const TKeySpec& keySpec = key.Spec;
        switch (keySpec.Kind) {
        // The key name makes each text field distinct, and the blanks check that spaces survive a
        // save.
        case TKeyKind::kkText: field.Text() = keySpec.Name + " / with blanks"; break;
        case TKeyKind::kkBool: field.SetNumber(!keySpec.Default); break;
        case TKeyKind::kkInteger:
            // TabWidth is 1 to 16 with default 8, so it becomes 16. A key whose default is already
            // its maximum gets its minimum.
            field.SetNumber(keySpec.Default == keySpec.Max ? keySpec.Min : keySpec.Max);
            break;
        case TKeyKind::kkColor:
            field.SetNumber(keySpec.Default == colors::clNone ? 0x00123456 : colors::clNone);
            break;
        // XOR with 0xF flips the four low bits, so the value always differs from the default.
        case TKeyKind::kkFontStyle: field.SetNumber(keySpec.Default ^ 0xF); break;
        case TKeyKind::kkChoice:
            // Moves to the next choice and wraps: default 3 of four choices gives 0.
            field.SetNumber((keySpec.Default + 1) % int64_t(keySpec.Choices.size()));
            break;
        }
    }
    return value;
}

template <class S> void ExpectRoundTrip() {
    const S changed = Changed<S>();
    // Checks that Changed really moved the value; otherwise a round trip of defaults would pass
    // without testing anything.
    EXPECT_FALSE(changed == S());
    TIniDocument doc;
    Save(doc, changed);
    // On failure the serialized file is printed, to show which key was lost.
    EXPECT_TRUE(Loaded<S>(doc.Serialize()) == changed) << doc.Serialize();
}

} // namespace

TEST(SettingsSections, FirstStartWithoutAFile) {
    const TCommonSettings common = Loaded<TCommonSettings>("");
    EXPECT_TRUE(common.AutoSaveSettings);
    EXPECT_FALSE(common.AutoGenerateFiles);
    EXPECT_EQ(Loaded<TEditorFilesSettings>(""), TEditorFilesSettings());
    // The history holds at least ten entries, and on first start they are empty.
    EXPECT_TRUE(TEditorFilesSettings().OpenedFile[9].empty());

    const TEditorSettings e = Loaded<TEditorSettings>("");
    EXPECT_TRUE(e.AutoIndent && e.ScrollPastEol && e.DragDropFiles && e.SmartTabs && e.WantTabs);
    EXPECT_FALSE(e.TabsToSpaces || e.TabIndent || e.HalfPageScroll || e.ShowScrollHint ||
                 e.HighLightedLine);
    EXPECT_EQ(e.TabWidth, 8);
    EXPECT_EQ(e.MaxUndo, 1024);
    EXPECT_EQ(e.RightMarginWidth, 80);
    EXPECT_EQ(e.RightMarginColor, colors::clSilver);
    EXPECT_EQ(e.CaretInsertType, ctVerticalLine);
    EXPECT_EQ(e.CaretOverwriteType, ctBlock);
    EXPECT_EQ(e.ScrollBars, sbBoth);
    EXPECT_EQ(e.FontName, "Courier New");
    EXPECT_EQ(e.FontSize, 10);
    EXPECT_EQ(e.FontStyle, 0);
    EXPECT_EQ(e.GutterColor, colors::clBtnFace);
    EXPECT_EQ(
        std::tuple(e.GutterWidth, e.GutterDigitCount, e.GutterLeftOffset, e.GutterRightOffset),
        std::tuple(30, 3, 10, 2));
    // The element list is alphabetical; Reserved word is black and bold on teal.
    EXPECT_EQ(EditorElements()[5].Name, "Reserved word");
    EXPECT_EQ(e.Elements[5], (TElementStyle{colors::clBlack, colors::clTeal, fsBold}));
    EXPECT_EQ(e.Elements[0], (TElementStyle{colors::clSilver, colors::clTeal, fsItalic}));

    // With no file, the debugger's code and data entries are 0x2000, its stack entry 0x3000, and
    // its undo depth 100.
    const TDebuggerOptions d = Loaded<TDebuggerOptions>("");
    EXPECT_EQ(std::tuple(d.CodeEntry, d.DataEntry, d.StackEntry, d.MaxUndo),
              std::tuple(0x2000, 0x2000, 0x3000, 100));
    EXPECT_EQ(d.Ports, TPortBlock());
    EXPECT_EQ(d.FontStyle, fsBold);
    EXPECT_EQ(d.Colors[dcDefaultFont], colors::clWindowText);
    EXPECT_EQ(d.Colors[dcChangedRegisterFont], colors::clAqua);
}

TEST(SettingsSections, EveryKeySurvivesASaveAndALoad) {
    ExpectRoundTrip<TCommonSettings>();
    ExpectRoundTrip<TEditorFilesSettings>();
    ExpectRoundTrip<TEditorSettings>();
    ExpectRoundTrip<TDebuggerOptions>();
}

TEST(SettingsSections, ValuesReadAsTheirKindSays) {
    struct TCase {
        const char* Text;
        int TabWidth;    // integer 1 to 16, default 8
        bool AutoIndent; // bool, default true
    };
    // A value out of range or unreadable falls back to the key's default, while hex with 0x and
    // surrounding blanks are accepted. "17" is above the maximum of 16 and "0" below the minimum
    // of 1, so both give 8. "0" still reads as false for the bool. "abc", empty text, "4x", a bare
    // "0x" and a number too large for the range all give the defaults.
    const TCase cases[] = {
        {"4", 4, true},  {"0x10", 16, true}, {" 12 ", 12, true},       {"17", 8, true},
        {"0", 8, false}, {"-1", 8, true},    {"abc", 8, true},         {"", 8, true},
        {"4x", 8, true}, {"0x", 8, true},    {"99999999999", 8, true},
    };
    for (const TCase& c : cases) {
        const std::string text =
            std::string("[Editor]\nTabWidth=") + c.Text + "\nAutoIndent=" + c.Text + "\n";
        const TEditorSettings e = Loaded<TEditorSettings>(text);
        EXPECT_EQ(e.TabWidth, c.TabWidth) << c.Text;
        EXPECT_EQ(e.AutoIndent, c.AutoIndent) << c.Text;
    }

    // Colour names match without regard to case ("clnavy"), and "$" starts a hex colour. Choice
    // names must match exactly: lowercase "both" is not a known name, while the unknown caret name
    // gives the default block.
    const TEditorSettings e = Loaded<TEditorSettings>("[Editor]\n"
                                                      "SelectionTextColor=clnavy\n"
                                                      "SelectionBackColor=$00112233\n"
                                                      "GutterColor=-16777201\n"
                                                      "RightMarginColor=clNoSuchColour\n"
                                                      "HighLightedLineBackColor=\n"
                                                      "ScrollBars=both\n"
                                                      "CaretInsertType=Half Block\n"
                                                      "CaretOverwriteType=Sideways\n"
                                                      "FontStyle=12\n"
                                                      "CommentStyle=16\n"
                                                      "Reserved wordStyle=0\n"
                                                      "StringStyle=31\n"
                                                      "StringForeground=yellowish\n");
    EXPECT_EQ(e.SelectionTextColor, colors::clNavy);
    EXPECT_EQ(e.SelectionBackColor, 0x00112233u);
    // This number and the unknown colour name both leave the key's default, clBtnFace and
    // clSilver.
    EXPECT_EQ(e.GutterColor, colors::clBtnFace);
    EXPECT_EQ(e.RightMarginColor, colors::clSilver);
    EXPECT_EQ(e.HighLightedLineBackColor, colors::clNavy);
    EXPECT_EQ(e.ScrollBars, sbNone); // any text but the four names reads as None
    EXPECT_EQ(e.CaretInsertType, ctHalfBlock);
    EXPECT_EQ(e.CaretOverwriteType, ctBlock);
    // Style 12 reads as the first two flags of TFontStyle set.
    EXPECT_EQ(TFontStyle::FromBits(e.FontStyle), (TFontStyle{true, true, false, false}));
    EXPECT_EQ(e.Elements[0].Style, fsItalic); // 16: the element's own style
    EXPECT_EQ(e.Elements[5].Style, 0);        // Reserved word: regular, not bold
    EXPECT_EQ(e.Elements[7].Style, 0);        // String: 31 is no style
    EXPECT_EQ(e.Elements[7].Foreground, colors::clYellow);

    // In section Debugger 16 means regular, not the bold default.
    EXPECT_EQ(Loaded<TDebuggerOptions>("[Debugger]\nFontStyle=16\n").FontStyle, 0);
    // FontStyle 16 reads as regular in Editor as well, unlike the element styles above, where 16
    // means the element's own style.
    EXPECT_EQ(Loaded<TEditorSettings>("[Editor]\nFontStyle=16\n").FontStyle, 0);
}

TEST(SettingsSections, ColoursAndStylesAreWrittenAsTheFileSpellsThem) {
    TEditorSettings e;
    // Named colours are written as their names, other colours as "$" with eight hex digits, and
    // styles as decimal numbers. This is shown by the checks below.
    e.Elements[0] = {colors::clRed, colors::clWhite, fsBold | fsUnderline}; // Comment
    e.Elements[1].Foreground = 0x00123456;
    TDebuggerOptions d;
    d.Colors[dcDefaultBackground] = colors::clNone;
    d.FontStyle = fsBold | fsItalic;
    TIniDocument doc;
    Save(doc, e);
    Save(doc, d);
    EXPECT_EQ(doc.Get("Editor", "CommentForeground"), "clRed");
    EXPECT_EQ(doc.Get("Editor", "CommentBackground"), "clWhite");
    EXPECT_EQ(doc.Get("Editor", "CommentStyle"), "10");
    EXPECT_EQ(doc.Get("Editor", "DirectiveForeground"), "$00123456");
    // A key left at its default is still written, as the name clHighlightText.
    EXPECT_EQ(doc.Get("Editor", "SelectionTextColor"), "clHighlightText");
    EXPECT_EQ(doc.Get("Debugger", "MainBrush"), "clNone");
    EXPECT_EQ(doc.Get("Debugger", "FontStyle"), "12");
    EXPECT_EQ(doc.Get("Debugger", "PortBIsIn"), "1");
    // Integers are written in decimal: the 0x3000 stack entry becomes 12288.
    EXPECT_EQ(doc.Get("Debugger", "InitialStackEntry"), "12288");
}

TEST(SettingsSections, ASaveWritesTheGoldenFile) {
    TIniDocument doc;
    Save(doc, TEditorFilesSettings());
    // Only AutoGenerateFiles of the common section is written. Together with the section order,
    // this must match the golden file byte for byte.
    SaveKeys(doc, TCommonSettings(), {"AutoGenerateFiles"});
    Save(doc, TEditorSettings());
    Save(doc, TDebuggerOptions());
    EXPECT_EQ(doc.Serialize(), Fixture("defaults.ini"));
}

TEST(SettingsSections, DefaultsEraseOnlyTheirSection) {
    TIniDocument doc = TIniDocument::Parse(Fixture("hand_edited.ini"));
    // The fixture spells the key "  tabwidth =4", so keys match without case and with blanks
    // around them.
    EXPECT_EQ(Loaded<TEditorSettings>(doc.Serialize()).TabWidth, 4);
    EXPECT_TRUE(EraseSection<TEditorSettings>(doc));
    TEditorSettings e = Changed<TEditorSettings>();
    // Loading over a changed value yields all defaults, so a key missing from the file resets its
    // field rather than leaving it as it was.
    Load(doc, e);
    EXPECT_EQ(e, TEditorSettings());
    TCommonSettings common;
    Load(doc, common);
    // AutoSaveSettings=false from the file survives the erase of Editor, and so does the Printing
    // section.
    EXPECT_FALSE(common.AutoSaveSettings);
    EXPECT_TRUE(doc.HasSection("Printing"));
}

TEST(SettingsSections, AHandEditedFileKeepsItsOwnLinesThroughASave) {
    const std::string original = Fixture("hand_edited.ini");
    TIniDocument doc = TIniDocument::Parse(original);
    TEditorSettings e;
    Load(doc, e);
    Save(doc, e);
    const std::string saved = doc.Serialize();
    // Comments, an unknown section, an unknown key and the hand-spelled line must all survive.
    // That line is still there because its value did not change.
    for (const char* kept :
         {"; Settings of Vantrix, kept by hand.", "# colours I like", "[Printing]",
          "Printer=Office laser", "MyNote=keep me", "  tabwidth =4"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    EXPECT_EQ(Loaded<TEditorSettings>(saved), e);
}

TEST(DebuggerOptions, CurrentOptionsGiveBackWhatWasApplied) {
    TMachineState machine;
    TAssemblerState assembler;
    TDebugger debugger(machine, assembler);
    // A new debugger reports the default options before anything is applied.
    EXPECT_EQ(debugger.CurrentOptions(), TDebuggerOptions());
    TDebuggerOptions options = Changed<TDebuggerOptions>();
    options.Ports.LatchA = 0x5A;
    // ClockMHz is text, so it must already be in the debugger's spelling for CurrentOptions to
    // compare equal.
    options.ClockMHz = "1.000"; // the text as the debugger writes a clock it took
    debugger.ApplyOptions(options);
    EXPECT_EQ(debugger.CurrentOptions(), options);
    EXPECT_EQ(machine.Ports.LatchA, 0x5A);
    EXPECT_EQ(machine.EntryPoints.StackEntry, options.StackEntry);
}

TEST(DebuggerOptions, ApplyKeepsTheMachinesPortStateAndTakesOnlyWhatChanged) {
    TMachineState machine;
    TAssemblerState assembler;
    TDebugger debugger(machine, assembler);
    // A program ran: control word 0F made B an output and wrote 55 to port A.
    machine.Ports.ControlWord = 0x0F;
    machine.Ports.LatchA = 0x55;
    machine.Ports.BIsInput = 0;
    TDebuggerOptions options; // as the dialog showed them: B still an input
    const TPortBlock before = options.Ports;
    options.Ports.PortA = 0x30;
    options.Ports.CIsInput = 1;
    // With before given, only fields that differ between before and options reach the machine:
    // PortA and CIsInput here.
    debugger.ApplyOptions(options, &before);
    EXPECT_EQ(machine.Ports.PortA, 0x30);
    EXPECT_EQ(machine.Ports.CIsInput, 1);
    // These fields are equal in before and options, so the values the program set in the machine
    // stay.
    EXPECT_EQ(machine.Ports.ControlWord, 0x0F);
    EXPECT_EQ(machine.Ports.LatchA, 0x55);
    EXPECT_EQ(machine.Ports.BIsInput, 0);
    // Debug mode starts with the directions of the options.
    EXPECT_TRUE(machine.EntryPoints.PortBIsInput);
    EXPECT_TRUE(machine.EntryPoints.PortCIsInput);
}

// Two copies of the program on one file: each save writes what its copy changed and
// keeps what the other changed.
TEST(SettingsMemory, TwoCopiesKeepEachOthersChanges) {
    const std::string start = "[Editor]\nTabWidth=4\nMaxUndo=0x20\n[EditorFiles]\n"
                              "OpenedFile0=/labs/one.asm\n";
    TKeyMemory first, second;
    TEditorSettings a, b;
    TEditorFilesSettings filesA, filesB;
    // Each copy records in its own TKeyMemory what it read, for both sections.
    Load(TIniDocument::Parse(start), a, &first);
    Load(TIniDocument::Parse(start), filesA, &first);
    Load(TIniDocument::Parse(start), b, &second);
    Load(TIniDocument::Parse(start), filesB, &second);

    a.TabWidth = 2;
    filesA.OpenedFile[0] = "/labs/two.asm";
    filesA.OpenedFile[1] = "/labs/one.asm";
    b.AutoIndent = false;
    TIniDocument doc = TIniDocument::Parse(start);
    // Saving with memory writes only the keys this copy changed since it read them; every other
    // key keeps what the document holds.
    Save(doc, a, &first);
    Save(doc, filesA, &first);
    // The second copy exits later: its tab width and history were not changed by it.
    Save(doc, b, &second);
    Save(doc, filesB, &second);
    // The second save kept TabWidth 2 and the history from the first copy, and added AutoIndent
    // false.
    const TEditorSettings merged = Loaded<TEditorSettings>(doc.Serialize());
    EXPECT_EQ(merged.TabWidth, 2);
    EXPECT_FALSE(merged.AutoIndent);
    EXPECT_EQ(doc.Get("EditorFiles", "OpenedFile0"), "/labs/two.asm");
    EXPECT_EQ(doc.Get("EditorFiles", "OpenedFile1"), "/labs/one.asm");
    // A key nobody else touched is written as this copy writes it.
    EXPECT_EQ(doc.Get("Editor", "MaxUndo"), "32");

    // Once the second copy changes the key itself, its value wins.
    b.TabWidth = 6;
    // Now the second copy changed TabWidth from what it read, so its 6 overwrites the first copy's
    // 2.
    Save(doc, b, &second);
    EXPECT_EQ(doc.Get("Editor", "TabWidth"), "6");
    // A copy that never read the file writes every key.
    TIniDocument fresh = TIniDocument::Parse(doc.Serialize());
    // Without memory every key is written, so the default 8 replaces 6.
    Save(fresh, TEditorSettings());
    EXPECT_EQ(fresh.Get("Editor", "TabWidth"), "8");
}
