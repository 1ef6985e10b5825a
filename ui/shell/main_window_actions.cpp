// The commands of the main window: registration with captions, shortcuts, hints and
// enabling rules, then the menus, the editor pop-up and the tool bar built from them.

#include "common/action_names.h"
#include "common/services.h"
#include "shell/about.h"
#include "shell/icons.h"
#include "shell/main_window.h"
#include "shell/zoom.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace vantrix::shell {

namespace {
// An update that only enables or disables: its second field is -1, where the rules below that also
// check an item pass 0 or 1.
TActionUpdate When(bool enabled) {
    return {enabled, -1};
}
// Shortcuts are written in portable text form, such as "Ctrl+Shift+N". The empty text of Hot
// Rescue gives an empty sequence, so that action has no key.
QKeySequence Keys(const char* text) {
    return QKeySequence(QString::fromLatin1(text));
}
} // namespace

// Registers every menu and action with the registry. Each Add takes a place, a name, a caption,
// keys, a hint, an execute step and an update rule. A place names its neighbour by name only, so
// an item may name one registered later: Run Here follows Breakpoint State, which is added after
// it. The menu bar itself is assembled only in BuildMenus.
void TfrmVantrix::CreateActions() {
    TActionRegistry& a = *Actions_;
    // Rules run when an update asks for them, so each lambda captures this and reads the page
    // count and debug mode at that moment, not at registration.
    const auto edit = [this] { return When(Edit()); };
    const auto notDebug = [this] { return When(!Machine.DebugModeActive); };
    const auto pageNotDebug = [this] { return When(PageCount() > 0 && !Machine.DebugModeActive); };
    // Execute steps call editor() at click time, so they act on whichever page is active then, not
    // on the page active at registration.
    const auto editor = [this] { return ActiveEditor(); };
    // Places in the menu bar: in(menu, the item before) and, after a separator line, group(...).
    const auto in = [](const char* menu, const char* after) { return TMenuPlace{menu, after}; };
    const auto group = [](const char* menu, const char* after) {
        return TMenuPlace{menu, after, true};
    };

    // The top-level menus form a chain: each names the one before it, and File, with an empty
    // neighbour, comes first.
    a.AddMenu(menus::File, QStringLiteral("&File"), in("", ""));
    a.AddMenu(menus::Edit, QStringLiteral("&Edit"), in("", menus::File));
    a.AddMenu(menus::Project, QStringLiteral("&Project"), in("", menus::Edit));
    a.AddMenu(menus::Options, QStringLiteral("&Options"), in("", menus::Project));
    a.AddMenu(menus::Tools, QStringLiteral("&Tools"), in("", menus::Options));
    a.AddMenu(menus::Help, QStringLiteral("&Help"), in("", menus::Tools));

    // File
    a.Add(
        in(menus::File, ""), act::FileNewCmd, "&New", Keys("Ctrl+Shift+N"), "Create a new file",
        [this] { FileNewCmdExecute(); }, notDebug);
    // Open follows New; the ReOpen submenu is placed right after Open.
    a.Add(
        in(menus::File, act::FileNewCmd), act::FileOpenCmd, "&Open", Keys("Ctrl+Shift+O"),
        "Open an existing file", [this] { FileOpenCmdExecute(); }, notDebug);
    // The window owns the ReOpen submenu. It is registered as a menu at a place, so BuildMenus
    // puts it into File after Open. Its enabling is set in BuildMenus because it has no update
    // rule.
    ReOpen1_ = new QMenu(QStringLiteral("&ReOpen"), this);
    ReOpen1_->setObjectName(QStringLiteral("ReOpen1"));
    ReOpen1_->menuAction()->setStatusTip(QStringLiteral("Previously opened file history"));
    a.AddMenu(menus::ReOpen, ReOpen1_->title(), in(menus::File, act::FileOpenCmd), ReOpen1_);
    // Edit() is tested first so ActiveEditor() is not dereferenced when no page is open. Save is
    // on only for a modified page outside debug mode.
    a.Add(
        group(menus::File, menus::ReOpen), act::FileSaveCmd, "&Save", Keys("Ctrl+Shift+S"),
        "Save current file", [this] { FileSaveCmdExecute(); },
        [this] { return When(Edit() && ActiveEditor()->isModified()); });
    a.Add(
        in(menus::File, act::FileSaveCmd), act::FileSaveAsCmd, "Save &as ...", {},
        "Save current file with a new name", [this] { FileSaveAsCmdExecute(); }, edit);
    a.Add(
        in(menus::File, act::FileSaveAsCmd), act::FileSaveAllCmd, "Save A&LL", {},
        "Save all modified files", [this] { FileSaveAllCmdExecute(); }, edit);
    a.Add(
        in(menus::File, act::FileSaveAllCmd), act::FileCloseCmd, "&Close", Keys("Ctrl+Shift+C"),
        "Close current file", [this] { FileCloseCmdExecute(); }, edit);
    a.Add(
        in(menus::File, act::FileCloseCmd), act::FileCloseAllCmd, "Close ALL", {},
        "Close all opened files", [this] { FileCloseAllCmdExecute(); }, edit);
    // Export and Print: their writers and print engine are attached later (SetExecute).
    a.Add(group(menus::File, act::FileCloseAllCmd), act::FileExportRTFCmd, "Export as R&TF", {},
          "Export the current editor file as \"RTF\" format", {}, pageNotDebug);
    // Like RTF export, this has an empty execute step until its writer is attached.
    a.Add(in(menus::File, act::FileExportRTFCmd), act::FileExportHTMLCmd, "Export as &HTML", {},
          "Export the current editor file as \"HTML\" format", {}, pageNotDebug);
    // Printer Setup edits the printer kept for the whole run, so the settings chosen here carry
    // over to every later Print.
    a.Add(group(menus::File, act::FileExportHTMLCmd), act::FilePrinterSetupCmd, "Printer Setup ...",
          {}, "Printer setup", [this] {
              // The dialog lives on the stack and exec() blocks until the user closes it. It
              // changes the shared printer in place.
              QPageSetupDialog dialog(&Printer(), this);
              dialog.exec();
          });
    a.Add(in(menus::File, act::FilePrinterSetupCmd), act::FilePrintCmd, "&Print", Keys("Ctrl+P"),
          "Print current editor file", {}, edit);
    // Exit goes through close(), and so through closeEvent, the same path as closing the window
    // frame.
    a.Add(group(menus::File, act::FilePrintCmd), act::FileExitCmd, "E&xit", Keys("Alt+X"),
          "Exit from Vantrix", [this] { close(); });
    // Second keys as most programs have them; the menus show the first.
    for (const auto& [name, second] : {std::pair{act::FileNewCmd, "Ctrl+N"},
                                       {act::FileOpenCmd, "Ctrl+O"},
                                       {act::FileSaveCmd, "Ctrl+S"},
                                       {act::FileCloseCmd, "Ctrl+W"}}) {
        // Each action keeps its registered shortcut first and gains the second. New, for example,
        // ends with Ctrl+Shift+N, then Ctrl+N.
        QAction* action = a[QString::fromLatin1(name)];
        action->setShortcuts({action->shortcut(), Keys(second)});
    }

    // Edit
    a.Add(
        in(menus::Edit, ""), act::EditUndoCmd, "&Undo", Keys("Ctrl+Z"), "Undo the last action",
        [editor] { editor()->undo(); },
        [this] { return When(Edit() && ActiveEditor()->CanUndo()); });
    // Redo's rule asks the editor's isRedoAvailable, while Undo's asks CanUndo.
    a.Add(
        in(menus::Edit, act::EditUndoCmd), act::EditRedoCmd, "R&edo", Keys("Ctrl+Shift+Z"),
        "Redo the last action", [editor] { editor()->redo(); },
        [this] { return When(Edit() && ActiveEditor()->isRedoAvailable()); });
    // Cut and Copy share one rule: they are enabled only while the active page has a selection.
    a.Add(
        group(menus::Edit, act::EditRedoCmd), act::EditCutCmd, "Cu&t", Keys("Ctrl+X"),
        "Cut the selected item", [editor] { editor()->cut(); },
        [this] { return When(Edit() && ActiveEditor()->hasSelectedText()); });
    a.Add(
        in(menus::Edit, act::EditCutCmd), act::EditCopyCmd, "&Copy", Keys("Ctrl+C"),
        "Copy selected item to clipboard", [editor] { editor()->copy(); },
        [this] { return When(Edit() && ActiveEditor()->hasSelectedText()); });
    a.Add(
        in(menus::Edit, act::EditCopyCmd), act::EditPasteCmd, "&Paste", Keys("Ctrl+V"),
        "Paste contents of clipboard", [editor] { editor()->paste(); },
        [this] {
            // The clipboard may hold no data at all, so the pointer is checked before hasText.
            const QMimeData* data = QApplication::clipboard()->mimeData();
            return When(Edit() && data && data->hasText());
        });
    a.Add(
        in(menus::Edit, act::EditPasteCmd), act::EditSelectAllCmd, "Select &All", Keys("Ctrl+A"),
        "Select all text in the editor", [editor] { editor()->selectAll(); }, edit);
    // Find and Replace: the dialog is attached later; Find Again stays off until it has a text.
    a.Add(group(menus::Edit, act::EditSelectAllCmd), act::EditFindCmd, "&Find", Keys("Ctrl+F"),
          "Find any string", {}, edit);
    a.Add(in(menus::Edit, act::EditFindCmd), act::EditReplaceCmd, "&Replace", Keys("Ctrl+R"),
          "Replace any string", {}, edit);
    // Find Again has a constant false rule and no execute step, so it stays disabled here whatever
    // the page state.
    a.Add(in(menus::Edit, act::EditReplaceCmd), act::EditFindAgainCmd, "Fi&nd Again", Keys("F3"),
          "Continue to find text from previous search", {}, [] { return When(false); });
    a.Add(
        group(menus::Edit, act::EditFindAgainCmd), act::SyntaxHighlighting1, "Syntax Highlighting",
        {}, "Use syntax highlighting for the current editor",
        [this] {
            // The same action toggles both ways: a page with a lexer loses the highlighter, and a
            // page without one gains it.
            if (TEditor* e = ActiveEditor()) SetHighlighter(e, e->lexer() == nullptr);
        },
        [this] {
            // Unlike the edit rules, this one stays enabled in debug mode whenever a page exists.
            // The check mark follows the active page's lexer.
            return TActionUpdate{PageCount() > 0,
                                 ActiveEditor() && ActiveEditor()->lexer() ? 1 : 0};
        });

    // Project
    a.Add(
        in(menus::Project, ""), act::Compile1, "&Compile", Keys("Ctrl+F9"),
        "Compile the current editor content", [this] { Compile1Click(); }, pageNotDebug);
    // Debug Mode and the run commands arrive with the debugger (SetExecute there); the run
    // actions start disabled and the debugger switches them.
    a.Add(in(menus::Project, act::Compile1), act::DebugMode1, "&Debug Mode", Keys("Ctrl+F10"),
          "Debug the current editor content after compiling", {}, pageNotDebug);
    // Terminate's rule never enables the action on its own while the debugger is busy.
    a.Add(in(menus::Project, act::DebugMode1), act::DebugTerminateCmd, "&Terminate",
          Keys("Ctrl+F2"), "Terminate the debug mode", {}, [this] {
              // When DebuggerBusy is nonzero the rule returns the action's current state, so an
              // update keeps whatever the debugger set. When it is zero, Terminate is on exactly
              // in debug mode.
              return Machine.DebuggerBusy == 0
                         ? When(Machine.DebugModeActive)
                         : When(Actions_->Action(act::DebugTerminateCmd)->isEnabled());
          });
    // Breakpoint and Breakpoint State share this rule: debug mode must be on and the debugger must
    // not be busy.
    const auto breakpointRule = [this] {
        return When(Machine.DebugModeActive && Machine.DebuggerBusy == 0);
    };
    // One row of the run-command table. A Place with an empty Menu means the action gets no menu
    // item.
    struct TDebugEntry {
        const char* Name;
        const char* Caption;
        const char* Shortcut;
        const char* Hint;
        TMenuPlace Place; // Hot Rescue is on the tool bar only
    };
    // The rows are registered in this order. Run Here names Breakpoint State, which is added
    // below, and the menus are resolved later.
    const TDebugEntry runActions[] = {
        {act::DebugReloadCmd, "Re&Load", "Ctrl+L", "Set the initial debug mode conditions",
         in(menus::Project, act::DebugTerminateCmd)},
        {act::DebugRunHereCmd, "Run &Here", "F4", "Run codes until current line",
         group(menus::Project, act::DebugBreakpointStateCmd)},
        {act::DebugTraceIntoCmd, "Trace &Into", "F7", "Trace step by step",
         in(menus::Project, act::DebugRunHereCmd)},
        {act::DebugStepOverCmd, "Step &Over", "F8", "Trace step by step, but jump over calls",
         in(menus::Project, act::DebugTraceIntoCmd)},
        {act::DebugRunCmd, "&Run", "F9", "Run continuously",
         in(menus::Project, act::DebugStepOverCmd)},
        {act::DebugHotRescueCmd, "&Hot Rescue", "", "Regenerate the screen lines", {}},
    };
    // Hot Rescue's empty Place takes the Add overload without a place; every other row is placed
    // in Project.
    for (const TDebugEntry& e : runActions) {
        QAction* action = e.Place.Menu.isEmpty()
                              ? a.Add(e.Name, e.Caption, Keys(e.Shortcut), e.Hint)
                              : a.Add(e.Place, e.Name, e.Caption, Keys(e.Shortcut), e.Hint);
        // Every run action starts disabled and has no rule, so it stays off until the debugger
        // switches it.
        action->setEnabled(false);
    }
    // Terminate starts off as well. Its rule above then keeps the debugger's choice while
    // DebuggerBusy is nonzero.
    a.Action(act::DebugTerminateCmd)->setEnabled(false);
    a.Add(group(menus::Project, act::DebugReloadCmd), act::DebugBreakpointCmd, "&Breakpoint",
          Keys("F5"), "Put a breakpoint to the current line", {}, breakpointRule);
    a.Add(in(menus::Project, act::DebugBreakpointCmd), act::DebugBreakpointStateCmd,
          "Breakpoint &State", Keys("Ctrl+F5"),
          "Change the state of breakpoint in the current line", {}, breakpointRule);
    // Debug Undo has no place, so no menu item shows it.
    a.Add(act::DebugUndoCmd, "Undo step", Keys("Ctrl+Backspace"), "Undo the last step");
    a.Add(
        group(menus::Project, act::DebugRunCmd), act::ListFile1, "&List File", {},
        "Generate list file of current editor content", [this] { ListFile1Click(); }, pageNotDebug);
    a.Add(
        in(menus::Project, act::ListFile1), act::ObjectFile1, "Object &File", {},
        "Generate object file of current editor content", [this] { ObjectFile1Click(); },
        pageNotDebug);
    // The click flips the setting and the rule mirrors it as the check mark. setCheckable acts on
    // the QAction that Add returns.
    a.Add(
         in(menus::Project, act::ObjectFile1), act::AutoGenerateFiles1, "&Automatically Generate",
         {}, "Generate list and object files automatically in every compilation",
         [this] { Settings.AutoGenerateFiles = !Settings.AutoGenerateFiles; },
         [this] {
             return TActionUpdate{true, Settings.AutoGenerateFiles ? 1 : 0};
         })
        ->setCheckable(true);
    // The files beside the list and object files: on request, and with the automatic ones.
    a.Add(
        group(menus::Project, act::AutoGenerateFiles1), act::HexFile1, "Intel &HEX File", {},
        "Generate Intel HEX file of current editor content", [this] { HexFile1Click(); },
        pageNotDebug);
    a.Add(
        in(menus::Project, act::HexFile1), act::SymbolFile1, "S&ymbol File", {},
        "Generate symbol file of current editor content", [this] { SymbolFile1Click(); },
        pageNotDebug);
    a.Add(
        in(menus::Project, act::SymbolFile1), act::SourceListing1, "Source Listin&g", {},
        "Generate source listing (.prn) of current editor content",
        [this] { SourceListing1Click(); }, pageNotDebug);
    // Each row carries a pointer to a bool member of TAssemblerSettings, so one pair of lambdas
    // serves all three options.
    const struct {
        const char* Name;
        const char* Caption;
        const char* Hint;
        bool TAssemblerSettings::*Flag;
    } alsoGenerate[] = {
        {act::AutoGenerateHex1, "Also Intel HEX File",
         "Automatic generation writes the Intel HEX file too",
         &TAssemblerSettings::AutoGenerateHex},
        {act::AutoGenerateSymbols1, "Also Symbol File",
         "Automatic generation writes the symbol file too",
         &TAssemblerSettings::AutoGenerateSymbols},
        {act::AutoGenerateListing1, "Also Source Listing",
         "Automatic generation writes the source listing too",
         &TAssemblerSettings::AutoGenerateListing},
    };
    // previous chains the items: the first goes after Source Listing and each later one after the
    // item before it.
    const char* previous = act::SourceListing1;
    for (const auto& also : alsoGenerate) {
        // The member pointer is copied into a local so the lambdas capture it by value and it
        // outlives the loop.
        const auto flag = also.Flag;
        a.Add(
             in(menus::Project, previous), also.Name, also.Caption, {}, also.Hint,
             [this, flag] { Settings.Assembler.*flag = !(Settings.Assembler.*flag); },
             [this, flag] {
                 return TActionUpdate{true, Settings.Assembler.*flag ? 1 : 0};
             })
            ->setCheckable(true);
        previous = also.Name;
    }

    // Hot Rescue's two starting points: exactly one is checked.
    QAction* from0000 =
        a.Add(act::MenuItem00, "from offset 0000", {}, "Regenerate the screen lines");
    QAction* fromPC = a.Add(act::MenuItemPC, "from offset PC", {}, "Regenerate the screen lines");
    from0000->setCheckable(true);
    fromPC->setCheckable(true);
    // From offset PC is the starting choice; from offset 0000 starts unchecked.
    fromPC->setChecked(true);
    // A click inverts the clicked item; the other takes the clicked item's old state.
    a.SetExecute(act::MenuItem00,
                 [from0000, fromPC] { fromPC->setChecked(!from0000->isChecked()); });
    a.SetExecute(act::MenuItemPC,
                 [from0000, fromPC] { from0000->setChecked(!fromPC->isChecked()); });

    // Options: the two dialogs arrive with their issue.
    a.Add(in(menus::Options, ""), act::EditorOptions1, "&Editor Options ...", {}, "Editor options");
    a.Add(in(menus::Options, act::EditorOptions1), act::DebuggerOptions1, "&Debugger Options ...",
          {}, "Debugger options");
    // The Zoom submenu sits after Debugger Options; its steps are added below.
    a.AddMenu(menus::Zoom, QStringLiteral("&Zoom"), in(menus::Options, act::DebuggerOptions1));
    // The click writes the new state alone, at once.
    a.Add(
         group(menus::Options, menus::Zoom), act::AutoSaveSettings1, "&AutoSave Settings on Exit",
         {}, "Save the settings when Vantrix ends",
         [this] {
             // The flipped switch is written to the file at once, so turning auto-save off still
             // lasts after an exit that saves nothing.
             Settings.AutoSaveSettings = !Settings.AutoSaveSettings;
             // Only the AutoSaveSettings key of the common part is written; every other stored
             // value stays as it was.
             Settings.File.Write([this](settings::TIniDocument& doc) {
                 settings::SaveKeys(doc, static_cast<const settings::TCommonSettings&>(Settings),
                                    {"AutoSaveSettings"});
             });
         },
         [this] {
             return TActionUpdate{true, Settings.AutoSaveSettings ? 1 : 0};
         })
        ->setCheckable(true);

    // Zoom: the step of the settings is checked; a choice is stored at once and takes effect
    // at the next start.
    auto* zoomSteps = new QActionGroup(this);
    QString previousStep;
    // Each step is named ZoomPrefix followed by its percent and placed after the step before it,
    // in ZoomSteps order.
    for (int percent : ZoomSteps) {
        const QString name = QString::fromLatin1(act::ZoomPrefix) + QString::number(percent);
        QAction* step = a.Add(
            TMenuPlace{menus::Zoom, previousStep}, name, QStringLiteral("&%1 %").arg(percent), {},
            QStringLiteral("Draw the whole program at %1 % from the next start").arg(percent),
            [this, percent] { ZoomChosen(percent); },
            [this, percent] {
                // The stored zoom goes through ValidZoom first, so the checked step is the one the
                // stored value maps to. The bool comparison supplies the 1 or 0.
                return TActionUpdate{true, ValidZoom(Settings.Zoom) == percent};
            });
        step->setCheckable(true);
        step->setActionGroup(zoomSteps);
        // The group is seeded here, because the rule only runs when an update asks for it.
        step->setChecked(ValidZoom(Settings.Zoom) == percent);
        previousStep = name;
    }
    // Fit Screen is not checkable and has no rule. It passes FitScreenZoom, 0, which ZoomChosen
    // resolves to a real step.
    a.Add(TMenuPlace{menus::Zoom, previousStep}, act::ZoomFitScreen, "&Fit Screen", {},
          "The largest zoom at which the window fits the screen, from the next start",
          [this] { ZoomChosen(FitScreenZoom); });

    // Tools: the ports window and the outside tools arrive later.
    a.Add(in(menus::Tools, ""), act::ShowPorts1, "Show &Ports", Keys("Ctrl+Alt+P"),
          "Show the ports window", {}, [this] { return When(Machine.DebugModeActive); });
    // The tools below have neither an execute step nor a rule.
    a.Add(group(menus::Tools, act::ShowPorts1), act::AsciiTable1, "&Ascii Table",
          Keys("Ctrl+Alt+A"), "Ascii table");
    a.Add(in(menus::Tools, act::AsciiTable1), act::BaseConverter1, "&Base Converter",
          Keys("Ctrl+Alt+B"), "Base converter");
    a.Add(in(menus::Tools, act::BaseConverter1), act::CharacterMap1, "&Character Map",
          Keys("Ctrl+Alt+C"), "Character map");
    a.Add(in(menus::Tools, act::CharacterMap1), act::HexCalculator1, "&Hex Calculator",
          Keys("Ctrl+Alt+H"), "Hex calculator");
    a.Add(in(menus::Tools, act::HexCalculator1), act::ScanCodes1, "&Scan Codes", Keys("Ctrl+Alt+S"),
          "Scan codes");

    // Help: About is here; the help page, web links and update check arrive later.
    a.Add(in(menus::Help, ""), act::Help1, "&Help", Keys("F1"), "Help");
    a.Add(in(menus::Help, act::Help1), act::Examples1, "&Examples ...", {},
          "Open a copy of an example program");
    a.Add(group(menus::Help, act::Examples1), act::AboutVantrix1, "About Vantrix", {},
          "About Vantrix", [this] {
              // The About box lives on the stack and exec() blocks until it closes.
              TfrmAbout about(this);
              about.exec();
          });
    // The web links and the update check have no execute step here.
    a.Add(in(menus::Help, act::AboutVantrix1), act::VisitHomepage1, "Visit Vantrix's Homepage", {},
          "Visit Vantrix's homepage");
    a.Add(in(menus::Help, act::VisitHomepage1), act::VisitForum1, "Visit Vantrix's Forum", {},
          "Visit Vantrix's forum");
    a.Add(in(menus::Help, act::VisitForum1), act::CheckForUpdate1, "Check for Product Update ...",
          {}, "Check for product update");

    // Editor pop-up and page switching.
    a.Add(act::MessageWindow1, "&Message Window", {}, "Show or hide the message window", [this] {
         MessageWindow1Click();
     })->setCheckable(true);
    // Read-only is enabled whenever a page exists, in debug mode too, and its check mark follows
    // the active page.
    a.Add(
         act::EditorReadOnly1, "&Editor ReadOnly", {}, "Make the current editor read-only",
         [this] { EditorReadOnly1Click(); },
         [this] {
             return TActionUpdate{PageCount() > 0,
                                  ActiveEditor() && ActiveEditor()->isReadOnly() ? 1 : 0};
         })
        ->setCheckable(true);
    // Page switching uses only the debug rule, so it stays enabled with no pages open.
    a.Add(
        act::PageFWDCmd, "Page FWD", Keys("Ctrl+Tab"), "Next page", [this] { PageStep(1); },
        [this] { return When(!Machine.DebugModeActive); });
    a.Add(
        act::PageBCKCmd, "Page BCK", Keys("Ctrl+Shift+Tab"), "Previous page",
        [this] { PageStep(-1); }, [this] { return When(!Machine.DebugModeActive); });
}

