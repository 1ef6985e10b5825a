#pragma once
// What both options dialogs share: the button row "&Load", "&Save", "&Defaults" | "&Ok",
// "&Apply", "&Cancel" with its sounds, the snapshot taken when the dialog is shown, and
// Cancel (or Esc) putting the snapshot back. A dialog says how it loads, saves, erases its
// section, applies, snapshots and restores; the base decides when.

#include <QDialog>

class QHBoxLayout;

namespace vantrix::ui {

class TSectionWriter;
class TSettingsFile;
class TSoundButton;

class TOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // The buttons.
    void LoadClick();
    void SaveClick();
    // Erases the dialog's section from the file and loads again, so every setting takes its
    // default; where the file keeps its section (it could not be written, or is read-only)
    // the dialog shows the defaults without loading.
    void DefaultsClick();
    void OkClick();
    void ApplyClick();
    void CancelClick();

public slots:
    // Esc and the close box: CLICK, then as "&Cancel" (or only closing, see EscRestores).
    void reject() override;

protected:
    TOptionsDialog(const TSettingsFile& file, QWidget* parent);

    // The six buttons in a row, as a widget inside `holder`.
    QWidget* CreateOptionButtons(QWidget* holder);
    TSoundButton* ApplyButton() const { return Apply_; }
    const TSettingsFile& SettingsFile() const { return File_; }

    virtual void LoadOptions() = 0;
    virtual bool SaveOptions() = 0;
    virtual void EraseOptions(TSectionWriter& out) = 0;
    virtual void ShowDefaultOptions() = 0;
    // Ok and Apply.
    virtual void CommitOptions() = 0;
    virtual void TakeSnapshot() = 0;
    // Cancel: the snapshot back into the dialog and into what it had made live.
    virtual void RestoreSnapshot() = 0;
    virtual bool ApplyAllowed() const = 0;
    // Whether Esc restores the snapshot (else it only closes).
    virtual bool EscRestores() const { return true; }
    // After the snapshot, when the dialog is shown (focus).
    virtual void Shown() {}

    void showEvent(QShowEvent* event) override;

private:
    const TSettingsFile& File_;
    TSoundButton* Apply_ = nullptr;
};

} // namespace vantrix::ui
