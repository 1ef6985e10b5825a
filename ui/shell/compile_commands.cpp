// Compile with its message window, and the list and object file commands.

#include "core/assembler/compile.h"
#include "core/assembler/export_files.h"
#include "core/assembler/list_file.h"
#include "shell/main_window.h"
#include "shell/services.h"

#include <QApplication>
#include <QDir>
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

namespace {
QString OutputPath(const QString& source, const char* extension, const QString& caption) {
    return QString::fromStdString(
        vantrix::OutputFileName(source.toStdString(), extension, caption.toStdString()));
}

// What each output file is called and how its text is built; in the order of TOutputKind.
struct TOutputFile {
    const char* Extension;
    const char* Failure; // the compilation failed before an output on request
    std::string (*Build)(const vantrix::TAssemblerState&, const vantrix::TMachineState&);
};
const TOutputFile kOutputFiles[] = {
    {".lst", "File has syntax error(s)\n\rCould NOT build a list file !",
     &vantrix::BuildListFileText},
    {".obj", "File has syntax error(s)\n\rCould NOT build an object file !",
     &vantrix::BuildObjectFileText},
    {".hex", "File has syntax error(s)\n\rCould NOT build an Intel HEX file !",
     &vantrix::BuildIntelHexText},
    {".sym", "File has syntax error(s)\n\rCould NOT build a symbol file !",
     [](const vantrix::TAssemblerState& state, const vantrix::TMachineState&) {
         return vantrix::BuildSymbolText(state);
     }},
    {".prn", "File has syntax error(s)\n\rCould NOT build a source listing !",
     &vantrix::BuildSourceListingText},
};
} // namespace

std::vector<TfrmVantrix::TOutputKind> TfrmVantrix::AutomaticOutputs() const {
    std::vector<TOutputKind> kinds;
    if (!Settings.AutoGenerateFiles) return kinds;
    kinds = {okListFile, okObjectFile};
    if (Settings.Assembler.AutoGenerateHex) kinds.push_back(okHexFile);
    if (Settings.Assembler.AutoGenerateSymbols) kinds.push_back(okSymbolFile);
    if (Settings.Assembler.AutoGenerateListing) kinds.push_back(okSourceListing);
    return kinds;
}

// A source named like one of its own output files ("demo.lst") is never overwritten by it:
// the output that would be the source, or empty.
QString TfrmVantrix::SourceClash(const QString& source, const QString& caption,
                                 const char*& extension) const {
    for (const TOutputKind kind : AutomaticOutputs()) {
        const char* candidate = kOutputFiles[kind].Extension;
        const QString path = OutputPath(source, candidate, caption);
        if (vantrix::OutputIsSource(source.toStdString(), path.toStdString())) {
            extension = candidate;
            return path;
        }
    }
    return {};
}

void TfrmVantrix::Compile1Click() {
    TEditor* editor = ActiveEditor();
    CompileOK_ = false;
    if (!editor) return;
    editor->SetErrorLine(-1);
    const QString caption = PageCaption(PageControl_->currentIndex());
    // The automatic output files are written here, each replacing its old file
    // only when the whole new one reached the disk, so a failure can say why.
    vantrix::TCompileOptions options;
    options.QuietCompile = QuietCompile;
    options.TabCaption = caption.toStdString();
    vantrix::TCompileResult result;
    QString failure;
    {
        TBusyCursor busy;
        result = vantrix::Compile(Assembler(), Machine, editor->Utf8Lines(),
                                  editor->FileName.toStdString(), options,
                                  [](const vantrix::TMessage& m) { ShowMessageBox(m); });
        if (result.CompileOK && !QuietCompile && Settings.AutoGenerateFiles) {
            const char* extension = nullptr;
            const QString clash = SourceClash(editor->FileName, caption, extension);
            if (!clash.isEmpty()) {
                // Refused as vantrix-cli refuses it: a failure summary and the reason.
                const std::string reason =
                    vantrix::OutputIsSourceText(extension, clash.toStdString());
                result.CompileOK = false;
                result.Messages = {vantrix::FailureSummary(result.LastCompiledFile, 1), reason};
                result.ShowMessageWindow = true;
                result.SelectSummary = true;
                result.Beep = false;
                result.SuccessBoxText.clear();
            } else {
                WriteGeneratedFiles(editor->FileName, caption, failure);
            }
        }
    }
    if (!failure.isEmpty()) {
        // The summary still tells how the compilation went; the box tells what was not written.
        result.CompileOK = false;
        result.Beep = false;
        result.SuccessBoxText.clear();
    }
    CompileOK_ = result.CompileOK;
    ShowCompileResult(result);
    if (!failure.isEmpty()) ShowMessageBox(failure, TMessageKind::mkError, true);
}

