#pragma once
// Options > Textbook Lab Setup: one dialog that lists the settings a textbook course wants,
// a check box each, and applies the checked ones at once through the two options dialogs,
// which also save them to the settings file.

#include "core/debugger/lab_setup.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;

namespace vantrix::shell {
class TfrmEditorOptions;
class TfrmVantrix;
} // namespace vantrix::shell

namespace vantrix::debugui {
class TfrmDebuggerOptions;
}

namespace vantrix::app {

class TfrmLabSetup : public QDialog {
    Q_OBJECT
public:
    TfrmLabSetup(shell::TfrmVantrix& window, shell::TfrmEditorOptions& editorOptions,
                 debugui::TfrmDebuggerOptions& debuggerOptions);

    // The choices as the settings are now: one in effect is shown checked and disabled.
    void Refresh();
    // The checked choices that are not in effect yet become the settings, saved.
    void ApplyClick();

    QCheckBox* Choice(TLabChoice choice) const { return Checks_[std::size_t(choice)]; }

private:
    TLabSettings Current() const;
    // The zoom the window would take, and whether it has it already.
    int FittingZoom() const;

    shell::TfrmVantrix& Window_;
    shell::TfrmEditorOptions& EditorOptions_;
    debugui::TfrmDebuggerOptions& DebuggerOptions_;
    std::array<QCheckBox*, LabChoiceCount> Checks_{};
};

// The Options menu item after "&Debugger Options ...".
void AttachLabSetup(shell::TfrmVantrix& window, shell::TfrmEditorOptions& editorOptions,
                    debugui::TfrmDebuggerOptions& debuggerOptions);

} // namespace vantrix::app
