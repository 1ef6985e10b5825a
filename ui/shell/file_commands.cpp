// File commands of the main window: New, Open, the ReOpen history, Save, Save As,
// Save All, Close, Close All and the close query.

#include "shell/main_window.h"
#include "shell/services.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>

namespace vantrix::shell {

namespace {
const QString OpenFilter =
    QStringLiteral("*.a85 (*.a85);;*.asm (*.asm);;*.pas (*.pas);;*.c (*.c);;*.txt (*.txt);;"
                   "All programming files (*.a85 *.asm *.pas *.c);;All files (*)");
const QString SavingCanceled = QStringLiteral("File saving process canceled !");
} // namespace

void TfrmVantrix::FileNewCmdExecute() {
    OpenEditorPage(QString(), false);
}

void TfrmVantrix::OpenFiles(const QStringList& paths, bool readOnly) {
    for (const QString& path : paths) {
        OpenEditorPage(path, readOnly);
        AddToFileHistory(path);
    }
}

void TfrmVantrix::FileOpenCmdExecute() {
    const TPromptHandler::TOpenResult chosen = Prompts().OpenFileNames(
        QStringLiteral("Open a text file ..."), Settings.LastFileDirectory, OpenFilter);
    if (chosen.Files.isEmpty()) return;
    OpenFiles(chosen.Files, chosen.ReadOnly);
    Settings.LastFileDirectory = QFileInfo(chosen.Files.first()).absolutePath();
}

// ---- history --------------------------------------------------------------------------------

void TfrmVantrix::AddToFileHistory(const QString& path) {
    History.AddToFileHistory(path);
    SyncHistoryMenus();
}

void TfrmVantrix::PromoteInFileHistory(const QString& path) {
    History.PromoteInFileHistory(path);
    SyncHistoryMenus();
}

void TfrmVantrix::SyncHistoryMenus() {
    const QStringList& items = History.Items();
    ReOpen1_->clear();
    for (const QString& path : items) {
        QAction* item = ReOpen1_->addAction(AmpersandsShown(path));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { HistoryClick(path); });
    }
    const QList<QAction*> drop = HistoryDropDown_->actions();
    for (int i = 0; i < drop.size(); ++i) {
        const bool shown = i < items.size();
        drop[i]->setVisible(shown);
        drop[i]->setText(shown ? AmpersandsShown(items[i]) : QString());
        drop[i]->setData(shown ? items[i] : QString());
    }
}

void TfrmVantrix::HistoryClick(const QString& path) {
    if (path.isEmpty()) return;
    if (QFileInfo(path).isFile()) {
        OpenEditorPage(path, false);
        PromoteInFileHistory(path);
        return;
    }
    ShowMessageBox(QStringLiteral("The specified file (") + path + QStringLiteral(") NOT found !"),
                   TMessageKind::mkError, true);
    History.RemoveMissing(path);
    SyncHistoryMenus();
}

// ---- saving ---------------------------------------------------------------------------------

