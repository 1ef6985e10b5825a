#pragma once
// TfrmDebuggerOptions: the modal dialog "Vantrix - Debugger Options". It edits a working
// copy of the debugger's settings (entry points, port numbers and directions, the eleven
// colours, the debugger font), makes it live on Ok and Apply, puts the live settings of
// the moment it was shown back on Cancel, and loads and saves section Debugger of the
// settings file. The undo depth has no working copy: its box sets the journal at once.

#include "core/debugger/debugger_options.h"

#include <QDialog>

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
class TSettingsFile;
class TSoundButton;
} // namespace vantrix::ui

namespace vantrix::debugui {

class TDebugController;

class TfrmDebuggerOptions : public QDialog {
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

    // The buttons.
    void LoadClick();
    void SaveClick();
    void DefaultsClick();
    void OkClick();
    void ApplyClick();
    void CancelClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreateDebuggerPage();
    QWidget* CreateColorsPage();
    QWidget* CreateTimingPage();
    QWidget* CreateButtons();
    ui::THexEdit* HexBox(QWidget* parent, const char* name, int digits, const char* hint);
    void ShowPreview();
    void ShowFonts();
    void ShowFontLabel();
    void RedrawInDebugMode();

    TDebugController& Controller_;
    const ui::TSettingsFile& File_;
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
    QListWidget* Elements_ = nullptr;
    ui::TColorComboBox* ElementColor_ = nullptr;
    std::array<QLabel*, 7> SampleLines_{};
    QLabel* FontLabel_ = nullptr;
    QDoubleSpinBox* ClockMHz_ = nullptr;
    QComboBox* RunSpeed_ = nullptr;
    ui::TSoundButton* Apply_ = nullptr;
};

} // namespace vantrix::debugui
