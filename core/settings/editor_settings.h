#pragma once
// The sections the shell owns: EditorFiles (the Open dialog's folder and the file history),
// Common (the two switches of the menus) and Editor (everything every editor page gets,
// the nine highlighter elements included).

#include "core/settings/colors.h"
#include "core/settings/key_table.h"
#include "core/settings/print_settings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix::settings {

enum TCaretType { ctVerticalLine = 0, ctHorizontalLine = 1, ctHalfBlock = 2, ctBlock = 3 };
enum TScrollBars { sbNone = 0, sbHorizontal = 1, sbVertical = 2, sbBoth = 3 };

// The texts the file stores for the two choices, in index order.
std::span<const std::string_view> CaretTypeNames();
std::span<const std::string_view> ScrollBarNames();

struct TEditorFilesSettings {
    static constexpr int HistorySlots = 10;
    std::string LastFileDirectory;
    std::array<std::string, HistorySlots> OpenedFile; // slot 0 most recent

    TEditorFilesSettings() { SetDefaults(*this); }
    static const TSectionTable<TEditorFilesSettings>& Table();
    bool operator==(const TEditorFilesSettings&) const = default;
};

struct TCommonSettings {
    bool AutoSaveSettings;  // "&AutoSave Settings on Exit"
    bool AutoGenerateFiles; // "&Automatically Generate"
    int Zoom;               // percent the program is drawn at from the next start: 100 to 200

    TCommonSettings() { SetDefaults(*this); }
    static const TSectionTable<TCommonSettings>& Table();
    bool operator==(const TCommonSettings&) const = default;
};

// One highlighter element: its colours and its TFontStyle bits.
struct TElementStyle {
    TColorValue Foreground = 0;
    TColorValue Background = 0;
    int Style = 0;
    bool operator==(const TElementStyle&) const = default;
};

inline constexpr std::size_t ElementCount = 9;

struct TElementDefault {
    std::string_view Name;
    TElementStyle Style;
};
// The elements in the order of the element list and of their keys (alphabetical), with the
// values used when their keys are missing: the highlighter's own defaults.
const std::array<TElementDefault, ElementCount>& EditorElements();

struct TEditorSettings {
    bool AutoIndent;
    bool HideSelection;
    bool ScrollPastEol;
    bool HalfPageScroll;
    bool DragDropFiles;
    bool DragDropEditing;
    int MaxUndo; // undo steps
    int ExtraLineSpacing;
    TColorValue SelectionTextColor;
    TColorValue SelectionBackColor;
    bool HighLightedLine;
    bool HLDefForeground; // the highlighted line keeps the syntax colours
    TColorValue HighLightedLineTextColor;
    TColorValue HighLightedLineBackColor;
    TCaretType CaretInsertType;
    TCaretType CaretOverwriteType;
    TScrollBars ScrollBars;
    bool ShowScrollHint;
    int RightMarginWidth;
    TColorValue RightMarginColor;
    bool SmartTabs;
    bool TabIndent;
    bool TabsToSpaces;
    int TabWidth;
    bool WantTabs;
    std::string FontName;
    int FontSize; // points
    int FontStyle;
    bool GutterVisible;
    bool GutterShowLineNumbers;
    bool GutterZeroStart;
    bool GutterLeadingZero;
    bool GutterAutoSize;
    bool GutterUseInternalFont;
    TColorValue GutterColor;
    int GutterWidth; // pixels, used while line numbers are off
    int GutterDigitCount;
    int GutterLeftOffset;
    int GutterRightOffset;
    std::array<TElementStyle, ElementCount> Elements; // in EditorElements() order
    TPrintSettings Print;                             // not stored

    TEditorSettings() { SetDefaults(*this); }
    static const TSectionTable<TEditorSettings>& Table();
    bool operator==(const TEditorSettings&) const = default;
};

// A colour scheme of the editor: the elements' colours (their styles stay the user's), the
// selection and the highlighted line.
struct TEditorColorScheme {
    std::array<TColorValue, ElementCount> Foreground; // in EditorElements() order
    std::array<TColorValue, ElementCount> Background;
    TColorValue SelectionText, SelectionBack;
    TColorValue HighlightedLineText, HighlightedLineBack;
};
// The colours of a first start.
TEditorColorScheme DefaultEditorColors();
// Dark text on white for a projector: every pair of text and background colour it makes
// (EditorColorPairs) has a contrast of 4.5:1 or more.
const TEditorColorScheme& ProjectorEditorColors();
void ApplyColorScheme(TEditorSettings& settings, const TEditorColorScheme& scheme);
struct TColorPair {
    std::string_view What;
    TColorValue Text, Background;
};
// Every text colour the editor draws on a background, with what it is: each element on its
// background and on the highlighted line, the selection, the highlighted line's own text.
std::vector<TColorPair> EditorColorPairs(const TEditorSettings& settings);

// The digits the gutter draws: its digit count held within what a gutter can show (2 to 12).
int GutterDigits(const TEditorSettings& settings);

} // namespace vantrix::settings
