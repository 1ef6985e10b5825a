/*
 * Wires printing into the main window by turning the editor options dialog into a print dialog.
 * The constructor adds three print tabs and four buttons to that dialog. FilePrintCmdExecute loads
 * the active editor into the engine and runs the dialog. On Print Now it copies the tab settings
 * into the engine and the working settings, then prints. Printer Setup and Print Preview run from
 * inside the open dialog and use the window's single printer, so a setup choice carries over to
 * later prints and previews. AttachPrinting builds the commands once the options dialog exists and
 * binds the two menu actions.
 */
#include "shell/print_commands.h"

#include "common/services.h"
#include "common/widgets.h"
#include "shell/editor_options.h"
#include "shell/icons.h"
#include "shell/main_window.h"
#include "shell/print_preview.h"
#include "shell/print_tabs.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>

namespace vantrix::shell {

TPrintCommands::TPrintCommands(TfrmVantrix& window, TfrmEditorOptions& options)
    : QObject(&window), Window_(window), Options_(options) {
    setObjectName(QStringLiteral("PrintCommands"));
    // The tabs are parented to the options dialog, so the dialog owns them; this object is
    // parented to the window.
    Tabs_ = new TPrintTabs(&options);
    options.AddPrintPage(Tabs_->PrintTab, TPrintTabs::PrintCaption);
    options.AddPrintPage(Tabs_->HeaderTab, TPrintTabs::HeaderCaption);
    options.AddPrintPage(Tabs_->FooterTab, TPrintTabs::FooterCaption);
    options.SetPrintFocus(Tabs_->seCopies);
    // Each button sounds by itself; Cancel therefore closes without the dialog's own sound.
    btnPrinterSetup = options.AddPrintButton(QStringLiteral("Printer &Setup"));
    btnPrintNow = options.AddPrintButton(QStringLiteral("Print &Now"));
    btnPrintPreview = options.AddPrintButton(QStringLiteral("Print &Preview"));
    btnCancel = options.AddPrintButton(QStringLiteral("&Cancel"));
    btnPrinterSetup->setObjectName(QStringLiteral("btnPrinterSetup"));
    btnPrintNow->setObjectName(QStringLiteral("btnPrintNow"));
    btnPrintPreview->setObjectName(QStringLiteral("btnPrintPreview"));
    btnCancel->setObjectName(QStringLiteral("btnPrintCancel"));
    connect(btnPrinterSetup, &QAbstractButton::clicked, this,
            [this] { FilePrinterSetupCmdExecute(); });
    // Print Now only accepts the dialog; the printing itself happens in FilePrintCmdExecute after
    // exec returns Accepted.
    connect(btnPrintNow, &QAbstractButton::clicked, &options, [&options] { options.accept(); });
    // The preview opens while the options dialog stays open, as its child.
    connect(btnPrintPreview, &QAbstractButton::clicked, this, [this] { PrintPreview(); });
    // Rejected makes FilePrintCmdExecute return without applying or printing anything.
    connect(btnCancel, &QAbstractButton::clicked, &options,
            [&options] { options.done(QDialog::Rejected); });
    // The tabs start from the working settings' print part; ApplyPrintSettings writes them back.
    Tabs_->SetSettings(options.Working().Print);
}

QPrinter& TPrintCommands::Printer() {
    return Window_.Printer();
}

void TPrintCommands::FilePrintCmdExecute() {
    TEditor* editor = Window_.ActiveEditor();
    // With no active editor nothing happens and the dialog is not shown.
    if (!editor) return;
    Options_.SetPrintMode(true);
    Tabs_->PrepareForPrint(editor->FileName, editor->hasSelectedText());
    // The engine takes a copy of the editor's lines, selection and highlighter attributes now, so
    // the dialog and the preview work on that state.
    Engine_.SetDocument(*editor, *Window_.Highlighter(), EditorFont(Window_.Settings.Editor),
                        Window_.Settings.Editor.TabWidth);
    Engine_.DocumentName =
        QStringLiteral("Vantrix Printing - ") + QFileInfo(editor->FileName).fileName();
    // Modal; Printer Setup and Print Preview run nested inside this call.
    const int result = Options_.exec();
    // Whatever the outcome, the dialog is the editor options again.
    Options_.SetPrintMode(false);
    if (result != QDialog::Accepted) return;
    // The settings must reach the engine before PrintDocument, whose layout reads them.
    ApplyPrintSettings();
    PrintDocument();
}

void TPrintCommands::ApplyPrintSettings() {
    Tabs_->ApplyPrintSettings(Engine_);
    settings::TEditorSettings working = Options_.Working();
    working.Print = Tabs_->Settings();
    // SetWorking is called only when the print part really changed.
    if (!(working == Options_.Working())) Options_.SetWorking(working);
}

bool TPrintCommands::PrintDocument() {
    QPrinter& printer = Printer();
    // Without an installed printer only a file can be printed to.
    if (printer.outputFormat() == QPrinter::NativeFormat &&
        (printer.printerName().isEmpty() || QPrinterInfo::availablePrinters().isEmpty())) {
        ui::ShowMessageBox(QStringLiteral("There is no printer installed. Choose \"Print to File "
                                          "(PDF)\" in Printer Setup to print into a file."),
                           TMessageKind::mkError, true);
        return false;
    }
    // Shows the busy cursor until the function returns.
    ui::TBusyCursor busy;
    QString error;
    if (Engine_.Print(printer, &error)) return true;
    ui::ShowMessageBox(error, TMessageKind::mkError, true);
    return false;
}

void TPrintCommands::FilePrinterSetupCmdExecute() {
    // When opened from the dialog's button, the setup window is parented to the options dialog so
    // it sits above it.
    QWidget* parent = Options_.isVisible() ? static_cast<QWidget*>(&Options_) : &Window_;
    QPrintDialog dialog(&Printer(), parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    // Only the printer and its paper are chosen here; copies and pages come from the print tabs.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(tr("OK"));
    }
    ui::ApplyNormalCursor(&dialog);
    dialog.exec(); // the printer keeps what was chosen, for every later print
}

void TPrintCommands::PrintPreview() {
    // The preview also writes the tab settings into the working settings, even if the dialog is
    // cancelled later.
    ApplyPrintSettings();
    QPrinter& printer = Printer();
    // The same full-paper size in device pixels and resolution that Print uses, so the preview
    // pages match the printed ones.
    Engine_.Layout(printer.paperRect(QPrinter::DevicePixel).size(), printer.resolution());
    if (!Engine_.TextFits()) {
        ui::ShowMessageBox(TPrintEngine::NoRoomText(), TMessageKind::mkError, true);
        return;
    }
    QWidget* parent = Options_.isVisible() ? static_cast<QWidget*>(&Options_) : &Window_;
    TfrmPrintPreview preview(Engine_, printer, parent);
    // The hook, when set, replaces the modal exec.
    if (ShowPreview)
        ShowPreview(preview);
    else
        preview.exec();
}

TPrintCommands* AttachPrinting(TfrmVantrix& window) {
    TfrmEditorOptions* options = EditorOptionsOf(window);
    // Only checked in debug builds; a release build returns nullptr instead.
    Q_ASSERT_X(options, "AttachPrinting", "the editor options come first");
    if (!options) return nullptr;
    // Parented to the window, so it lives as long as the window; the action lambdas hold this raw
    // pointer.
    auto* commands = new TPrintCommands(window, *options);
    TActionRegistry& a = window.Actions();
    a.SetExecute(act::FilePrintCmd, [commands] { commands->FilePrintCmdExecute(); });
    a.SetExecute(act::FilePrinterSetupCmd, [commands] { commands->FilePrinterSetupCmdExecute(); });
    return commands;
}

} // namespace vantrix::shell
