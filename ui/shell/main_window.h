#pragma once
// TfrmVantrix: the one window the user works in. It owns the editor pages, the
// simulated machine, the assembler's state, the live settings, the file history and
// every command (through the action registry).

#include "common/action_names.h"
#include "core/assembler/assembler.h"
#include "core/assembler/compile.h"
#include "core/machine/machine_state.h"
#include "shell/actions.h"
#include "shell/editor.h"
#include "shell/file_history.h"
#include "shell/settings.h"

#include <QFileDevice>
#include <QFont>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QPrinter;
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
    // Common's switches, the Open dialog's folder, the applied editor settings, the file.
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
    // The save and close steps of one page, whichever page is active meanwhile.
    bool SaveFile(TEditor* editor);
    bool SaveFileAs(TEditor* editor);
    bool CloseEditor(TEditor* editor);
    void OpenFiles(const QStringList& paths, bool readOnly);
    void HistoryClick(const QString& path);
    void AddToFileHistory(const QString& path);
    // Options > Zoom and the editor options: stores the step for the next start, with a notice
    // when it differs from the zoom of this run.
    // FitScreenZoom: the largest step that fits the screen. A step that does not fit is
    // replaced by the largest that does; the status bar says so.
    void ZoomChosen(int percent);
    static constexpr int FitScreenZoom = 0;
    void PromoteInFileHistory(const QString& path);
    void SyncHistoryMenus();
    bool CheckWritable(const QString& path);
    // Returning to the window: asks about every page whose file another program changed.
    void CheckFilesOnDisk();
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
    // What a compilation reports in the window: the message lines, the message window,
    // the selected summary, the beep and the success box. Debug Mode's failed
    // compilation shows itself through it as well.
    void ShowCompileResult(const vantrix::TCompileResult& result);
    // What the status bar's hint panel says after a compilation (empty: nothing): it comes
    // back there whenever a hovered control has no hint of its own, until the next one.
    QString CompileNotice() const { return CompileNotice_; }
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
    // The editor options' Ok and Apply: the settings become every page's and the shared
    // highlighter takes the element colours; EditorSettingsApplied follows.
    void ApplyEditorSettings(const TEditorSettings& settings);

    // ---- settings file
    // What runs when the settings are saved on exit (in the order added); a saver that
    // fails keeps the window open.
    void AddSettingsSaver(std::function<bool()> saver);
    // All savers; false when one failed.
    bool SaveSettings();

    // ---- seams for the parts that plug in
    // The menu bar from the places the actions named; once, after every part has registered.
    void BuildMenus();
    // A tool-bar button for the action, right after the button of the named action (at the
    // end when there is none). Where the bar would then overflow the window, one of two
    // neighbouring separators gives way.
    QToolButton* InsertToolButton(QAction* action, const QString& afterAction,
                                  const QString& objectName);
    // The printer of Printer Setup and of printing: chosen once, kept for the run.
    QPrinter& Printer();

    // ---- debug mode: where the debug screen plugs in ----
    void SetDebugScreen(QWidget* screen);
    QWidget* DebugScreen() const { return DebugScreen_; }
    void ShowDebugScreen(bool on);

    // ---- single instance: the running copy's answers ----
    bool AcceptsHandOver() const { return !Machine.DebugModeActive; }
    void ReceiveHandOver(const QString& path);
    void BringToFront();

    // ---- the assembler dialect ----
    // The dialect Compile, Debug Mode and the code edits read; the status bar shows it while
    // it is not the default.
    void ApplyDialect(vantrix::TDialect dialect);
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

signals:
    void EditorSettingsApplied();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    // The client area keeps its size below the menu bar as it is.
    void FitToMenuBar();
    void CreateHighlighter();
    void ClosePage(int index);
    // The page's tab caption as the user reads it (its '&' no longer doubled).
    QString PageCaption(int index) const;
    bool Edit() const { return PageCount() > 0 && !Machine.DebugModeActive; }
    bool SaveEditor(TEditor* editor);
    // The page's file changed on disk since it was read: what the user wants done.
    enum class TDiskAnswer { daUnchanged, daReload, daOverwrite, daCancel };
    TDiskAnswer AskIfChangedOnDisk(TEditor* editor);
    bool ReloadFromDisk(TEditor* editor);
    void RestoreMadeWritable();
    // The mode of a read-only file that CheckWritable made writable, put back when the save
    // then fails.
    QString MadeWritablePath_;
    QFileDevice::Permissions MadeWritableMode_;
    bool CheckingDisk_ = false;
    // Back to the main window and its editor after a file dialog and its questions.
    void RegainFocus();
    void UpdateTabMarker(TEditor* editor);
    void GenerateOnRequest(vantrix::TOutputKind kind);
    // The output files that Compile writes beside the source, by the settings.
    std::vector<vantrix::TOutputKind> AutomaticOutputs() const;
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
    QString CompileNotice_;
    QMenu* ReOpen1_ = nullptr;
    QMenu* HistoryDropDown_ = nullptr;
    QMenu* EditorPopup_ = nullptr;
    QMenu* RescuePopupMenu_ = nullptr;
    TSyn8085AsmSyn* Highlighter_ = nullptr;
    bool CloseAllFlag_ = false;
    std::vector<std::function<bool()>> SettingsSavers_;
    std::unique_ptr<QPrinter> Printer_;
    vantrix::TAssemblerState Assembler_;
};

} // namespace vantrix::shell
