/*
 * Builds the key tables of the EditorFiles, Common and Editor sections. Each table is a static
 * list, built on the first call, that pairs a key (its name, kind and default) with a function
 * returning the matching field of a settings object. The nine highlighter elements come from the
 * highlighter's default attributes, converted to 00BBGGRR colours and sorted by name. An element's
 * place in that sorted list is its index into TEditorSettings::Elements and into each colour
 * scheme. The scheme functions copy colours between a scheme and the settings, and
 * EditorColorPairs lists every text-on-background pair the editor draws.
 */
#include "core/settings/editor_settings.h"

#include "core/assembler/tokenizer.h"

#include <algorithm>

namespace vantrix::settings {

namespace {
// The index order matches TCaretType, so a stored name's position in this list is the enum value:
// "Block" is index 3, ctBlock.
constexpr std::string_view CaretNames[] = {"Vertical Line", "Horizontal Line", "Half Block",
                                           "Block"};
// The index order matches TScrollBars: "None" is index 0, sbNone, and "Both" is index 3, sbBoth.
constexpr std::string_view ScrollNames[] = {"None", "Horizontal", "Vertical", "Both"};

template <class S> using TField = std::function<TFieldRef(S&)>;
} // namespace

// The span covers a static array, so it stays valid for the whole run of the program.
std::span<const std::string_view> CaretTypeNames() {
    return CaretNames;
}
std::span<const std::string_view> ScrollBarNames() {
    return ScrollNames;
}

const std::array<TElementDefault, ElementCount>& EditorElements() {
    // Built once, on the first call, so every caller and the Editor key table see the same sorted
    // order.
    static const std::array<TElementDefault, ElementCount> elements = [] {
        std::array<TElementDefault, ElementCount> list{};
        const auto& attributes = DefaultAttributes();
        for (std::size_t i = 0; i < ElementCount; ++i) {
            const THighlightAttribute& a = attributes[i];
            // Highlighter colours are 0xRRGGBB and are swapped into 00BBGGRR. The style packs bold
            // as 8 and italic as 4, the TFontStyle bit values, so a bold italic attribute gets 12.
            // Underline and strike-out are not carried over.
            list[i] = {a.Name,
                       {RgbToColor(a.Foreground), RgbToColor(a.Background),
                        (a.Bold ? 8 : 0) | (a.Italic ? 4 : 0)}};
        }
        // Sorted by the bytes of the name, which is case-sensitive: "Register" comes before
        // "Reserved word" because 'g' sorts before 's'. From here on, index i means the i-th name
        // in this order, not the i-th entry of DefaultAttributes().
        std::sort(list.begin(), list.end(),
                  [](const auto& a, const auto& b) { return a.Name < b.Name; });
        return list;
    }();
    return elements;
}

const TSectionTable<TEditorFilesSettings>& TEditorFilesSettings::Table() {
    using S = TEditorFilesSettings;
    // Built in a lambda because the ten history keys are made in a loop rather than listed.
    static const TSectionTable<S> table = [] {
        TSectionTable<S> t{"EditorFiles", {}};
        t.Keys.push_back(
            {TextKey("LastFileDirectory"), [](S& s) -> TFieldRef { return s.LastFileDirectory; }});
        // Adds the keys OpenedFile0 to OpenedFile9. Each lambda captures slot by value, so each
        // key reaches its own array entry rather than the loop variable's last value.
        for (std::size_t slot = 0; slot < HistorySlots; ++slot)
            t.Keys.push_back({TextKey("OpenedFile" + std::to_string(slot)),
                              [slot](S& s) -> TFieldRef { return s.OpenedFile[slot]; }});
        return t;
    }();
    return table;
}

const TSectionTable<TCommonSettings>& TCommonSettings::Table() {
    using S = TCommonSettings;
    // The header gives Zoom the range 100 to 200, matching the last two arguments here, with 100
    // as the default.
    static const TSectionTable<S> table{
        "Common",
        {
            {BoolKey("AutoSaveSettings", true),
             [](S& s) -> TFieldRef { return s.AutoSaveSettings; }},
            {BoolKey("AutoGenerateFiles", false),
             [](S& s) -> TFieldRef { return s.AutoGenerateFiles; }},
            {IntegerKey("Zoom", 100, 100, 200), [](S& s) -> TFieldRef { return s.Zoom; }},
        }};
    return table;
}

const TSectionTable<TEditorSettings>& TEditorSettings::Table() {
    using S = TEditorSettings;
    using namespace colors;
    // The fixed keys come first and the element keys are appended after them. The table's key
    // order is therefore the list written here followed by 27 element keys (9 elements × 3).
    static const TSectionTable<S> table = [] {
        TSectionTable<S> t{
            "Editor",
            {
                {BoolKey("AutoIndent", true), [](S& s) -> TFieldRef { return s.AutoIndent; }},
                {BoolKey("HideSelection", false),
                 [](S& s) -> TFieldRef { return s.HideSelection; }},
                {BoolKey("ScrollPastEol", true), [](S& s) -> TFieldRef { return s.ScrollPastEol; }},
                {BoolKey("HalfPageScroll", false),
                 [](S& s) -> TFieldRef { return s.HalfPageScroll; }},
                {BoolKey("DragDropFiles", true), [](S& s) -> TFieldRef { return s.DragDropFiles; }},
                {BoolKey("DragDropEditing", false),
                 [](S& s) -> TFieldRef { return s.DragDropEditing; }},
                {IntegerKey("MaxUndo", 1024, 0, 9999), [](S& s) -> TFieldRef { return s.MaxUndo; }},
                {IntegerKey("ExtraLineSpacing", 0, -9, 99),
                 [](S& s) -> TFieldRef { return s.ExtraLineSpacing; }},
                {ColorKey("SelectionTextColor", clHighlightText),
                 [](S& s) -> TFieldRef { return s.SelectionTextColor; }},
                {ColorKey("SelectionBackColor", clHighlight),
                 [](S& s) -> TFieldRef { return s.SelectionBackColor; }},
                {BoolKey("HighLightedLine", false),
                 [](S& s) -> TFieldRef { return s.HighLightedLine; }},
                {BoolKey("HLDefForeground", false),
                 [](S& s) -> TFieldRef { return s.HLDefForeground; }},
                {ColorKey("HighLightedLineTextColor", clWhite),
                 [](S& s) -> TFieldRef { return s.HighLightedLineTextColor; }},
                {ColorKey("HighLightedLineBackColor", clNavy),
                 [](S& s) -> TFieldRef { return s.HighLightedLineBackColor; }},
                {ChoiceKey("CaretInsertType", CaretNames, ctVerticalLine),
                 [](S& s) -> TFieldRef { return s.CaretInsertType; }},
                {ChoiceKey("CaretOverwriteType", CaretNames, ctBlock),
                 [](S& s) -> TFieldRef { return s.CaretOverwriteType; }},
                {ChoiceKey("ScrollBars", ScrollNames, sbBoth, sbNone),
                 [](S& s) -> TFieldRef { return s.ScrollBars; }},
                {BoolKey("ShowScrollHint", false),
                 [](S& s) -> TFieldRef { return s.ShowScrollHint; }},
                {IntegerKey("RightMarginWidth", 80, 0, 999),
                 [](S& s) -> TFieldRef { return s.RightMarginWidth; }},
                {ColorKey("RightMarginColor", clSilver),
                 [](S& s) -> TFieldRef { return s.RightMarginColor; }},
                {BoolKey("SmartTabs", true), [](S& s) -> TFieldRef { return s.SmartTabs; }},
                {BoolKey("TabIndent", false), [](S& s) -> TFieldRef { return s.TabIndent; }},
                {BoolKey("TabsToSpaces", false), [](S& s) -> TFieldRef { return s.TabsToSpaces; }},
                {IntegerKey("TabWidth", 8, 1, 16), [](S& s) -> TFieldRef { return s.TabWidth; }},
                {BoolKey("WantTabs", true), [](S& s) -> TFieldRef { return s.WantTabs; }},
                {TextKey("FontName", "Courier New"), [](S& s) -> TFieldRef { return s.FontName; }},
                {IntegerKey("FontSize", 10, 1, 999), [](S& s) -> TFieldRef { return s.FontSize; }},
                {FontStyleKey("FontStyle", 0), [](S& s) -> TFieldRef { return s.FontStyle; }},
                {BoolKey("GutterVisible", true), [](S& s) -> TFieldRef { return s.GutterVisible; }},
                {BoolKey("GutterShowLineNumbers", true),
                 [](S& s) -> TFieldRef { return s.GutterShowLineNumbers; }},
                {BoolKey("GutterZeroStart", false),
                 [](S& s) -> TFieldRef { return s.GutterZeroStart; }},
                {BoolKey("GutterLeadingZero", false),
                 [](S& s) -> TFieldRef { return s.GutterLeadingZero; }},
                {BoolKey("GutterAutoSize", true),
                 [](S& s) -> TFieldRef { return s.GutterAutoSize; }},
                {BoolKey("GutterUseInternalFont", true),
                 [](S& s) -> TFieldRef { return s.GutterUseInternalFont; }},
                {ColorKey("GutterColor", clBtnFace),
                 [](S& s) -> TFieldRef { return s.GutterColor; }},
                {IntegerKey("GutterWidth", 30, 0, 99),
                 [](S& s) -> TFieldRef { return s.GutterWidth; }},
                {IntegerKey("GutterDigitCount", 3, 0, 15),
                 [](S& s) -> TFieldRef { return s.GutterDigitCount; }},
                {IntegerKey("GutterLeftOffset", 10, 0, 99),
                 [](S& s) -> TFieldRef { return s.GutterLeftOffset; }},
                {IntegerKey("GutterRightOffset", 2, 0, 99),
                 [](S& s) -> TFieldRef { return s.GutterRightOffset; }},
            }};
        // Three keys per element: its name followed by "Foreground", "Background", "Style".
        for (std::size_t i = 0; i < ElementCount; ++i) {
            // Each element key takes its default from EditorElements(). Both lists use the same
            // sorted order, so index i names the same element in the key name, in its default and
            // in s.Elements[i].
            const TElementDefault& e = EditorElements()[i];
            const std::string name(e.Name);
            // For an element named "Comment" this adds CommentForeground, CommentBackground and
            // CommentStyle. i is captured by value for the same reason as the history slots.
            t.Keys.push_back({ColorKey(name + "Foreground", e.Style.Foreground),
                              [i](S& s) -> TFieldRef { return s.Elements[i].Foreground; }});
            t.Keys.push_back({ColorKey(name + "Background", e.Style.Background),
                              [i](S& s) -> TFieldRef { return s.Elements[i].Background; }});
            t.Keys.push_back({FontStyleKey(name + "Style", e.Style.Style, true),
                              [i](S& s) -> TFieldRef { return s.Elements[i].Style; }});
        }
        return t;
    }();
    return table;
}

TEditorColorScheme DefaultEditorColors() {
    // A default-built TEditorSettings is filled with the keys' defaults by its constructor, so a
    // first start's colours are read from its fields.
    const TEditorSettings defaults;
    TEditorColorScheme scheme{};
    for (std::size_t i = 0; i < ElementCount; ++i) {
        scheme.Foreground[i] = defaults.Elements[i].Foreground;
        scheme.Background[i] = defaults.Elements[i].Background;
    }
    scheme.SelectionText = defaults.SelectionTextColor;
    scheme.SelectionBack = defaults.SelectionBackColor;
    scheme.HighlightedLineText = defaults.HighLightedLineTextColor;
    scheme.HighlightedLineBack = defaults.HighLightedLineBackColor;
    return scheme;
}

const TEditorColorScheme& ProjectorEditorColors() {
    static const TEditorColorScheme scheme = [] {
        // 00BBGGRR values, by element name.
        const std::pair<std::string_view, TColorValue> text[] = {
            {"Comment", 0x00006400},                               // dark green
            {"Directive", 0x00800080},                             // purple
            {"Identifier", 0x00800000},                            // navy
            {"Number", 0x0000008B},                                // dark red
            {"Register", 0x00CD0000},                              // medium blue
            {"Reserved word", 0x00000000},                         // black
            {"Space", 0x00000000},         {"String", 0x00004080}, // brown
            {"Symbol", 0x00000000},
        };
        TEditorColorScheme s{};
        for (std::size_t i = 0; i < ElementCount; ++i) {
            // An element that is not named in the list below gets 0, which is black in 00BBGGRR.
            s.Foreground[i] = 0;
            // The list is searched once per element. A list name that matches no element is never
            // used, and if a name appeared twice the later colour would win.
            for (const auto& [name, color] : text)
                if (name == EditorElements()[i].Name) s.Foreground[i] = color;
            // Every element is drawn on white, whatever its default background was.
            s.Background[i] = colors::clWhite;
        }
        s.SelectionText = colors::clWhite;
        s.SelectionBack = colors::clNavy;
        s.HighlightedLineText = colors::clBlack;
        s.HighlightedLineBack = 0x00C0FFFF; // pale yellow
        return s;
    }();
    return scheme;
}

// Copies colours only. Each element's Style, and every setting outside the scheme, keeps its
// current value.
void ApplyColorScheme(TEditorSettings& settings, const TEditorColorScheme& scheme) {
    for (std::size_t i = 0; i < ElementCount; ++i) {
        settings.Elements[i].Foreground = scheme.Foreground[i];
        settings.Elements[i].Background = scheme.Background[i];
    }
    settings.SelectionTextColor = scheme.SelectionText;
    settings.SelectionBackColor = scheme.SelectionBack;
    settings.HighLightedLineTextColor = scheme.HighlightedLineText;
    settings.HighLightedLineBackColor = scheme.HighlightedLineBack;
}

// Each element gives two pairs: one on its own background and one on the highlighted line's
// background. The selection and the highlighted line's own text follow, making 9 × 2 + 2 = 20
// pairs. The element names point into the static EditorElements() list, so they outlive the
// vector.
std::vector<TColorPair> EditorColorPairs(const TEditorSettings& settings) {
    std::vector<TColorPair> pairs;
    for (std::size_t i = 0; i < ElementCount; ++i) {
        const TElementStyle& e = settings.Elements[i];
        pairs.push_back({EditorElements()[i].Name, e.Foreground, e.Background});
        pairs.push_back(
            {EditorElements()[i].Name, e.Foreground, settings.HighLightedLineBackColor});
    }
    pairs.push_back({"selection", settings.SelectionTextColor, settings.SelectionBackColor});
    pairs.push_back(
        {"highlighted line", settings.HighLightedLineTextColor, settings.HighLightedLineBackColor});
    return pairs;
}

int GutterDigits(const TEditorSettings& settings) {
    // The stored count is used as a digit count only within 2 to 12: a stored 0 draws 2 digits and
    // 15 draws 12. The setting itself keeps the value it was read with.
    return std::clamp(settings.GutterDigitCount, 2, 12);
}

} // namespace vantrix::settings
