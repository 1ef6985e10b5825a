#include "shell/print_commands.h"

#include "shell/main_window.h"
#include "shell/print_preview.h"
#include "shell/print_tabs.h"
#include "shell/services.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace vantrix::shell {

TPrintCommands::TPrintCommands(TfrmVantrix& window)
    : QObject(&window), Window_(window),
      Printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PrintCommands"));
    auto* page = new TfrmPrintPage(&window);
    Page_ = page;
    Tabs_ = page->Tabs();
    connect(Tabs_, &TPrintTabs::PrinterSetupClicked, this,
            [this] { FilePrinterSetupCmdExecute(); });
    connect(Tabs_, &TPrintTabs::PrintPreviewClicked, this, [this] { PrintPreview(); });
}

TPrintCommands::~TPrintCommands() = default;

TPrintTabs* TPrintCommands::Tabs() const {
    return Tabs_;
}

QDialog* TPrintCommands::PrintPage() const {
    return Page_;
}

void TPrintCommands::FilePrintCmdExecute() {
    TEditor* editor = Window_.ActiveEditor();
    if (!editor) return;
    Tabs_->PrepareForPrint(editor->FileName, editor->hasSelectedText());
    Engine_.SetDocument(*editor, *Window_.Highlighter(), EditorFont(Window_.Settings.Editor),
                        Window_.Settings.Editor.TabWidth);
    Engine_.DocumentName =
        QStringLiteral("Vantrix Printing - ") + QFileInfo(editor->FileName).fileName();
    if (Page_->exec() != QDialog::Accepted) return;
    Tabs_->ApplyPrintSettings(Engine_);
    PrintDocument();
}

bool TPrintCommands::PrintDocument() {
    // Without an installed printer only a file can be printed to.
    if (Printer_->outputFormat() == QPrinter::NativeFormat &&
        (Printer_->printerName().isEmpty() || QPrinterInfo::availablePrinters().isEmpty())) {
        ShowMessageBox(QStringLiteral("There is no printer installed. Choose \"Print to File "
                                      "(PDF)\" in Printer Setup to print into a file."),
                       TMessageKind::mkError, true);
        return false;
    }
    TBusyCursor busy;
    QString error;
    if (Engine_.Print(*Printer_, &error)) return true;
    ShowMessageBox(error, TMessageKind::mkError, true);
    return false;
}

void TPrintCommands::FilePrinterSetupCmdExecute() {
    QWidget* parent = Page_->isVisible() ? static_cast<QWidget*>(Page_) : &Window_;
    QPrintDialog dialog(Printer_.get(), parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    // Only the printer and its paper are chosen here; copies and pages come from the print tabs.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(tr("OK"));
    }
    ApplyNormalCursor(&dialog);
    dialog.exec(); // the printer keeps what was chosen, for every later print
}

void TPrintCommands::PrintPreview() {
    Tabs_->ApplyPrintSettings(Engine_);
    Engine_.Layout(Printer_->paperRect(QPrinter::DevicePixel).size(), Printer_->resolution());
    QWidget* parent = Page_->isVisible() ? static_cast<QWidget*>(Page_) : &Window_;
    TfrmPrintPreview preview(Engine_, *Printer_, parent);
    if (ShowPreview)
        ShowPreview(preview);
    else
        preview.exec();
}

TPrintCommands* AttachPrinting(TfrmVantrix& window) {
    auto* commands = new TPrintCommands(window);
    TActionRegistry& a = window.Actions();
    a.SetExecute(QStringLiteral("FilePrintCmd"), [commands] { commands->FilePrintCmdExecute(); });
    a.SetExecute(QStringLiteral("FilePrinterSetupCmd"),
                 [commands] { commands->FilePrinterSetupCmdExecute(); });
    return commands;
}

} // namespace vantrix::shell