bool TfrmVantrix::WriteGeneratedFiles(const QString& source, const QString& caption,
                                      QString& failure) {
    for (const TOutputKind kind : AutomaticOutputs()) {
        const TOutputFile& output = kOutputFiles[kind];
        const QString path = OutputPath(source, output.Extension, caption);
        const std::string text = output.Build(Assembler(), Machine);
        QString reason;
        if (!WriteFileAtomically(path, QByteArray(text.data(), qsizetype(text.size())), reason)) {
            failure = QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
            return false;
        }
    }
    return true;
}

void TfrmVantrix::ShowCompileResult(const vantrix::TCompileResult& result) {
    LastCompiledFile = QString::fromStdString(result.LastCompiledFile);
    lstbxErrMsg->clear();
    for (const std::string& line : result.Messages)
        lstbxErrMsg->addItem(QString::fromStdString(line));
    if (result.ShowMessageWindow) {
        lstbxErrMsg->show();
        Actions_->Action(act::MessageWindow1)->setChecked(true);
    }
    if (result.SelectSummary && lstbxErrMsg->count() > 0) lstbxErrMsg->setCurrentRow(0);
    if (result.ShowMessageWindow) lstbxErrMsg->setFocus();
    if (result.Beep) QApplication::beep();
    if (!result.SuccessBoxText.empty())
        ShowMessageBox(QString::fromStdString(result.SuccessBoxText), TMessageKind::mkInformation,
                       false);
}

void TfrmVantrix::MessageWindow1Click() {
    QAction* check = Actions_->Action(act::MessageWindow1);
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

// ---- output files on request ---------------------------------------------------------------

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
    const TOutputFile& output = kOutputFiles[kind];
    TEditor* source = ActiveEditor();
    if (!source) return;
    QuietCompile = true;
    Compile1Click();
    QuietCompile = false;
    if (!CompileOK()) {
        ShowMessageBox(QString::fromLatin1(output.Failure), TMessageKind::mkError, true);
        return;
    }
    lstbxErrMsg->hide();
    Actions_->Action(act::MessageWindow1)->setChecked(false);

    TBusyCursor busy;
    const QString caption = PageCaption(PageControl_->indexOf(source));
    const QString path = OutputPath(source->FileName, output.Extension, caption);
    if (vantrix::OutputIsSource(source->FileName.toStdString(), path.toStdString())) {
        // Saving such a page would replace the source.
        ShowMessageBox(QString::fromStdString(
                           vantrix::OutputIsSourceText(output.Extension, path.toStdString())),
                       TMessageKind::mkError, true);
        return;
    }
    const std::string text = output.Build(Assembler(), Machine);

    TEditor* page = OpenEditorPage(QString(), false);
    if (!page) return;
    SetHighlighter(page, false);
    page->FileName = path;
    page->Encoding = TSourceEncoding::seLatin1;
    PageControl_->setTabText(PageControl_->indexOf(page),
                             AmpersandsShown(QFileInfo(page->FileName).fileName()));
    page->SetLoadedText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    page->setModified(true);
    PageControlChange();
}

} // namespace vantrix::shell
