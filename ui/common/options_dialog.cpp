/*
 * Builds the button row shared by both options dialogs and routes each button to the pure virtual
 * steps a concrete dialog supplies. Ok and Apply both commit, and Ok also closes. Cancel, and Esc
 * when EscRestores allows it, put back the snapshot taken when the dialog was shown.
 */
#include "common/options_dialog.h"

#include "common/services.h"
#include "common/settings_file.h"
#include "common/widgets.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace vantrix::ui {

TOptionsDialog::TOptionsDialog(const TSettingsFile& file, QWidget* parent)
    : QDialog(parent), File_(file) {}

QWidget* TOptionsDialog::CreateOptionButtons(QWidget* holder) {
    auto* buttons = new QWidget(holder);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Each call creates a button, names it for lookup, gives it a style icon and wires its click
    // to the member. It returns the button so that Apply_ can be kept.
    const auto button = [this, buttons, row](const char* name, const char* caption,
                                             QStyle::StandardPixmap icon,
                                             void (TOptionsDialog::*click)()) {
        auto* b = new TSoundButton(QString::fromLatin1(caption), buttons);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QApplication::style()->standardIcon(icon));
        connect(b, &QToolButton::clicked, this, click);
        row->addWidget(b);
        return b;
    };
    button("btnLoad", "&Load", QStyle::SP_DialogOpenButton, &TOptionsDialog::LoadClick);
    button("btnSave", "&Save", QStyle::SP_DialogSaveButton, &TOptionsDialog::SaveClick);
    button("btnDefaults", "&Defaults", QStyle::SP_BrowserReload, &TOptionsDialog::DefaultsClick);
    auto* separator = new QFrame(buttons);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Raised);
    row->addWidget(separator);
    row->addStretch();
    button("btnOk", "&Ok", QStyle::SP_DialogOkButton, &TOptionsDialog::OkClick);
    Apply_ =
        button("btnApply", "&Apply", QStyle::SP_DialogApplyButton, &TOptionsDialog::ApplyClick);
    button("btnCancel", "&Cancel", QStyle::SP_DialogCancelButton, &TOptionsDialog::CancelClick);
    return buttons;
}

void TOptionsDialog::LoadClick() {
    LoadOptions();
}

void TOptionsDialog::SaveClick() {
    SaveOptions();
}

void TOptionsDialog::DefaultsClick() {
    // Save also returns true for a read-only file without writing to it, so ReadOnly is checked as
    // well. Only an erase that was really written is reloaded; otherwise the defaults are shown
    // and the file is left as it was.
    if (File_.Save([this](TSectionWriter& out) { EraseOptions(out); }) && !File_.ReadOnly())
        LoadOptions();
    else
        ShowDefaultOptions();
}

void TOptionsDialog::OkClick() {
    CommitOptions();
    accept();
}

void TOptionsDialog::ApplyClick() {
    CommitOptions();
}

void TOptionsDialog::CancelClick() {
    // This calls QDialog::reject directly, because this class's reject would play the click again
    // and come back here.
    RestoreSnapshot();
    QDialog::reject();
}

void TOptionsDialog::reject() {
    PlaySoundEffect(seClick);
    if (EscRestores())
        CancelClick();
    else
        QDialog::reject();
}

void TOptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program asks for take a new snapshot, so a window-system show such as
    // restoring from minimised keeps the values Cancel would put back.
    if (event->spontaneous()) return;
    TakeSnapshot();
    if (Apply_) Apply_->setEnabled(ApplyAllowed());
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    if (QScreen* screen = owner->screen())
        move(screen->availableGeometry().center() - rect().center());
    Shown();
}

} // namespace vantrix::ui
