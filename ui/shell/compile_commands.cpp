// Compile with its message window, and the list and object file commands.

#include "core/assembler/compile.h"
#include "core/assembler/list_file.h"
#include "shell/main_window.h"
#include "shell/services.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>

#include <string>
#include <vector>

namespace vantrix::shell {

bool TfrmVantrix::CompileOK() const {
    return CompileOK_ && Assembler_.CompileOK;
}

void TfrmVantrix::Compile1Click() {
    TEditor* editor = ActiveEditor();
    CompileOK_ = false;
    if (!editor) return;
    editor->SetErrorLine(-1);
    const QString caption = PageCaption(PageControl_->currentIndex());
    vantrix::TCompileOptions options;
    options.QuietCompile = QuietCompile;
    options.GenerateListFile = options.GenerateObjectFile = Settings.AutoGenerateFiles;
    options.TabCaption = caption.toStdString();
    vantrix::TCompileResult result;
    {
        TBusyCursor busy;
        result = vantrix::Compile(Assembler(), Machine, editor->Utf8Lines(),
                                  editor->FileName.toStdString(), options,
                                  [](const vantrix::TMessage& m) { ShowMessageBox(m); });
    }
    LastCompiledFile = QString::fromStdString(result.LastCompiledFile);
    lstbxErrMsg->clear();
    for (const std::string& line : result.Messages)
        lstbxErrMsg->addItem(QString::fromStdString(line));
    CompileOK_ = result.CompileOK;
    if (result.ShowMessageWindow) {
        lstbxErrMsg->show();
        Actions_->Action(QStringLiteral("MessageWindow1"))->setChecked(true);
    }
    if (result.SelectSummary && lstbxErrMsg->count() > 0) lstbxErrMsg->setCurrentRow(0);
    if (result.ShowMessageWindow) lstbxErrMsg->setFocus();
    if (result.Beep) QApplication::beep();
    if (!result.SuccessBoxText.empty())
        ShowMessageBox(QString::fromStdString(result.SuccessBoxText), TMessageKind::mkInformation,
                       false);
}

void TfrmVantrix::MessageWindow1Click() {
    QAction* check = Actions_->Action(QStringLiteral("MessageWindow1"));
    const bool show = lstbxErrMsg->isHidden();
    lstbxErrMsg->setVisible(show);
    check->setChecked(show);
    if (!show)
        if (TEditor* editor = ActiveEditor()) editor->setFocus();
}

void TfrmVantrix::JumpToErrorLine() {
    const int row = lstbxErrMsg->currentRow();
    if (row <= 0) return;
    TEditor* target = nullptr;
    for (int i = 0; i < PageCount() && !target; ++i)
        if (EditorAt(i)->FileName == LastCompiledFile) target = EditorAt(i);
    if (!target) {
        QApplication::beep();
        return;
    }
    PageControl_->setCurrentWidget(target);
    const QString text = lstbxErrMsg->item(row)->text();
    const auto open = text.indexOf(QLatin1Char('('));
    const auto close = text.indexOf(QLatin1Char(')'));
    if (open < 0 || close <= open) return;
    bool ok = false;
    const int line = text.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    if (!ok || line < 1) return;
    const int index = std::min(line, target->lines()) - 1;
    target->setCursorPosition(index, 0);
    target->ensureLineVisible(index);
    target->SetErrorLine(index);
    target->setFocus();
}

// ---- list and object files on request ------------------------------------------------------

void TfrmVantrix::ListFile1Click() {
    GenerateOnRequest(true);
}
void TfrmVantrix::ObjectFile1Click() {
    GenerateOnRequest(false);
}

void TfrmVantrix::GenerateOnRequest(bool listFile) {
    TEditor* source = ActiveEditor();
    if (!source) return;
    QuietCompile = true;
    Compile1Click();
    QuietCompile = false;
    if (!CompileOK()) {
        ShowMessageBox(
            listFile
                ? QStringLiteral("File has syntax error(s)\n\rCould NOT build a list file !")
                : QStringLiteral("File has syntax error(s)\n\rCould NOT build an object file !"),
            TMessageKind::mkError, true);
        return;
    }
    lstbxErrMsg->hide();
    Actions_->Action(QStringLiteral("MessageWindow1"))->setChecked(false);

    TBusyCursor busy;
    const QString caption = PageCaption(PageControl_->indexOf(source));
    const std::string path = vantrix::OutputFileName(
        source->FileName.toStdString(), listFile ? ".lst" : ".obj", caption.toStdString());
    const std::string text = listFile ? vantrix::BuildListFileText(Assembler(), Machine)
                                      : vantrix::BuildObjectFileText(Assembler(), Machine);

    TEditor* page = OpenEditorPage(QString(), false);
    if (!page) return;
    SetHighlighter(page, false);
    page->FileName = QString::fromStdString(path);
    page->Encoding = TTextEncoding::teLatin1;
    PageControl_->setTabText(PageControl_->indexOf(page),
                             AmpersandsShown(QFileInfo(page->FileName).fileName()));
    page->SetLoadedText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    page->setModified(true);
    PageControlChange();
}

} // namespace vantrix::shell
