#pragma once
// TfrmVantrix: the one window the user works in. It owns the editor pages, the
// simulated machine, the assembler's state, the live settings, the file history and
// every command (through the action registry).

#include "assembler/assembler.h"
#include "machine/machine_state.h"
#include "shell/actions.h"
#include "shell/editor.h"
#include "shell/file_history.h"
#include "shell/settings.h"

#include <QFont>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace vantrix::shell {

class TSyn8085AsmSyn;

// The text with every '&' doubled, so a tab or a menu item shows it as written instead of
// taking the letter after it as a mnemonic.
QString AmpersandsShown(const QString& text);

class TfrmVantrix : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 630;
    static constexpr int ClientHeight = 412;
    static const QString IdleCaption;      // "Vantrix Microprocessor Simulator"
    static const QString ApplicationTitle; // "Vantrix µp Simulator"

    explicit TfrmVantrix(QWidget* parent = nullptr);
    ~TfrmVantrix() override;

    // ---- what other parts of the program use ----
    TEditor* ActiveEditor() const;
    TEditor* EditorAt(int index) const;
    int PageCount() const;
    // Opens a page for the file (or a new "Untitled n" page for an empty path).
    TEditor* OpenEditorPage(const QString& path, bool readOnly);
    void PageControlChange();
    void EditorStatusChange(TEditor* editor);

    vantrix::TMachineState Machine;
    TShellSettings Settings;
    TFileHistory History;
    TActionRegistry& Actions() { return *Actions_; }

    // ---- file commands ----
    void FileNewCmdExecute();
    void FileOpenCmdExecute();
    void FileSaveCmdExecute();
    void FileSaveAsCmdExecute();
    void FileSaveAllCmdExecute();
    void FileCloseCmdExecute();
    void FileCloseAllCmdExecute();
    void OpenFiles(const QStringList& paths, bool readOnly);
    void HistoryClick(const QString& path);
    void AddToFileHistory(const QString& path);
    void PromoteInFileHistory(const QString& path);
    void SyncHistoryMenus();
    bool CheckWritable(const QString& path);
    // Asks about every modified page; false when the user kept the window open.
    bool CloseQuery();

    // ---- compile, message window, list and object files ----
    void Compile1Click();
    void ListFile1Click();
    void ObjectFile1Click();
    // The files beside them: Intel HEX, symbol file, source listing (on request).
    void HexFile1Click();
    void SymbolFile1Click();
    void SourceListing1Click();
    void MessageWindow1Click();
    void JumpToErrorLine();
    bool CompileOK() const;
    vantrix::TAssemblerState& Assembler() { return Assembler_; }
    bool QuietCompile = false;
    QString LastCompiledFile;
    QListWidget* lstbxErrMsg = nullptr;

    // ---- edit and page commands ----
    void SetHighlighter(TEditor* editor, bool on);
    TSyn8085AsmSyn* Highlighter() const { return Highlighter_; }
    void PageStep(int delta);
    void EditorReadOnly1Click();
    // The current-line highlight handed over by the editor options.
    void SetCurrentLineHighlight(bool enabled, const QColor& text, const QColor& back,
                                 bool keepSyntax);

    // ---- debug mode: where the debug screen plugs in ----
    void SetDebugScreen(QWidget* screen);
    QWidget* DebugScreen() const { return DebugScreen_; }
    void ShowDebugScreen(bool on);

    // ---- single instance: the running copy's answers ----
    bool AcceptsHandOver() const { return !Machine.DebugModeActive; }
    void ReceiveHandOver(const QString& path);
    void BringToFront();

    // ---- the dialect and hexadecimal input ----
    // Takes the settings: the assembler's dialect, the status bar's dialect panel, and
    // DialectSettingsChanged for the debugger.
    void ApplyDialectSettings(const vantrix::TDialectSettings& settings);
    const vantrix::TDialectSettings& DialectSettings() const { return DialectSettings_; }
    std::function<void(const vantrix::TDialectSettings&)> DialectSettingsChanged;
    QString DialectPanelText() const;

    // ---- status bar ----
    // The status bar's own font, small enough for the longest key hint of the debug screen.
    static QFont StatusBarFont();
    void SetSimpleText(const QString& text);
    QString SimpleText() const;
    void SetSimpleMode(bool on);
    bool SimpleMode() const;
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);

    // The ReOpen submenu and the Open button's drop-down (for the tests and later work).
    QMenu* ReOpenMenu() const { return ReOpen1_; }
    QMenu* HistoryDropDown() const { return HistoryDropDown_; }
    QMenu* EditorPopup() const { return EditorPopup_; }
    QTabWidget* PageControl() const { return PageControl_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateHighlighter();
    void ClosePage(int index);
    // The page's tab caption as the user reads it (its '&' no longer doubled).
    QString PageCaption(int index) const;
    bool Edit() const { return PageCount() > 0 && !Machine.DebugModeActive; }
    bool SaveEditor(TEditor* editor);
    enum TOutputKind { okListFile, okObjectFile, okHexFile, okSymbolFile, okSourceListing };
    void GenerateOnRequest(TOutputKind kind);
    bool CompileOK_ = false;

    TActionRegistry* Actions_ = nullptr;
    QStackedWidget* Centre_ = nullptr;
    QWidget* EditView_ = nullptr;
    QWidget* DebugScreen_ = nullptr;
    QTabWidget* PageControl_ = nullptr;
    QWidget* SimpleBar_ = nullptr;
    QLabel* SimpleLabel_ = nullptr;
    QWidget* PanelBar_ = nullptr;
    std::array<QLabel*, 5> Panels_{};
    QLabel* DialectPanel_ = nullptr;
    vantrix::TDialectSettings DialectSettings_;
    QMenu* ReOpen1_ = nullptr;
    QMenu* HistoryDropDown_ = nullptr;
    QMenu* EditorPopup_ = nullptr;
    QMenu* RescuePopupMenu_ = nullptr;
    TSyn8085AsmSyn* Highlighter_ = nullptr;
    bool CloseAllFlag_ = false;
    bool LineHighlight_ = false;
    bool LineHighlightKeepsSyntax_ = false;
    QColor LineHighlightText_ = QColor(255, 255, 255);
    QColor LineHighlightBack_ = QColor(0, 0, 128);
    vantrix::TAssemblerState Assembler_;
};

} // namespace vantrix::shell
