// Compile with its message window, and the list and object file commands.

#include "common/services.h"
#include "core/assembler/compile.h"
#include "core/assembler/list_file.h"
#include "core/assembler/output_files.h"
#include "core/assembler/textbook_hint.h"
#include "core/text/atomic_file.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>

#include <string>
#include <vector>

namespace vantrix::shell {

bool TfrmVantrix::CompileOK() const {
    // A result counts as success only when both flags are set. CompileOK_ is cleared at the start
    // of every Compile1Click, including when there is no editor.
    return CompileOK_ && Assembler_.CompileOK;
}

namespace {
constexpr char TextbookSyntaxNotice[] =
    "Textbook syntax? Dialect Intel: Options > Textbook Lab Setup";

QString OutputPath(const QString& source, const char* extension, const QString& caption) {
    return QString::fromStdString(
        vantrix::OutputFileName(source.toStdString(), extension, caption.toStdString()));
}
} // namespace

std::vector<vantrix::TOutputKind> TfrmVantrix::AutomaticOutputs() const {
    using vantrix::TOutputKind;
    std::vector<TOutputKind> kinds;
    // When automatic generation is off, the list is empty. When it is on, the list and object
    // files are always written, and the hex, symbol and listing files are each added by their own
    // setting.
    if (!Settings.AutoGenerateFiles) return kinds;
    kinds = {TOutputKind::okListFile, TOutputKind::okObjectFile};
    if (Settings.Assembler.AutoGenerateHex) kinds.push_back(TOutputKind::okHexFile);
    if (Settings.Assembler.AutoGenerateSymbols) kinds.push_back(TOutputKind::okSymbolFile);
    if (Settings.Assembler.AutoGenerateListing) kinds.push_back(TOutputKind::okSourceListing);
    return kinds;
}

void TfrmVantrix::Compile1Click() {
    TEditor* editor = ActiveEditor();
    CompileOK_ = false;
    // CompileOK_ is already false here, so with no active editor CompileOK() reports a failure.
    if (!editor) return;
    editor->SetErrorLine(-1);
    // The automatic output files are written by the compilation, each replacing its old file
    // only when the whole new one reached the disk, so a failure can say why.
    vantrix::TCompileOptions options;
    options.QuietCompile = QuietCompile;
    options.TabCaption = PageCaption(PageControl_->currentIndex()).toStdString();
    options.Outputs = AutomaticOutputs();
    vantrix::TCompileResult result;
    {
        // The busy cursor lasts only for the compilation. It is gone before the message boxes
        // below.
        ui::TBusyCursor busy;
        result = vantrix::Compile(Assembler(), Machine, editor->Utf8Lines(),
                                  editor->FileName.toStdString(), options,
                                  [](const vantrix::TMessage& m) { ui::ShowMessageBox(m); });
    }
    // An empty FailedReason with a non-empty FailedFile means the compilation succeeded but an
    // output file could not be written.
    const bool writeFailed = result.FailedReason.empty() && !result.FailedFile.empty();
    if (writeFailed) {
        // The summary still tells how the compilation went; the box tells what was not written.
        result.Messages[0] =
            vantrix::SuccessSummary(result.LastCompiledFile, Assembler().CodeLength);
        result.SelectSummary = true;
    }
    CompileOK_ = result.CompileOK;
    ShowCompileResult(result);
    if (writeFailed)
        ui::ShowMessageBox(QString::fromStdString(vantrix::text::CannotCreateFileText(
                               result.FailedFile, result.WriteError)),
                           TMessageKind::mkError, true);
}

void TfrmVantrix::ShowCompileResult(const vantrix::TCompileResult& result) {
    // A source written for the textbook dialect fails in the default one at every line: the
    // status bar names the setting, the message window stays as it is.
    const QString before = CompileNotice_;
    CompileNotice_.clear();
    if (!result.CompileOK && Assembler_.Dialect == vantrix::TDialect::dlDefault &&
        vantrix::IsPlainlyTextbookSyntax(Assembler_.SourceLines))
        CompileNotice_ = QString::fromLatin1(TextbookSyntaxNotice);
    // Panel 4 is touched only when a page is open and the debugger is not active. It is set when
    // there is a new notice, or cleared when it still shows the old notice. Example: a failed
    // compile set the notice and the next compile succeeds: the panel still equals before, so it
    // is cleared; text put there by anything else is left alone.
    if (PageCount() > 0 && !Machine.DebugModeActive &&
        (!CompileNotice_.isEmpty() || (!before.isEmpty() && Panels_[4]->text() == before))) {
        SetPanelText(4, CompileNotice_);
        Panels_[4]->setToolTip(CompileNotice_);
    }
    LastCompiledFile = QString::fromStdString(result.LastCompiledFile);
    lstbxErrMsg->clear();
    for (const std::string& line : result.Messages)
        lstbxErrMsg->addItem(QString::fromStdString(line));
    // The window is shown and the menu check is kept in step with it.
    if (result.ShowMessageWindow || result.ShowWarnings) {
        lstbxErrMsg->show();
        Actions_->Action(act::MessageWindow1)->setChecked(true);
    }
    if (result.SelectSummary && lstbxErrMsg->count() > 0) lstbxErrMsg->setCurrentRow(0);
    // Focus moves to the message window only when the result asks for the window to be shown, not
    // for warnings alone.
    if (result.ShowMessageWindow) lstbxErrMsg->setFocus();
    if (result.Beep) QApplication::beep();
    if (!result.SuccessBoxText.empty())
        ui::ShowMessageBox(QString::fromStdString(result.SuccessBoxText),
                           TMessageKind::mkInformation, false);
}

void TfrmVantrix::MessageWindow1Click() {
    QAction* check = Actions_->Action(act::MessageWindow1);
    const bool show = lstbxErrMsg->isHidden();
    lstbxErrMsg->setVisible(show);
    check->setChecked(show);
    // When the window is hidden, focus goes back to the active editor.
    if (!show)
        if (TEditor* editor = ActiveEditor()) editor->setFocus();
}

void TfrmVantrix::JumpToErrorLine() {
    const int row = lstbxErrMsg->currentRow();
    // Row 0 holds the summary and -1 means no row is selected; neither names a line.
    if (row <= 0) return;
    TEditor* target = nullptr;
    for (int i = 0; i < PageCount() && !target; ++i)
        if (EditorAt(i)->FileName == LastCompiledFile) target = EditorAt(i);
    // The beep means the compiled file is no longer open in any page.
    if (!target) {
        QApplication::beep();
        return;
    }
    PageControl_->setCurrentWidget(target);
    // Check Program's lines carry the source line they name (0: none).
    const QVariant named = lstbxErrMsg->item(row)->data(Qt::UserRole);
    int line = named.toInt();
    // Without line data, the number between the first '(' and the first ')' is used. For example,
    // "x(12) ..." gives 12; text with no such pair, or with no number in it, ends the jump.
    if (!named.isValid()) {
        const QString text = lstbxErrMsg->item(row)->text();
        const auto open = text.indexOf(QLatin1Char('('));
        const auto close = text.indexOf(QLatin1Char(')'));
        if (open < 0 || close <= open) return;
        bool ok = false;
        line = text.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
        if (!ok) return;
    }
    if (line < 1) return;
    const int index = std::min(line, target->lines()) - 1;
    target->setCursorPosition(index, 0);
    target->ensureLineVisible(index);
    target->SetErrorLine(index);
    target->setFocus();
}

// ---- output files on request ---------------------------------------------------------------

void TfrmVantrix::ListFile1Click() {
    GenerateOnRequest(vantrix::TOutputKind::okListFile);
}
void TfrmVantrix::ObjectFile1Click() {
    GenerateOnRequest(vantrix::TOutputKind::okObjectFile);
}
void TfrmVantrix::HexFile1Click() {
    GenerateOnRequest(vantrix::TOutputKind::okHexFile);
}
void TfrmVantrix::SymbolFile1Click() {
    GenerateOnRequest(vantrix::TOutputKind::okSymbolFile);
}
void TfrmVantrix::SourceListing1Click() {
    GenerateOnRequest(vantrix::TOutputKind::okSourceListing);
}

void TfrmVantrix::GenerateOnRequest(vantrix::TOutputKind kind) {
    const vantrix::TOutputFile& output = vantrix::OutputFileOf(kind);
    TEditor* source = ActiveEditor();
    if (!source) return;
    // The recompile makes the output match the current text. QuietCompile is cleared right after,
    // so later compiles behave normally.
    QuietCompile = true;
    Compile1Click();
    QuietCompile = false;
    if (!CompileOK()) {
        ui::ShowMessageBox(QString::fromLatin1(output.Failure), TMessageKind::mkError, true);
        return;
    }
    // After a successful compile the message window is hidden and its menu check cleared, since
    // the new page is what the user asked to see.
    lstbxErrMsg->hide();
    Actions_->Action(act::MessageWindow1)->setChecked(false);

    ui::TBusyCursor busy;
    const QString caption = PageCaption(PageControl_->indexOf(source));
    const QString path = OutputPath(source->FileName, output.Extension, caption);
    if (vantrix::OutputIsSource(source->FileName.toStdString(), path.toStdString())) {
        // Saving such a page would replace the source.
        ui::ShowMessageBox(QString::fromStdString(
                               vantrix::OutputIsSourceText(output.Extension, path.toStdString())),
                           TMessageKind::mkError, true);
        return;
    }
    // The text is built from the assembler and machine state left by the compile just run.
    const std::string text = output.Build(Assembler(), Machine);

    // OpenEditorPage may give no page; the built text is then dropped.
    TEditor* page = OpenEditorPage(QString(), false);
    if (!page) return;
    SetHighlighter(page, false);
    page->FileName = path;
    // Latin-1 matches the fromLatin1 conversion below, so each byte of the built text becomes one
    // character.
    page->Encoding = TSourceEncoding::seLatin1;
    PageControl_->setTabText(PageControl_->indexOf(page),
                             AmpersandsShown(QFileInfo(page->FileName).fileName()));
    page->SetLoadedText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    // The path is set but nothing is on disk yet; marking the page modified means it still has to
    // be saved.
    page->setModified(true);
    PageControlChange();
}

} // namespace vantrix::shell
