/*
 * Gives the main window's Tools and Help menu actions their behaviour through one controller,
 * which AttachTools creates as a child of the window and finds again by object name. The four
 * utilities go through Start. It asks the launcher to bring forward a window with the configured
 * title, else to start the configured program, else to open an own window from the factory set in
 * the constructor. The hex calculator, help, examples, web links and the update check each have
 * their own click method. Every address they open goes through the replaceable OpenUrl, which the
 * update dialog also uses.
 */
#include "tools/tools_attach.h"

#include "common/services.h"
#include "shell/about.h"
#include "shell/main_window.h"
#include "tools/ascii_table.h"
#include "tools/base_converter.h"
#include "tools/character_map.h"
#include "tools/examples.h"
#include "tools/help.h"
#include "tools/scan_codes.h"
#include "update/update_dialog.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace vantrix::tools {

namespace {
// Settings hold std::string; fromStdString reads the bytes as UTF-8.
QString Text(const std::string& value) {
    return QString::fromStdString(value);
}
} // namespace

// The window is the QObject parent, so Qt deletes the controller with the window; ToolsOf looks
// the controller up by the object name set here.
TToolsController::TToolsController(shell::TfrmVantrix& window) : QObject(&window), Window_(window) {
    setObjectName(QStringLiteral("ToolsController"));
    // The default opener; any replacement set afterwards is what Help1Click, OpenWebAddress and
    // the update dialog call.
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    QWidget* owner = &window;
    // Each factory captures the main window as owner, so an own tool window becomes its child and
    // is destroyed with it.
    AsciiTable_.Create = [owner] { return new TfrmAsciiTable(owner); };
    BaseConverter_.Create = [owner] { return new TfrmBaseConverter(owner); };
    CharacterMap_.Create = [owner] { return new TfrmCharacterMap(owner); };
    ScanCodes_.Create = [owner] { return new TfrmScanCodes(owner); };
    // The default copy target; it is read on each Examples1Click, so a caller may change it first.
    ExampleCopyFolder = DefaultExampleCopyFolder();
}

// Passes an empty working folder, so a started program runs in the current folder; own is always
// given, so the own-window step is possible for every utility.
TToolStart TToolsController::Start(const TToolProgram& tool, TOwnToolWindow& own) {
    const TToolStart result =
        Launcher.StartOrActivateTool(Text(tool.Title), Text(tool.Program), QString(), &own);
    // own.Window is a QPointer: it is null when the window was never made or has been deleted, and
    // then no cursor is set.
    if (own.Window) ui::ApplyNormalCursor(own.Window);
    return result;
}

TToolStart TToolsController::AsciiTable1Click() {
    return Start(Settings.AsciiTable, AsciiTable_);
}

TToolStart TToolsController::BaseConverter1Click() {
    return Start(Settings.BaseConverter, BaseConverter_);
}

TToolStart TToolsController::CharacterMap1Click() {
    return Start(Settings.CharacterMap, CharacterMap_);
}

TToolStart TToolsController::ScanCodes1Click() {
    return Start(Settings.ScanCodes, ScanCodes_);
}

// Only a failed start is reported; the message names ProgramFolder, the first place looked in.
TToolStart TToolsController::HexCalculator1Click() {
    const TToolStart result = Launcher.StartOrActivateNumerra();
    if (result == TToolStart::tsNotStarted)
        ui::ShowMessageBox(
            QStringLiteral("Could not start the hex calculator !\n\nNumerra was looked for in\n") +
                Launcher.ProgramFolder + QStringLiteral("\nand on the search path.\n"),
            TMessageKind::mkError, true);
    return result;
}

// A missing help file gives an error box naming the program folder, and nothing is opened.
void TToolsController::Help1Click() {
    const QString path = FindHelpFile(Launcher.ProgramFolder);
    if (path.isEmpty()) {
        ui::ShowMessageBox(MissingHelpText(Launcher.ProgramFolder), TMessageKind::mkError, true);
        return;
    }
    bool opened = false;
    {
        // The busy cursor lives only for this block, so it is gone again before any error box
        // appears.
        ui::TBusyCursor busy;
        opened = OpenUrl(QUrl::fromLocalFile(path));
    }
    if (!opened)
        ui::ShowMessageBox(QStringLiteral("Could not open the help file in the web browser !\n\n") +
                               path + QStringLiteral("\n"),
                           TMessageKind::mkError, true);
}

