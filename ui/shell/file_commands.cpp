// File commands of the main window: New, Open, the ReOpen history, Save, Save As,
// Save All, Close, Close All and the close query.

#include "common/services.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>

#include <algorithm>

namespace vantrix::shell {

namespace {
// Both 8085 extensions first: the examples are .asm, a user's own sources often .a85.
const QString OpenFilter = QStringLiteral(
    "All 8085 sources (*.a85 *.asm);;*.a85 (*.a85);;*.asm (*.asm);;*.pas (*.pas);;*.c (*.c);;"
    "*.txt (*.txt);;All programming files (*.a85 *.asm *.pas *.c);;All files (*)");
const QString SavingCanceled = QStringLiteral("File saving process canceled !");
} // namespace

void TfrmVantrix::FileNewCmdExecute() {
    OpenEditorPage(QString(), false);
}

namespace {
// A path that names something other than a regular file (a folder, a FIFO, a device) is
// never opened and never enters the history.
bool IsOtherThanAFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}
} // namespace

void TfrmVantrix::OpenFiles(const QStringList& paths, bool readOnly) {
    for (const QString& path : paths) {
        if (IsOtherThanAFile(path)) continue;
        OpenEditorPage(path, readOnly);
        AddToFileHistory(path);
    }
}

void TfrmVantrix::FileOpenCmdExecute() {
    const ui::TPromptHandler::TOpenResult chosen = ui::Prompts().OpenFileNames(
        QStringLiteral("Open a text file ..."), Settings.LastFileDirectory, OpenFilter);
    RegainFocus();
    if (chosen.Files.isEmpty()) return;
    // A typed name the user agreed to create becomes an empty file, opened like any other.
    QStringList files;
    for (const QString& file : chosen.Files) {
        if (!QFileInfo::exists(file)) {
            QFile created(file);
            if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                ui::ShowMessageBox(QStringLiteral("Cannot create file \"%1\". %2")
                                       .arg(file, created.errorString()),
                                   TMessageKind::mkError, true);
                continue;
            }
        }
        files << file;
    }
    OpenFiles(files, chosen.ReadOnly);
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

namespace {
// Long paths are shortened in the middle, so the folder's start and the file name show.
constexpr int HistoryTextWidth = 420;
QString HistoryCaption(const QMenu* menu, const QString& path) {
    return AmpersandsShown(menu->fontMetrics().elidedText(path, Qt::ElideMiddle, HistoryTextWidth));
}
} // namespace

void TfrmVantrix::SyncHistoryMenus() {
    const QStringList& items = History.Items();
    ReOpen1_->clear();
    ReOpen1_->setToolTipsVisible(true);
    HistoryDropDown_->setToolTipsVisible(true);
    for (const QString& path : items) {
        QAction* item = ReOpen1_->addAction(HistoryCaption(ReOpen1_, path));
        item->setData(path);
        item->setToolTip(path);
        connect(item, &QAction::triggered, this, [this, path] { HistoryClick(path); });
    }
    const QList<QAction*> drop = HistoryDropDown_->actions();
    for (int i = 0; i < drop.size(); ++i) {
        const bool shown = i < items.size();
        drop[i]->setVisible(shown);
        drop[i]->setText(shown ? HistoryCaption(HistoryDropDown_, items[i]) : QString());
        drop[i]->setData(shown ? items[i] : QString());
        drop[i]->setToolTip(shown ? items[i] : QString());
    }
}