// FitScreenZoom asks for the last entry of ZoomSteps; FittingZoom then lowers any request to a
// step whose window fits this screen.
void TfrmVantrix::ZoomChosen(int percent) {
    // A step whose window would not fit the screen is never taken: the largest that fits is.
    const int wanted = percent == FitScreenZoom ? ZoomSteps[std::size(ZoomSteps) - 1] : percent;
    const int fitting = FittingZoom(wanted, *this);
    // The status bar's own text: the simple one in debug mode, else the hint panel; again
    // once the menu has closed, whose closing clears the hint panel.
    const auto say = [this](const QString& text) {
        // show decides between the simple text and panel 4 each time it runs. It captures text by
        // value so the deferred call still has it.
        const auto show = [this, text] {
            if (SimpleMode())
                SetSimpleText(text);
            else
                SetPanelText(4, text);
        };
        show();
        // The zero-delay call runs once control returns to the event loop, after the triggering
        // menu has finished closing.
        QTimer::singleShot(0, this, show);
    };
    if (percent == FitScreenZoom)
        say(QStringLiteral("Fit screen: %1 %").arg(fitting));
    else if (fitting != percent)
        say(QStringLiteral("%1 % does not fit the screen: %2 % instead").arg(percent).arg(fitting));
    // From here on the fitting step is what gets stored. If the user picks 150 and only 125 fits,
    // 125 is saved.
    percent = fitting;
    // An unchanged zoom writes nothing and shows no notice.
    if (Settings.Zoom == percent) return;
    Settings.Zoom = percent;
    // Only the Zoom key of the common part is written; every other stored value stays as it was.
    Settings.File.Write([this](settings::TIniDocument& doc) {
        settings::SaveKeys(doc, static_cast<const settings::TCommonSettings&>(Settings), {"Zoom"});
    });
    // ActiveZoom is this run's zoom. Choosing the step already in use just stores it, with no
    // message box.
    if (percent != ActiveZoom())
        ui::ShowMessageBox(
            QStringLiteral("The zoom of %1 % takes effect the next time Vantrix starts.")
                .arg(percent),
            TMessageKind::mkInformation, false);
}

