// Compile with its message window, and the list and object file commands.

#include "core/assembler/compile.h"
#include "core/assembler/list_file.h"
#include "core/assembler/export_files.h"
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
    options.GenerateHexFile = Settings.AutoGenerateFiles && Settings.Assembler.AutoGenerateHex;
    options.GenerateSymbolFile = Settings.AutoGenerateFiles && Settings.Assembler.AutoGenerateSymbols;
    options.GenerateSourceListing = Settings.AutoGenerateFiles && Settings.Assembler.AutoGenerateListing;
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
    GenerateOnRequest(okListFile);
}
void TfrmVantrix::ObjectFile1Click() {
    GenerateOnRequest(okObjectFile);
}
void TfrmVantrix::HexFile1Click() {
    GenerateOnRequest(okHexFile);
}
void TfrmVantrix::SymbolFile1Click() {
    GenerateOnRequest(okSymbolFile);
}
void TfrmVantrix::SourceListing1Click() {
    GenerateOnRequest(okSourceListing);
}

void TfrmVantrix::GenerateOnRequest(TOutputKind kind) {
    struct TOutput {
        const char* Extension;
        const char* Failure;
    };
    static constexpr TOutput outputs[] = {
        {".lst", "File has syntax error(s)\n\rCould NOT build a list file !"},
        {".obj", "File has syntax error(s)\n\rCould NOT build an object file !"},
        {".hex", "File has syntax error(s)\n\rCould NOT build an Intel HEX file !"},
        {".sym", "File has syntax error(s)\n\rCould NOT build a symbol file !"},
        {".prn", "File has syntax error(s)\n\rCould NOT build a source listing !"},
    };
    TEditor* source = ActiveEditor();
    if (!source) return;
    QuietCompile = true;
    Compile1Click();
    QuietCompile = false;
    if (!CompileOK()) {
        ShowMessageBox(QString::fromLatin1(outputs[kind].Failure), TMessageKind::mkError, true);
        return;
    }
    lstbxErrMsg->hide();
    Actions_->Action(QStringLiteral("MessageWindow1"))->setChecked(false);

    TBusyCursor busy;
    const QString caption = PageCaption(PageControl_->indexOf(source));
    const std::string path = vantrix::OutputFileName(
        source->FileName.toStdString(), outputs[kind].Extension, caption.toStdString());
    std::string text;
    switch (kind) {
    case okListFile: text = vantrix::BuildListFileText(Assembler(), Machine); break;
    case okObjectFile: text = vantrix::BuildObjectFileText(Assembler(), Machine); break;
    case okHexFile: text = vantrix::BuildIntelHexText(Assembler(), Machine); break;
    case okSymbolFile: text = vantrix::BuildSymbolText(Assembler()); break;
    case okSourceListing: text = vantrix::BuildSourceListingText(Assembler(), Machine); break;
    }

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