void TfrmVantrix::HistoryClick(const QString& path) {
    if (path.isEmpty()) return;
    if (QFileInfo(path).isFile()) {
        OpenEditorPage(path, false);
        PromoteInFileHistory(path);
        return;
    }
    ui::ShowMessageBox(QStringLiteral("The specified file (") + path +
                           QStringLiteral(") NOT found !"),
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
        ui::ShowMessageBox(QStringLiteral("Error getting attributes of the file \"") + path +
                               QStringLiteral("\""),
                           TMessageKind::mkError, true);
        return false;
    }
    // Read-only: the owner may not write it (as the attribute reads on every platform).
    if (permissions & QFile::WriteOwner) return true;
    QApplication::beep();
    const auto answer = ui::Prompts().Question(
        QStringLiteral("The file \"") + path +
            QStringLiteral("\" is readonly.\r\n\nDou you still want to save ?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return false;
    if (!QFile::setPermissions(path, permissions | QFile::WriteOwner | QFile::WriteUser)) {
        ui::ShowMessageBox(QStringLiteral("Can NOT Clear readonly attribute !"),
                           TMessageKind::mkError, true);
        return false;
    }
    MadeWritablePath_ = path;
    // The owner, group and other bits: the "user" bits only say what this process may do.
    MadeWritableMode_ = permissions & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    return true;
}

TfrmVantrix::TDiskAnswer TfrmVantrix::AskIfChangedOnDisk(TEditor* editor) {
    const vantrix::text::TFileStamp now =
        vantrix::text::StampOfFile(QFile::encodeName(editor->FileName).toStdString());
    if (!vantrix::text::ChangedOnDisk(editor->DiskStamp, now)) return TDiskAnswer::daUnchanged;
    const QPointer<TEditor> page(editor);
    const auto answer = ui::Prompts().Question(
        QStringLiteral("The file \"") + editor->FileName +
            QStringLiteral(
                "\" was changed on disk since it was read.\r\n\nReload it from the disk, "
                "overwrite it with this page, or cancel ?"),
        QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Cancel);
    if (!page) return TDiskAnswer::daCancel;
    editor->AskedStamp = now;
    if (answer == QMessageBox::Retry) return TDiskAnswer::daReload;
    if (answer == QMessageBox::Ignore) return TDiskAnswer::daOverwrite;
    return TDiskAnswer::daCancel;
}

bool TfrmVantrix::ReloadFromDisk(TEditor* editor) {
    const int line = editor->CaretLine();
    QString reason;
    const bool readOnly = editor->isReadOnly();
    if (!editor->LoadFromFile(editor->FileName, &reason)) {
        ui::ShowMessageBox(
            QStringLiteral("Cannot read file \"%1\". %2").arg(editor->FileName, reason),
            TMessageKind::mkError, true);
        return false;
    }
    editor->setReadOnly(readOnly || editor->Binary || editor->LongLine);
    editor->setModified(false);
    editor->ClearUndo();
    const int target = std::min(line, editor->lines() - 1);
    editor->setCursorPosition(std::max(target, 0), 0);
    editor->ensureLineVisible(std::max(target, 0));
    EditorStatusChange(editor);
    return true;
}

void TfrmVantrix::CheckFilesOnDisk() {
    if (CheckingDisk_ || Machine.DebugModeActive || QApplication::activeModalWidget()) return;
    CheckingDisk_ = true;
    for (int i = 0; i < PageCount(); ++i) {
        TEditor* editor = EditorAt(i);
        if (editor->NeverSaved) continue;
        // Each change is asked about once; Save asks again until the page is saved or reloaded.
        const vantrix::text::TFileStamp now =
            vantrix::text::StampOfFile(QFile::encodeName(editor->FileName).toStdString());
        if (!vantrix::text::ChangedOnDisk(editor->DiskStamp, now) || now == editor->AskedStamp)
            continue;
        const QPointer<TEditor> page(editor);
        PageControl_->setCurrentIndex(i);
        const TDiskAnswer answer = AskIfChangedOnDisk(editor);
        if (!page) break;
        if (answer == TDiskAnswer::daReload)
            ReloadFromDisk(editor);
        else if (answer == TDiskAnswer::daOverwrite && CheckWritable(editor->FileName))
            SaveEditor(editor);
        RestoreMadeWritable();
    }
    CheckingDisk_ = false;
}

void TfrmVantrix::RestoreMadeWritable() {
    if (!MadeWritablePath_.isEmpty()) QFile::setPermissions(MadeWritablePath_, MadeWritableMode_);
    MadeWritablePath_.clear();
}

bool TfrmVantrix::SaveEditor(TEditor* editor) {
    const QByteArray text = editor->Utf8Text();
    QByteArray bytes;
    if (!EncodeText(text, editor->Encoding, editor->HasBom, bytes)) {
        // Never replace a character silently: the file changes its encoding, or stays unsaved.
        const auto answer = ui::Prompts().Question(
            QStringLiteral("The file \"") + editor->FileName +
                QStringLiteral("\" was read as %1, which cannot hold some of the characters it "
                               "now contains.\r\n\nSave it as UTF-8 ?")
                    .arg(EncodingName(editor->Encoding)),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            ui::ShowMessageBox(SavingCanceled, TMessageKind::mkInformation, false);
            return false;
        }
        editor->Encoding = TSourceEncoding::seUtf8;
        editor->HasBom = false;
        EncodeText(text, editor->Encoding, false, bytes);
    }
    QString reason;
    // Hard links are kept: a file of several names is rewritten in place, the text complete.
    if (!WriteFileAtomically(editor->FileName, bytes, reason, true)) {
        ui::ShowMessageBox(
            QStringLiteral("Cannot create file \"%1\". %2").arg(editor->FileName, reason),
            TMessageKind::mkError, true);
        return false;
    }
    MadeWritablePath_.clear(); // saved: the file stays writable, as the user agreed
    editor->DiskStamp =
        vantrix::text::StampOfFile(QFile::encodeName(editor->FileName).toStdString());
    editor->AskedStamp = {};
    editor->setModified(false);
    EditorStatusChange(editor);
    return true;
}

void TfrmVantrix::FileSaveCmdExecute() {
    SaveFile(ActiveEditor());
}

// Every save question and dialog is about one page: a page that arrives meanwhile (a
// hand-over from a second copy) neither takes its place nor becomes the one saved.
bool TfrmVantrix::SaveFile(TEditor* editor) {
    if (!editor) return false;
    if (editor->NeverSaved) return SaveFileAs(editor);
    // Another program wrote the file since the page read it: never overwritten unasked.
    const TDiskAnswer disk = AskIfChangedOnDisk(editor);
    if (disk == TDiskAnswer::daReload) {
        RestoreMadeWritable();
        return ReloadFromDisk(editor);
    }
    if (disk != TDiskAnswer::daCancel && CheckWritable(editor->FileName)) {
        const bool saved = SaveEditor(editor);
        RestoreMadeWritable(); // a failed save puts back the mode it changed
        return saved;
    }
    RestoreMadeWritable();
    ui::ShowMessageBox(SavingCanceled, TMessageKind::mkInformation, false);
    return false;
}

void TfrmVantrix::FileSaveAsCmdExecute() {
    SaveFileAs(ActiveEditor());
}

bool TfrmVantrix::SaveFileAs(TEditor* editor) {
    if (!editor) return false;
    const QPointer<TEditor> page(editor);
    const QString name = ui::Prompts().SaveFileName(QStringLiteral("save \"") + editor->FileName +
                                                        QStringLiteral("\" as"),
                                                    editor->FileName, ui::SaveDialogFilter());
    RegainFocus();
    if (name.isEmpty() || !page) return false;
    if (!CheckWritable(name)) {
        ui::ShowMessageBox(SavingCanceled, TMessageKind::mkInformation, false);
        return false;
    }
    AddToFileHistory(name);
    editor->FileName = name;
    // The name chosen is written whatever is there: the dialog asked before overwriting.
    editor->DiskStamp = {};
    PageControl_->setTabText(PageControl_->indexOf(editor),
                             AmpersandsShown(QFileInfo(name).fileName()));
    PageControlChange();
    editor->NeverSaved = false;
    editor->setModified(true);
    return SaveFile(editor);
}

void TfrmVantrix::FileSaveAllCmdExecute() {
    QWidget* remembered = PageControl_->currentWidget();
    for (int i = 0; i < PageCount(); ++i) {
        TEditor* editor = EditorAt(i);
        if (!editor->isModified()) continue;
        PageControl_->setCurrentIndex(i);
        SaveFile(editor);
    }
    if (remembered && PageControl_->indexOf(remembered) >= 0)
        PageControl_->setCurrentWidget(remembered);
}

void TfrmVantrix::RegainFocus() {
    // A question raised inside a file dialog leaves the keyboard nowhere once both are gone.
    if (QApplication::activeModalWidget()) return;
    activateWindow();
    if (TEditor* editor = ActiveEditor(); editor && !Machine.DebugModeActive) editor->setFocus();
}

// ---- closing --------------------------------------------------------------------------------

void TfrmVantrix::ClosePage(int index) {
    QWidget* page = PageControl_->widget(index);
    const bool wasActive = page == PageControl_->currentWidget();
    PageControl_->removeTab(index);
    delete page;
    if (PageCount() > 0) {
        // The first closed: the last becomes active; else the page that followed, or the new
        // last. A page closed by its own tab button while another was active leaves that one.
        if (wasActive) {
            const int next = index == 0 ? PageCount() - 1 : std::min(index, PageCount() - 1);
            PageControl_->setCurrentIndex(next);
        }
        PageControlChange();
        if (TEditor* editor = ActiveEditor()) editor->setFocus();
    } else {
        lstbxErrMsg->hide();
        Actions_->Action(act::MessageWindow1)->setChecked(false);
        SetSimpleText(QStringLiteral(" ready ..."));
        SetSimpleMode(true);
        SetPanelText(4, QString());
        setWindowTitle(IdleCaption);
    }
}

void TfrmVantrix::FileCloseCmdExecute() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    CloseEditor(ActiveEditor());
}

bool TfrmVantrix::CloseEditor(TEditor* editor) {
    if (!editor) return false;
    const QPointer<TEditor> page(editor);
    if (editor->isModified()) {
        const auto answer = ui::Prompts().Question(
            QStringLiteral("Save changes to file \"") + editor->FileName + QStringLiteral("\" ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (!page) return false;
        if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape) {
            CloseAllFlag_ = false;
            return false;
        }
        if (answer == QMessageBox::Yes) {
            SaveFile(editor);
            if (!page || editor->isModified()) return false;
        }
    }
    ClosePage(PageControl_->indexOf(editor));
    return true;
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
    if (Machine.DebugModeActive) Actions_->Execute(act::DebugTerminateCmd);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (int i = 0; i < PageCount(); ++i) {
        TEditor* editor = EditorAt(i);
        if (!editor->isModified()) continue;
        const QPointer<TEditor> page(editor);
        PageControl_->setCurrentIndex(i);
        const auto answer = ui::Prompts().Question(
            QStringLiteral("Save changes to file \"") + editor->FileName + QStringLiteral("\" ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::No) continue;
        if (answer != QMessageBox::Yes || !page) return false;
        SaveFile(editor);
        if (!page || editor->isModified()) return false;
    }
    return true;
}

} // namespace vantrix::shell