// Building the menu bar changes the space above the client area, so FitToMenuBar must follow it.
void TfrmVantrix::BuildMenus() {
    Actions_->BuildMenus(menuBar());
    FitToMenuBar();
    QAction* reopen = ReOpen1_->menuAction();
    // ReOpen has no update rule of its own, so its enabling is refreshed each time File opens. It
    // needs a non-empty history and no debug mode.
    connect(Actions_->Menu(menus::File), &QMenu::aboutToShow, this, [this, reopen] {
        reopen->setEnabled(!History.Items().isEmpty() && !Machine.DebugModeActive);
    });
}

// The pop-ups look up actions by name, so this must run after CreateActions; CreateToolBar in turn
// uses the menus made here.
void TfrmVantrix::CreateMenus() {
    TActionRegistry& a = *Actions_;
    EditorPopup_ = new QMenu(this);
    EditorPopup_->setObjectName(QStringLiteral("EditorPopup"));
    // The registry re-runs the pop-up's rules just before it shows, so its items match the active
    // page.
    connect(EditorPopup_, &QMenu::aboutToShow, this,
            [this] { Actions_->UpdateMenu(EditorPopup_); });
    // The pop-up shares the registry's actions, so a click here runs the same step as the menu
    // bar.
    EditorPopup_->addAction(a[act::FileCloseCmd]);
    EditorPopup_->addSeparator();
    for (const char* name :
         {act::EditCutCmd, act::EditCopyCmd, act::EditPasteCmd, act::EditSelectAllCmd})
        EditorPopup_->addAction(a[name]);
    EditorPopup_->addSeparator();
    EditorPopup_->addAction(a[act::MessageWindow1]);
    EditorPopup_->addAction(a[act::EditorReadOnly1]);

    // The Open button's drop-down: ten items made once, shown as the history fills.
    HistoryDropDown_ = new QMenu(this);
    HistoryDropDown_->setObjectName(QStringLiteral("HistoryDropDown"));
    // TFileHistory::Size hidden items. A click reads the item's data at that moment, so refilling
    // the path later needs no reconnection.
    for (int i = 0; i < TFileHistory::Size; ++i) {
        QAction* item = HistoryDropDown_->addAction(QString());
        item->setStatusTip(QStringLiteral("Previously opened file history"));
        item->setVisible(false);
        connect(item, &QAction::triggered, this,
                [this, item] { HistoryClick(item->data().toString()); });
    }

    // The Hot Rescue drop-down reuses the two checkable actions, so its checks stay in step with
    // their exclusive logic.
    RescuePopupMenu_ = new QMenu(this);
    RescuePopupMenu_->setObjectName(QStringLiteral("RescuePopupMenu"));
    RescuePopupMenu_->addAction(a[act::MenuItem00]);
    RescuePopupMenu_->addAction(a[act::MenuItemPC]);
}

