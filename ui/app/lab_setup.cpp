/*
 * A dialog with one check box per lab choice, built once and kept as the main window's child.
 * Refresh reads the working copies held by the editor and debugger options dialogs and disables
 * each choice already in effect. ApplyClick applies the enabled, checked choices to a copy of
 * those settings. It pushes back, applies and saves only the sections that changed, and the zoom
 * choice goes to the window. The menu item added by AttachLabSetup calls Refresh before each
 * showing, so the boxes match changes made elsewhere.
 */
#include "app/lab_setup.h"

#include "common/action_names.h"
#include "common/services.h"
#include "debugger/debugger_options_dialog.h"
#include "shell/editor_options.h"
#include "shell/main_window.h"
#include "shell/zoom.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace vantrix::app {

namespace {

// The view's size is passed explicitly because a string_view need not end in a null character.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

TfrmLabSetup::TfrmLabSetup(shell::TfrmVantrix& window, shell::TfrmEditorOptions& editorOptions,
                           debugui::TfrmDebuggerOptions& debuggerOptions)
    : QDialog(&window), Window_(window), EditorOptions_(editorOptions),
      DebuggerOptions_(debuggerOptions) {
    // Each box gets the object name LabChoice followed by its index, so the first is LabChoice0.
    setObjectName(QStringLiteral("TfrmLabSetup"));
    setWindowTitle(QStringLiteral("Vantrix - Textbook Lab Setup"));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("The settings of a textbook course. The checked ones are applied at once "
                       "and saved in the settings file:"),
        this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    // Box i stands for TLabChoice(i), so Checks_ is indexed by the enum's value, here and in
    // Choice().
    for (std::size_t i = 0; i < LabChoiceCount; ++i) {
        auto* check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("LabChoice%1").arg(i));
        Checks_[i] = check;
        column->addWidget(check);
    }
    auto* note = new QLabel(
        QStringLiteral("Each is also in Editor Options, Debugger Options or the Zoom menu."), this);
    note->setWordWrap(true);
    column->addWidget(note);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* apply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("btnApply"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    // ApplyClick runs before accept(), so the settings are applied and saved before exec()
    // returns.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        ApplyClick();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // Fills in the captions, which the loop above leaves empty.
    Refresh();
}

TLabSettings TfrmLabSetup::Current() const {
    TLabSettings s;
    // The values are read from the dialogs' working copies, not from the settings file.
    s.Dialect = EditorOptions_.WorkingDialect();
    s.Editor = EditorOptions_.Working();
    s.Debugger = DebuggerOptions_.Working();
    return s;
}

int TfrmLabSetup::FittingZoom() const {
    // Passes the last entry of ZoomSteps together with the window.
    return shell::FittingZoom(shell::ZoomSteps[std::size(shell::ZoomSteps) - 1], Window_);
}

void TfrmLabSetup::Refresh() {
    const TLabSettings s = Current();
    for (std::size_t i = 0; i < LabChoiceCount; ++i) {
        const TLabChoice choice = TLabChoice(i);
        QString caption = Text(LabChoiceCaption(choice));
        bool inEffect = LabChoiceInEffect(choice, s);
        // The zoom choice is judged by the window's stored zoom against the fitting value, not by
        // TLabSettings. For example, a fitting value of 150 with a stored 150 shows "(already
        // set)" and disables the box.
        if (choice == TLabChoice::lcZoomFit) {
            const int fitting = FittingZoom();
            caption += QStringLiteral(": %1 % (from the next start)").arg(fitting);
            inEffect = shell::ValidZoom(Window_.Settings.Zoom) == fitting;
        }
        if (inEffect) caption += QStringLiteral("  (already set)");
        Checks_[i]->setText(caption);
        // Every box starts checked. A disabled one stays checked only to show that its setting
        // already holds.
        Checks_[i]->setChecked(true);
        Checks_[i]->setEnabled(!inEffect);
    }
}

void TfrmLabSetup::ApplyClick() {
    TLabSettings s = Current();
    const TLabSettings before = s;
    bool zoom = false;
    for (std::size_t i = 0; i < LabChoiceCount; ++i) {
        // Disabled boxes are skipped, so a choice already in effect is never applied again.
        if (!Checks_[i]->isEnabled() || !Checks_[i]->isChecked()) continue;
        if (TLabChoice(i) == TLabChoice::lcZoomFit)
            zoom = true;
        else
            ApplyLabChoice(TLabChoice(i), s);
    }
    // A section is written back only if a choice changed it. Dialect and editor options share one
    // apply and one save, so a change to either redoes both.
    if (s.Dialect != before.Dialect || !(s.Editor == before.Editor)) {
        EditorOptions_.SetWorkingDialect(s.Dialect);
        EditorOptions_.SetWorking(s.Editor);
        EditorOptions_.ApplyEditorOptions();
        EditorOptions_.SaveEditorSettings();
    }
    if (!(s.Debugger == before.Debugger)) {
        DebuggerOptions_.SetWorking(s.Debugger);
        DebuggerOptions_.ApplyDebuggerOptions();
        DebuggerOptions_.SaveDebuggerSettings();
    }
    // Stored at once; it takes effect at the next start, as the Zoom menu says.
    if (zoom) Window_.ZoomChosen(shell::TfrmVantrix::FitScreenZoom);
}

void AttachLabSetup(shell::TfrmVantrix& window, shell::TfrmEditorOptions& editorOptions,
                    debugui::TfrmDebuggerOptions& debuggerOptions) {
    // The dialog's parent is the window, so the lambda below can keep the raw pointer.
    auto* dialog = new TfrmLabSetup(window, editorOptions, debuggerOptions);
    ui::KeepAboveToolWindows(*dialog);
    window.Actions().Add({shell::menus::Options, shell::act::DebuggerOptions1},
                         shell::act::TextbookLabSetup1, QStringLiteral("&Textbook Lab Setup ..."),
                         {}, QStringLiteral("Set up Vantrix for a textbook course in one step"),
                         [dialog] {
                             // Refresh first, since settings may have changed through the options
                             // dialogs or the Zoom menu since the last showing.
                             dialog->Refresh();
                             dialog->exec();
                         });
}

} // namespace vantrix::app