// Returns an empty list, and opens nothing, when no examples folder is found; the message lists
// every candidate folder, one per line.
QStringList TToolsController::Examples1Click() {
    const QString folder = FindExampleFolder(Launcher.ProgramFolder);
    if (folder.isEmpty()) {
        ui::ShowMessageBox(
            QStringLiteral("Could not find the examples !\n\n") +
                ExampleFolderCandidates(Launcher.ProgramFolder).join(QLatin1Char('\n')) +
                QStringLiteral("\n"),
            TMessageKind::mkError, true);
        return {};
    }
    const ui::TPromptHandler::TOpenResult chosen = ui::Prompts().OpenFileNames(
        QStringLiteral("Open a copy of an example ..."), folder,
        QStringLiteral("All 8085 sources (*.a85 *.asm);;All files (*)"));
    // The examples are copied (the installed ones cannot be saved); a file the user went to
    // elsewhere in the dialog is opened as it is, as File > Open would.
    const QString examples = QFileInfo(folder).canonicalFilePath();
    QStringList pages;
    for (const QString& file : chosen.Files) {
        // Only the file's own folder is compared: folder/sub/x.a85 has parent folder/sub, which
        // differs, so it is opened in place and not copied.
        if (QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath() != examples) {
            // Names that are not existing regular files are dropped without a message.
            if (QFileInfo(file).isFile()) pages << file;
            continue;
        }
        // A failed copy reports the file, the target folder and the reason, then the remaining
        // files are still handled.
        const TExampleCopy copy = CopyExample(file, ExampleCopyFolder);
        if (copy.Path.isEmpty()) {
            ui::ShowMessageBox(QStringLiteral("Cannot copy the example \"%1\" to \"%2\". %3")
                                   .arg(file, ExampleCopyFolder, copy.Error),
                               TMessageKind::mkError, true);
            continue;
        }
        pages << copy.Path;
    }
    // The dialog's read-only choice applies to every page, copies included.
    Window_.OpenFiles(pages, chosen.ReadOnly);
    return pages;
}

// The text is trimmed and parsed as user input; anything IsWebAddress rejects is shown as written
// in the settings file.
void TToolsController::OpenWebAddress(const std::string& address) {
    const QUrl url = QUrl::fromUserInput(Text(address).trimmed());
    if (!update::IsWebAddress(url)) {
        ui::ShowMessageBox(QStringLiteral("This is not a web address:\n\n") + Text(address) +
                               QStringLiteral("\n\n(section Tools of the settings file)"),
                           TMessageKind::mkError, true);
        return;
    }
    bool opened = false;
    {
        ui::TBusyCursor busy;
        // The busy cursor ends with this block, before the failure message.
        opened = OpenUrl(url);
    }
    if (!opened)
        ui::ShowMessageBox(QStringLiteral("Could not open the web browser for\n\n") +
                               url.toString() + QStringLiteral("\n"),
                           TMessageKind::mkError, true);
}

void TToolsController::VisitHomepage1Click() {
    OpenWebAddress(Settings.HomePage);
}

void TToolsController::VisitForum1Click() {
    OpenWebAddress(Settings.Forum);
}

// The dialog asks for the update file on the configured server and compares it with the product
// version; exec blocks until it closes, and it is destroyed at the end of this method.
void TToolsController::CheckForUpdate1Click() {
    update::TfrmCNV dialog(update::UpdateInfoUrl(Text(Settings.UpdateServer)),
                           shell::ProductVersion(), &Window_);
    // The dialog opens addresses through the same opener as the rest of the controller.
    dialog.OpenInBrowser = OpenUrl;
    dialog.exec();
}

// Only direct children with the name set in the constructor count.
TToolsController* ToolsOf(shell::TfrmVantrix& window) {
    return window.findChild<TToolsController*>(QStringLiteral("ToolsController"),
                                               Qt::FindDirectChildrenOnly);
}

// Each action captures the raw controller pointer; the returned start results are discarded by
// these actions.
TToolsController* AttachTools(shell::TfrmVantrix& window) {
    auto* tools = new TToolsController(window);
    shell::TActionRegistry& a = window.Actions();
    a.SetExecute(shell::act::AsciiTable1, [tools] { tools->AsciiTable1Click(); });
    a.SetExecute(shell::act::BaseConverter1, [tools] { tools->BaseConverter1Click(); });
    a.SetExecute(shell::act::CharacterMap1, [tools] { tools->CharacterMap1Click(); });
    a.SetExecute(shell::act::HexCalculator1, [tools] { tools->HexCalculator1Click(); });
    a.SetExecute(shell::act::ScanCodes1, [tools] { tools->ScanCodes1Click(); });
    a.SetExecute(shell::act::Help1, [tools] { tools->Help1Click(); });
    a.SetExecute(shell::act::Examples1, [tools] { tools->Examples1Click(); });
    a.SetExecute(shell::act::VisitHomepage1, [tools] { tools->VisitHomepage1Click(); });
    a.SetExecute(shell::act::VisitForum1, [tools] { tools->VisitForum1Click(); });
    a.SetExecute(shell::act::CheckForUpdate1, [tools] { tools->CheckForUpdate1Click(); });
    return tools;
}

} // namespace vantrix::tools