// The table is turned into buttons in order. The Open and Hot Rescue entries use HistoryDropDown_
// and RescuePopupMenu_, so CreateMenus must have run first.
void TfrmVantrix::CreateToolBar() {
    auto* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    // Zero spacing and one-pixel padding keep the row of fixed-size buttons compact.
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 1px; }"));
    struct TButton {
        const char* Action;
        const char* Icon;
        const char* Hint;           // a button hint of its own, where it differs from the action's
        const char* Name = nullptr; // the button's own name; else "tbtn" + the action's
    };
    // A row with a null Action stands for a separator.
    const TButton buttons[] = {
        {act::FileNewCmd, "New", nullptr},
        {act::FileOpenCmd, "Open", nullptr},
        {act::FileSaveCmd, "Save", nullptr},
        {act::FileSaveAllCmd, "SaveAll", nullptr},
        {act::FileSaveAsCmd, "SaveAs", nullptr},
        {act::FileCloseCmd, "Close", nullptr},
        {nullptr, nullptr, nullptr},
        {act::FilePrintCmd, "Print", nullptr},
        {nullptr, nullptr, nullptr},
        {act::EditCutCmd, "Cut", nullptr},
        {act::EditCopyCmd, "Copy", nullptr},
        {act::EditPasteCmd, "Paste", nullptr},
        {act::EditUndoCmd, "Undo", nullptr},
        {act::EditRedoCmd, "Redo", nullptr},
        {nullptr, nullptr, nullptr},
        {act::EditFindCmd, "Find", nullptr},
        {act::EditReplaceCmd, "Replace", nullptr},
        {nullptr, nullptr, nullptr},
        {act::DebugTraceIntoCmd, "TraceInto", "Trace into any call instruction", "tbtnStepInto"},
        {act::DebugStepOverCmd, "StepOver", "Step over any call instruction", "tbtnStepOver"},
        {act::DebugRunCmd, "Run", "Run program", "tbtnRun"},
        {act::DebugRunHereCmd, "RunHere", "Run program till the current line", "tbtnRunHere"},
        {nullptr, nullptr, nullptr},
        {act::DebugTerminateCmd, "Terminate", "Terminate debug mode", "tbtnTerminate"},
        {act::DebugReloadCmd, "Reload", "Reload the file into debug mode", "tbtnReload"},
        {act::DebugHotRescueCmd, "HotRescue", "Regenerate the screen lines", "ToolButton29"},
        {nullptr, nullptr, nullptr},
        {act::FileExitCmd, "Exit", nullptr},
    };
    for (const TButton& b : buttons) {
        if (!b.Action) {
            bar->addSeparator();
            continue;
        }
        // The icon is set on the action itself, so the menu item and the button show the same
        // picture.
        QAction* action = (*Actions_)[QString::fromLatin1(b.Action)];
        action->setIcon(ToolIcon(QString::fromLatin1(b.Icon)));
        auto* button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setToolTipDuration(10000);
        button->setFocusPolicy(Qt::NoFocus); // the keyboard stays with the page or the screen
        const QString name = QString::fromLatin1(b.Action);
        // Rows with no Name get "tbtn" followed by the action's name; the debug buttons keep names
        // of their own.
        button->setObjectName(b.Name ? QString::fromLatin1(b.Name) : QStringLiteral("tbtn") + name);
        if (b.Hint) {
            // The button syncs its hints from the action on every change of the action
            // (its enabling too): put the button's own hint back each time.
            const QString hint = QString::fromLatin1(b.Hint);
            const auto applyHint = [button, hint] {
                button->setToolTip(hint);
                button->setStatusTip(hint);
            };
            applyHint();
            // The connection uses the button as its context, so it ends when the button is
            // destroyed.
            connect(action, &QAction::changed, button, applyHint);
        }
        // Open and Hot Rescue become split buttons, 37 pixels wide to make room for the arrow.
        // Every other button is 25 by 24.
        if (name == act::FileOpenCmd) {
            button->setMenu(HistoryDropDown_);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setFixedSize(37, 24);
        } else if (name == act::DebugHotRescueCmd) {
            button->setMenu(RescuePopupMenu_);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setFixedSize(37, 24);
        } else {
            button->setFixedSize(25, 24);
        }
        // Buttons are appended in table order; InsertToolButton can later place plug-in buttons
        // among them.
        bar->addWidget(button);
    }
}

} // namespace vantrix::shell