bool TfrmVantrix::CheckWritable(const QString& path) {
    QFileInfo info(path);
    if (!info.exists()) return true;
    const QFile::Permissions permissions = QFile::permissions(path);
    // No bits at all is also what a file with mode 000 has; only a vanished file is an error.
    if (permissions == QFile::Permissions() && !QFileInfo::exists(path)) {
        ShowMessageBox(QStringLiteral("Error getting attributes of the file \"") + path +
                           QStringLiteral("\""),
                       TMessageKind::mkError, true);
        return false;
    }
    // Read-only: the owner may not write it (as the attribute reads on every platform).
    if (permissions & QFile::WriteOwner) return true;
    QApplication::beep();
    const auto answer =
        Prompts().Question(QStringLiteral("The file \"") + path +
                               QStringLiteral("\" is readonly.\r\n\nDou you still want to save ?"),
                           QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return false;
    if (!QFile::setPermissions(path, permissions | QFile::WriteOwner | QFile::WriteUser)) {
        ShowMessageBox(QStringLiteral("Can NOT Clear readonly attribute !"), TMessageKind::mkError,
                       true);
        return false;
    }
    return true;
}

bool TfrmVantrix::SaveEditor(TEditor* editor) {
    QString reason;
    if (!WriteFileAtomically(editor->FileName, EncodeText(editor->text(), editor->Encoding),
                             reason)) {
        ShowMessageBox(
            QStringLiteral("Cannot create file \"%1\". %2").arg(editor->FileName, reason),
            TMessageKind::mkError, true);
        return false;
    }
    editor->setModified(false);
    EditorStatusChange(editor);
    return true;
}

void TfrmVantrix::FileSaveCmdExecute() {
    TEditor* editor = ActiveEditor();
    if (!editor) return;
    if (editor->NeverSaved) {
        FileSaveAsCmdExecute();
        return;
    }
    if (CheckWritable(editor->FileName))
        SaveEditor(editor);
    else
        ShowMessageBox(SavingCanceled, TMessageKind::mkInformation, false);
}

void TfrmVantrix::FileSaveAsCmdExecute() {
    TEditor* editor = ActiveEditor();
    if (!editor) return;
    const QString name = Prompts().SaveFileName(QStringLiteral("save \"") + editor->FileName +
                                                    QStringLiteral("\" as"),
                                                editor->FileName, SaveDialogFilter());
    if (name.isEmpty()) return;
    if (!CheckWritable(name)) {
        ShowMessageBox(SavingCanceled, TMessageKind::mkInformation, false);
        return;
    }
    AddToFileHistory(name);
    editor->FileName = name;
    PageControl_->setTabText(PageControl_->indexOf(editor),
                             AmpersandsShown(QFileInfo(name).fileName()));
    PageControlChange();
    editor->NeverSaved = false;
    editor->setModified(true);
    FileSaveCmdExecute();
}

void TfrmVantrix::FileSaveAllCmdExecute() {
    QWidget* remembered = PageControl_->currentWidget();
    for (int i = 0; i < PageCount(); ++i) {
        TEditor* editor = EditorAt(i);
        if (!editor->isModified()) continue;
        PageControl_->setCurrentIndex(i);
        FileSaveCmdExecute();
    }
    if (remembered && PageControl_->indexOf(remembered) >= 0)
        PageControl_->setCurrentWidget(remembered);
}

// ---- closing --------------------------------------------------------------------------------

void TfrmVantrix::ClosePage(int index) {
    QWidget* page = PageControl_->widget(index);
    PageControl_->removeTab(index);
    delete page;
    if (PageCount() > 0) {
        // The first closed: the last becomes active; else the page that followed, or the new last.
        const int next = index == 0 ? PageCount() - 1 : std::min(index, PageCount() - 1);
        PageControl_->setCurrentIndex(next);
        PageControlChange();
        if (TEditor* editor = ActiveEditor()) editor->setFocus();
    } else {
        lstbxErrMsg->hide();
        Actions_->Action(QStringLiteral("MessageWindow1"))->setChecked(false);
        SetSimpleText(QStringLiteral(" ready ..."));
        SetSimpleMode(true);
        SetPanelText(4, QString());
        setWindowTitle(IdleCaption);
    }
}

void TfrmVantrix::FileCloseCmdExecute() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TEditor* editor = ActiveEditor();
    if (!editor) return;
    if (editor->isModified()) {
        const auto answer = Prompts().Question(
            QStringLiteral("Save changes to file \"") + editor->FileName + QStringLiteral("\" ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape) {
            CloseAllFlag_ = false;
            return;
        }
        if (answer == QMessageBox::Yes) {
            FileSaveCmdExecute();
            if (editor->isModified()) return;
        }
    }
    ClosePage(PageControl_->indexOf(editor));
}

void TfrmVantrix::FileCloseAllCmdExecute() {
    CloseAllFlag_ = true;
    if (PageCount() > 0) PageControl_->setCurrentIndex(PageCount() - 1);
    while (PageCount() > 0 && CloseAllFlag_) {
        // A page whose save failed stays and is asked about again.
        FileCloseCmdExecute();
    }
    CloseAllFlag_ = false;
}

bool TfrmVantrix::CloseQuery() {
    if (Machine.DebugModeActive) Actions_->Execute(QStringLiteral("DebugTerminateCmd"));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (int i = 0; i < PageCount(); ++i) {
        TEditor* editor = EditorAt(i);
        if (!editor->isModified()) continue;
        PageControl_->setCurrentIndex(i);
        const auto answer = Prompts().Question(
            QStringLiteral("Save changes to file \"") + editor->FileName + QStringLiteral("\" ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::No) continue;
        if (answer != QMessageBox::Yes) return false;
        FileSaveCmdExecute();
        if (editor->isModified()) return false;
    }
    return true;
}

} // namespace vantrix::shell
