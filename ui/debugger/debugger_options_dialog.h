#pragma once
// TfrmDebuggerOptions: the modal dialog "Vantrix - Debugger Options". It edits a working
// copy of the debugger's settings (entry points, port numbers and directions, the eleven
// colours, the debugger font), makes it live on Ok and Apply, puts the live settings of
// the moment it was shown back on Cancel, and loads and saves section Debugger of the
// settings file. The undo depth has no working copy: its box sets the journal at once.

#include "common/options_dialog.h"
#include "core/debugger/debugger_options.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace vantrix::ui {
class TColorComboBox;
class THexEdit;
class TSectionWriter;
class TSettingsFile;
class TSoundButton;
} // namespace vantrix::ui

namespace vantrix::debugui {

class TDebugController;

class TfrmDebuggerOptions : public ui::TOptionsDialog {
    Q_OBJECT
public:
    // Creation loads section Debugger and applies it: the saved settings are live from the
    // start.
    TfrmDebuggerOptions(TDebugController& controller, const ui::TSettingsFile& file,
                        QWidget* parent = nullptr);

    void LoadDebuggerSettings();
    bool SaveDebuggerSettings();
    void ApplyDebuggerOptions();
    void CancelDebuggerOptions();
    void RefreshOptionControls();
    void TrimUndoJournal();

    const TDebuggerOptions& Working() const { return Working_; }
    // Shows other settings (Ok, Apply or ApplyDebuggerOptions make them live).
    void SetWorking(const TDebuggerOptions& options);

protected:
    void LoadOptions() override { LoadDebuggerSettings(); }
    bool SaveOptions() override { return SaveDebuggerSettings(); }
    void EraseOptions(ui::TSectionWriter& out) override;
    void ShowDefaultOptions() override;
    void CommitOptions() override { ApplyDebuggerOptions(); }
    void TakeSnapshot() override;
    void RestoreSnapshot() override { CancelDebuggerOptions(); }
    // Apply only while debug mode is on.
    bool ApplyAllowed() const override;

private:
    QWidget* CreateDebuggerPage();
    QWidget* CreateColorsPage();
    QWidget* CreateTimingPage();
    ui::THexEdit* HexBox(QWidget* parent, const char* name, int digits, const char* hint);
    void ShowPreview();
    void ShowFonts();
    void ShowFontLabel();
    void RedrawInDebugMode();

    TDebugController& Controller_;
    TDebuggerOptions Working_;
    TDebuggerOptions Snapshot_;
    // The working port block as it was last made live (or shown): what Apply compares with.
    TPortBlock PortsApplied_;
    ui::THexEdit* CodeEntry_ = nullptr;
    ui::THexEdit* DataEntry_ = nullptr;
    ui::THexEdit* StackEntry_ = nullptr;
    QSpinBox* MaxUndo_ = nullptr;
    ui::THexEdit* PortA_ = nullptr;
    ui::THexEdit* PortB_ = nullptr;
    ui::THexEdit* PortC_ = nullptr;
    ui::THexEdit* ControlWord_ = nullptr;
    ui::THexEdit* TimerLsb_ = nullptr;
    ui::THexEdit* TimerMsb_ = nullptr;
    QCheckBox* IsAIn_ = nullptr;
    QCheckBox* IsBIn_ = nullptr;
    QCheckBox* IsCIn_ = nullptr;
    QCheckBox* ShowLabels_ = nullptr;
    QCheckBox* HexInput_ = nullptr;
    QCheckBox* StopOutside_ = nullptr;
    QComboBox* OtherPorts_ = nullptr; // "Other ports": Error, Latches
    QListWidget* Elements_ = nullptr;
    ui::TColorComboBox* ElementColor_ = nullptr;
    std::array<QLabel*, 7> SampleLines_{};
    QLabel* FontLabel_ = nullptr;
    QDoubleSpinBox* ClockMHz_ = nullptr;
    QComboBox* RunSpeed_ = nullptr;
};

} // namespace vantrix::debugui
