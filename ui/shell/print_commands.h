#pragma once
// Print, Printer Setup and Print Preview of the main window: the editor options in print
// mode with the print tabs and buttons, the print engine, and the window's one printer.

#include "shell/print_engine.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QPrinter;

namespace vantrix::shell {

class TfrmEditorOptions;
class TfrmPrintPreview;
class TfrmVantrix;
class TPrintTabs;

class TPrintCommands : public QObject {
    Q_OBJECT
public:
    // Adds the print tabs and buttons to the editor options.
    TPrintCommands(TfrmVantrix& window, TfrmEditorOptions& options);

    QPrinter& Printer();
    TPrintEngine& Engine() { return Engine_; }
    TPrintTabs* Tabs() const { return Tabs_; }
    TfrmEditorOptions& Options() const { return Options_; }

    void FilePrintCmdExecute();
    void FilePrinterSetupCmdExecute();
    // "Print &Preview": the tabs into the engine, then the preview window.
    void PrintPreview();
    // The tabs into the engine, and into the editor settings' print part.
    void ApplyPrintSettings();
    // Prints the engine's document; a failure is reported in a message box.
    bool PrintDocument();

    // How a preview window is shown; a test replaces it to look at the window (default: exec).
    std::function<void(TfrmPrintPreview&)> ShowPreview;

    QAbstractButton* btnPrinterSetup = nullptr;
    QAbstractButton* btnPrintNow = nullptr;
    QAbstractButton* btnPrintPreview = nullptr;
    QAbstractButton* btnCancel = nullptr;

private:
    TfrmVantrix& Window_;
    TfrmEditorOptions& Options_;
    TPrintEngine Engine_;
    TPrintTabs* Tabs_ = nullptr;
};

// Attaches Print and Printer Setup; the editor options must exist already.
TPrintCommands* AttachPrinting(TfrmVantrix& window);

// Export as RTF and Export as HTML of the active page.
void AttachExport(TfrmVantrix& window);
void ExportActivePage(TfrmVantrix& window, bool rtf);

} // namespace vantrix::shell
