/*
 * Fixed text names kept as inline constexpr char arrays in two groups: act for commands and menus
 * for the menu bar's menus. Because the arrays are inline, every file that includes this header
 * shares one definition, and each name is a constant known at compile time. In act each value is
 * spelled exactly like its identifier, except ZoomPrefix, which is only the start of a family of
 * names. In menus no value equals its identifier. Code that stores or compares these names sees
 * only the text, so changing a value changes what every user of that name matches.
 */
#pragma once
// The names of the main window's commands and of its menus: the registry, the menus, the tool
// bar and the parts that plug in (the debugger's windows too) all name them through these.

namespace vantrix::shell {

namespace act {
// File
inline constexpr char FileNewCmd[] = "FileNewCmd";
// Each array holds its text plus the closing zero, so sizeof gives the length plus one: FileNewCmd
// is ten letters and its array is char[11].
inline constexpr char FileOpenCmd[] = "FileOpenCmd";
inline constexpr char FileSaveCmd[] = "FileSaveCmd";
inline constexpr char FileSaveAsCmd[] = "FileSaveAsCmd";
inline constexpr char FileSaveAllCmd[] = "FileSaveAllCmd";
inline constexpr char FileCloseCmd[] = "FileCloseCmd";
inline constexpr char FileCloseAllCmd[] = "FileCloseAllCmd";
inline constexpr char FileExportRTFCmd[] = "FileExportRTFCmd";
inline constexpr char FileExportHTMLCmd[] = "FileExportHTMLCmd";
inline constexpr char FilePrinterSetupCmd[] = "FilePrinterSetupCmd";
inline constexpr char FilePrintCmd[] = "FilePrintCmd";
inline constexpr char FileExitCmd[] = "FileExitCmd";
// Edit
inline constexpr char EditUndoCmd[] = "EditUndoCmd";
inline constexpr char EditRedoCmd[] = "EditRedoCmd";
inline constexpr char EditCutCmd[] = "EditCutCmd";
inline constexpr char EditCopyCmd[] = "EditCopyCmd";
inline constexpr char EditPasteCmd[] = "EditPasteCmd";
inline constexpr char EditSelectAllCmd[] = "EditSelectAllCmd";
inline constexpr char EditFindCmd[] = "EditFindCmd";
inline constexpr char EditReplaceCmd[] = "EditReplaceCmd";
inline constexpr char EditFindAgainCmd[] = "EditFindAgainCmd";
inline constexpr char SyntaxHighlighting1[] = "SyntaxHighlighting1";
// Project and debugging
inline constexpr char Compile1[] = "Compile1";
inline constexpr char DebugMode1[] = "DebugMode1";
inline constexpr char DebugTerminateCmd[] = "DebugTerminateCmd";
inline constexpr char DebugReloadCmd[] = "DebugReloadCmd";
inline constexpr char DebugRunHereCmd[] = "DebugRunHereCmd";
inline constexpr char DebugTraceIntoCmd[] = "DebugTraceIntoCmd";
inline constexpr char DebugStepOverCmd[] = "DebugStepOverCmd";
inline constexpr char DebugRunCmd[] = "DebugRunCmd";
inline constexpr char DebugHotRescueCmd[] = "DebugHotRescueCmd";
inline constexpr char DebugStopCmd[] = "DebugStopCmd";
inline constexpr char DebugBreakpointCmd[] = "DebugBreakpointCmd";
inline constexpr char DebugBreakpointStateCmd[] = "DebugBreakpointStateCmd";
inline constexpr char DebugUndoCmd[] = "DebugUndoCmd";
inline constexpr char ShowSource1[] = "ShowSource1";
inline constexpr char ListFile1[] = "ListFile1";
inline constexpr char ObjectFile1[] = "ObjectFile1";
inline constexpr char AutoGenerateFiles1[] = "AutoGenerateFiles1";
inline constexpr char HexFile1[] = "HexFile1";
inline constexpr char SymbolFile1[] = "SymbolFile1";
inline constexpr char SourceListing1[] = "SourceListing1";
inline constexpr char AutoGenerateHex1[] = "AutoGenerateHex1";
inline constexpr char AutoGenerateSymbols1[] = "AutoGenerateSymbols1";
inline constexpr char AutoGenerateListing1[] = "AutoGenerateListing1";
// Hot Rescue's drop-down
inline constexpr char MenuItem00[] = "MenuItem00";
inline constexpr char MenuItemPC[] = "MenuItemPC";
// Options
inline constexpr char EditorOptions1[] = "EditorOptions1";
inline constexpr char DebuggerOptions1[] = "DebuggerOptions1";
inline constexpr char TextbookLabSetup1[] = "TextbookLabSetup1";
inline constexpr char AutoSaveSettings1[] = "AutoSaveSettings1";
// A zoom command's name is this text followed by digits only. The prefix alone also starts
// ZoomFitScreen and the menu name ZoomMenu, so a test on the first four letters matches those as
// well. Only reading the digits that follow sets a percentage apart.
inline constexpr char ZoomPrefix[] = "Zoom"; // + the percentage: Zoom100, Zoom125, ...
// Spelled with the same start as ZoomPrefix, but the letters after it are not a percentage.
inline constexpr char ZoomFitScreen[] = "ZoomFitScreen";
// Tools
inline constexpr char ShowPorts1[] = "ShowPorts1";
inline constexpr char ShowTiming1[] = "ShowTiming1";
inline constexpr char ShowInterrupts1[] = "ShowInterrupts1";
inline constexpr char AsciiTable1[] = "AsciiTable1";
inline constexpr char BaseConverter1[] = "BaseConverter1";
inline constexpr char CharacterMap1[] = "CharacterMap1";
inline constexpr char HexCalculator1[] = "HexCalculator1";
inline constexpr char ScanCodes1[] = "ScanCodes1";
// Help
inline constexpr char Help1[] = "Help1";
inline constexpr char Examples1[] = "Examples1";
inline constexpr char AboutVantrix1[] = "AboutVantrix1";
inline constexpr char VisitHomepage1[] = "VisitHomepage1";
inline constexpr char VisitForum1[] = "VisitForum1";
inline constexpr char CheckForUpdate1[] = "CheckForUpdate1";
// The editor pop-up and page switching
inline constexpr char MessageWindow1[] = "MessageWindow1";
inline constexpr char EditorReadOnly1[] = "EditorReadOnly1";
inline constexpr char PageFWDCmd[] = "PageFWDCmd";
inline constexpr char PageBCKCmd[] = "PageBCKCmd";
} // namespace act

// The menus of the menu bar and their submenus.
namespace menus {
// Menu names end in Menu, so none of them has the same text as a command in act, even where the
// words overlap, as with Help and Help1.
inline constexpr char File[] = "FileMenu";
// The one submenu listed here; its name ends in 1 like the commands, not in Menu like the menus.
inline constexpr char ReOpen[] = "ReOpen1";
inline constexpr char Edit[] = "EditMenu";
inline constexpr char Project[] = "ProjectMenu";
inline constexpr char Options[] = "OptionsMenu";
// Zoom's menu name also begins with the text of ZoomPrefix.
inline constexpr char Zoom[] = "ZoomMenu";
inline constexpr char Tools[] = "ToolsMenu";
inline constexpr char Help[] = "HelpMenu";
} // namespace menus

} // namespace vantrix::shell
