#pragma once
// Print, Printer Setup and Print Preview of the main window: the one printer kept between
// prints, the print engine, and the print page that shows the print tabs.

#include "shell/print_engine.h"

#include <QObject>

#include <functional>
#include <memory>

class QDialog;
class QPrinter;

namespace vantrix::shell {

class TfrmPrintPreview;
class TfrmVantrix;
class TPrintTabs;

class TPrintCommands : public QObject {
    Q_OBJECT
public:
    explicit TPrintCommands(TfrmVantrix& window);
    ~TPrintCommands() override;

    QPrinter& Printer() { return *Printer_; }
    TPrintEngine& Engine() { return Engine_; }
    TPrintTabs* Tabs() const;
    // The dialog that shows the print tabs and buttons.
    QDialog* PrintPage() const;

    void FilePrintCmdExecute();
    void FilePrinterSetupCmdExecute();
    // "Print &Preview": the tabs into the engine, then the preview window.
    void PrintPreview();
    // Prints the engine's document; a failure is reported in a message box.
    bool PrintDocument();

    // How a preview window is shown; a test replaces it to look at the window (default: exec).
    std::function<void(TfrmPrintPreview&)> ShowPreview;

private:
    TfrmVantrix& Window_;
    std::unique_ptr<QPrinter> Printer_;
    TPrintEngine Engine_;
    QDialog* Page_ = nullptr;
    TPrintTabs* Tabs_ = nullptr;
};

// Creates the printer, the engine and the print page, and attaches Print and Printer Setup.
TPrintCommands* AttachPrinting(TfrmVantrix& window);

// Export as RTF and Export as HTML of the active page.
void AttachExport(TfrmVantrix& window);
void ExportActivePage(TfrmVantrix& window, bool rtf);

} // namespace vantrix::shell
