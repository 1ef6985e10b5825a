#pragma once
// The live settings of the program, owned in one place. The options dialogs load and
// save them from "Vantrix.ini" beside the program; until a settings file has been read
// they hold the values of a first start.

#include <QColor>
#include <QString>

namespace vantrix::shell {

enum TCaretType { ctVerticalLine = 0, ctHorizontalLine = 1, ctHalfBlock = 2, ctBlock = 3 };
enum TScrollBars { sbNone = 0, sbHorizontal = 1, sbVertical = 2, sbBoth = 3 };

// Font style bits as the settings file stores them.
enum TFontStyleBits { fsStrikeOut = 1, fsUnderline = 2, fsItalic = 4, fsBold = 8 };

// What every editor page gets (section Editor).
struct TEditorSettings {
    bool AutoIndent = true;
    bool HideSelection = false;
    bool ScrollPastEol = true;
    bool HalfPageScroll = false;
    bool DragDropFiles = true;
    bool DragDropEditing = false;
    int MaxUndo = 1024;
    int ExtraLineSpacing = 0;
    QColor SelectionTextColor; // invalid: the system's highlighted text colour
    QColor SelectionBackColor; // invalid: the system's highlight colour
    bool HighLightedLine = false;
    bool HLDefForeground = false;
    QColor HighLightedLineTextColor = QColor(255, 255, 255);
    QColor HighLightedLineBackColor = QColor(0, 0, 128);
    TCaretType CaretInsertType = ctVerticalLine;
    TCaretType CaretOverwriteType = ctBlock;
    TScrollBars ScrollBars = sbBoth;
    bool ShowScrollHint = false;
    int RightMarginWidth = 80;
    QColor RightMarginColor = QColor(192, 192, 192);
    bool SmartTabs = true;
    bool TabIndent = false;
    bool TabsToSpaces = false;
    int TabWidth = 8;
    bool WantTabs = true;
    QString FontName = QStringLiteral("Courier New");
    int FontSize = 10;
    int FontStyle = 0;
    bool GutterVisible = true;
    bool GutterShowLineNumbers = true;
    bool GutterZeroStart = false;
    bool GutterLeadingZero = false;
    bool GutterAutoSize = true;
    bool GutterUseInternalFont = true;
    QColor GutterColor; // invalid: the system's button face colour
    int GutterWidth = 30;
    int GutterDigitCount = 3;
    int GutterLeftOffset = 10;
    int GutterRightOffset = 2;
};

class TShellSettings {
public:
    TEditorSettings Editor;
    bool AutoSaveSettings = true;   // "&AutoSave Settings on Exit"
    bool AutoGenerateFiles = false; // "&Automatically Generate"
    // With it, also the Intel HEX file, the symbol file and the source listing.
    bool AutoGenerateHex = false;
    bool AutoGenerateSymbols = false;
    bool AutoGenerateListing = false;
    QString LastFileDirectory;

    // "Vantrix.ini" in the program's folder.
    static QString SettingsFilePath();

    // Entry points of the settings file; the reader and writer arrive with the options
    // dialogs. Until then the program runs on the first-start values above and writes
    // nothing.
    bool LoadEditorSettings() { return false; }
    bool SaveEditorSettings() { return false; }
    bool SaveAutoSaveSetting() { return false; }
};

} // namespace vantrix::shell
