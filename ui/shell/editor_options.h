#pragma once
// TfrmEditorOptions: the modal dialog "Vantrix - Editor Options". Its controls and its
// preview editor hold the working copy of every editor setting; "&Ok" and "&Apply" make
// it every page's, "&Cancel" returns to what the dialog held when it was shown. It loads
// and saves sections EditorFiles, Common, Editor and Assembler of the settings file. The printing
// part shows the same dialog in print mode with its own tabs and buttons.

#include "common/options_dialog.h"
#include "core/assembler/dialect.h"
#include "core/settings/editor_settings.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace vantrix::ui {
class TColorGrid;
class TSectionWriter;
class TSoundButton;
} // namespace vantrix::ui

namespace vantrix::shell {

class TEditor;
class TfrmVantrix;
class TSyn8085AsmSyn;

class TfrmEditorOptions : public ui::TOptionsDialog {
    Q_OBJECT
public:
    // Creation loads the settings file (the file history too) and applies it.
    explicit TfrmEditorOptions(TfrmVantrix& window);

    // Sections EditorFiles (while the history is empty), Common and Editor into the dialog.
    void LoadEditorSettings();
    // Sections EditorFiles, Common (AutoGenerateFiles) and Editor from what the dialog shows.
    bool SaveEditorSettings();
    // The working settings become every page's and the shared highlighter's.
    void ApplyEditorOptions();
    void CopyEditorOptionsTo(TEditor& editor) const;

    const settings::TEditorSettings& Working() const { return Working_; }
    // The assembler dialect the dialog shows (section Assembler).
    TDialect WorkingDialect() const { return WorkingDialect_; }
    // Shows another dialect (Ok, Apply or ApplyEditorOptions make it the compiler's).
    void SetWorkingDialect(TDialect dialect);
    // Shows the settings in every control and in the preview.
    void SetWorking(const settings::TEditorSettings& settings);
    TEditor* Preview() const { return Preview_; }

    // ---- print mode
    // A tab page that shows only in print mode, after the editor tabs.
    void AddPrintPage(QWidget* page, const QString& caption);
    // A button that shows only in print mode, in the button row; it sounds like the others.
    ui::TSoundButton* AddPrintButton(const QString& caption, const QIcon& icon = QIcon());
    // In print mode the preview, the four editor tabs and the normal buttons are hidden, the
    // print tabs and buttons shown and the caption is "Vantrix - Print Page"; Esc closes with
    // Cancel and restores nothing. Leaving it restores the dialog and its active tab.
    void SetPrintMode(bool on);
    bool PrintMode() const { return PrintMode_; }
    // Takes the focus when the dialog shows in print mode.
    void SetPrintFocus(QWidget* widget) { PrintFocus_ = widget; }

signals:
    void PrintModeChanged(bool on);

protected:
    void LoadOptions() override { LoadEditorSettings(); }
    // Save also stores the zoom shown, as the Options menu does.
    bool SaveOptions() override;
    // Section Editor goes; the dialect goes back to the default.
    void EraseOptions(ui::TSectionWriter& out) override;
    void ShowDefaultOptions() override;
    void CommitOptions() override;
    void TakeSnapshot() override;
    void RestoreSnapshot() override;
    bool ApplyAllowed() const override;
    // In print mode Esc only closes.
    bool EscRestores() const override { return !PrintMode_; }
    void Shown() override;

private:
    QWidget* CreateEditorPage1();
    QWidget* CreateEditorPage2();
    QWidget* CreateGutterPage();
    QWidget* CreateColorsPage();
    QWidget* CreateButtons();
    // Controls bound to a key of section Editor: the key gives the field (and the range).
    QCheckBox* Check(QWidget* parent, const char* key, const QString& caption);
    QSpinBox* Spin(QWidget* parent, const char* key);
    QWidget* ColorBox(QWidget* parent, const char* key);
    // A choice box over the key's choices.
    QComboBox* Choice(QWidget* parent, const char* key);
    // Every control from the working copy, without their change handlers.
    void RefreshControls();
    // The working copy into the preview and the working highlighter.
    void PreviewChanged();
    void SyncGutter();
    void ShowFontLabel();
    void ShowFonts();
    void ShowElement();
    void ElementEdited();
    void SetAllElements(bool foreground);
    void UpdateHighlightControls();
    // The zoom step shown, stored as the Options menu stores it.
    void StoreZoom();

    TfrmVantrix& Window_;
    settings::TEditorSettings Working_;
    settings::TEditorSettings Snapshot_;
    TDialect WorkingDialect_ = TDialect::dlDefault;
    TDialect SnapshotDialect_ = TDialect::dlDefault;
    QComboBox* DialectBox_ = nullptr;
    TEditor* Preview_ = nullptr;
    TSyn8085AsmSyn* WorkingHighlighter_ = nullptr;
    QTabWidget* Pages_ = nullptr;
    QWidget* NormalButtons_ = nullptr;
    QWidget* PrintButtons_ = nullptr;
    QList<QWidget*> PrintPages_;
    QWidget* PrintFocus_ = nullptr;
    bool PrintMode_ = false;
    int RememberedTab_ = 0;
    bool Refreshing_ = false;
    std::vector<std::function<void()>> Refreshers_;
    std::vector<QWidget*> HighlightControls_;
    QComboBox* Zoom_ = nullptr;
    QSpinBox* GutterSpins_[4] = {};
    QLabel* FontLabel_ = nullptr;
    QCheckBox* MonospaceOnly_ = nullptr;
    QCheckBox* TrueTypeOnly_ = nullptr;
    QCheckBox* NonOemOnly_ = nullptr;
    QListWidget* Elements_ = nullptr;
    ui::TColorGrid* Grid_ = nullptr;
    QCheckBox* StyleChecks_[4] = {};
    QCheckBox* DefaultForeground_ = nullptr;
    QCheckBox* DefaultBackground_ = nullptr;
};

// The dialog of the window, once created.
TfrmEditorOptions* EditorOptionsOf(TfrmVantrix& window);

} // namespace vantrix::shell
