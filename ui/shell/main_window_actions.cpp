// The commands of the main window: registration with captions, shortcuts, hints and
// enabling rules, then the menus, the editor pop-up and the tool bar built from them.

#include "shell/about.h"
#include "shell/icons.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "shell/zoom.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace vantrix::shell {

namespace {
TActionUpdate When(bool enabled) {
    return {enabled, -1};
}
QKeySequence Keys(const char* text) {
    return QKeySequence(QString::fromLatin1(text));
}
} // namespace

void TfrmVantrix::CreateActions() {
    TActionRegistry& a = *Actions_;
    const auto edit = [this] { return When(Edit()); };
    const auto notDebug = [this] { return When(!Machine.DebugModeActive); };
    const auto pageNotDebug = [this] { return When(PageCount() > 0 && !Machine.DebugModeActive); };
    const auto editor = [this] { return ActiveEditor(); };

    // File
    a.Add(
        "FileNewCmd", "&New", Keys("Ctrl+Shift+N"), "Create a new file",
        [this] { FileNewCmdExecute(); }, notDebug);
    a.Add(
        "FileOpenCmd", "&Open", Keys("Ctrl+Shift+O"), "Open an existing file",
        [this] { FileOpenCmdExecute(); }, notDebug);
    a.Add(
        "FileSaveCmd", "&Save", Keys("Ctrl+Shift+S"), "Save current file",
        [this] { FileSaveCmdExecute(); },
        [this] { return When(Edit() && ActiveEditor()->isModified()); });
    a.Add(
        "FileSaveAsCmd", "Save &as ...", {}, "Save current file with a new name",
        [this] { FileSaveAsCmdExecute(); }, edit);
    a.Add(
        "FileSaveAllCmd", "Save A&LL", {}, "Save all modified files",
        [this] { FileSaveAllCmdExecute(); }, edit);
    a.Add(
        "FileCloseCmd", "&Close", Keys("Ctrl+Shift+C"), "Close current file",
        [this] { FileCloseCmdExecute(); }, edit);
    a.Add(
        "FileCloseAllCmd", "Close ALL", {}, "Close all opened files",
        [this] { FileCloseAllCmdExecute(); }, edit);
    // Export and Print: their writers and print engine are attached later (SetExecute).
    a.Add("FileExportRTFCmd", "Export as R&TF", {},
          "Export the current editor file as \"RTF\" format", {}, pageNotDebug);
    a.Add("FileExportHTMLCmd", "Export as &HTML", {},
          "Export the current editor file as \"HTML\" format", {}, pageNotDebug);
    a.Add("FilePrinterSetupCmd", "Printer Setup ...", {}, "Printer setup", [this] {
        QPageSetupDialog dialog(&Printer(), this);
        dialog.exec();
    });
    a.Add("FilePrintCmd", "&Print", Keys("Ctrl+P"), "Print current editor file", {}, edit);
    a.Add("FileExitCmd", "E&xit", Keys("Alt+X"), "Exit from Vantrix", [this] { close(); });
    // Second keys as most programs have them; the menus show the first.
    for (const auto& [name, second] : {std::pair{"FileNewCmd", "Ctrl+N"},
                                       {"FileOpenCmd", "Ctrl+O"},
                                       {"FileSaveCmd", "Ctrl+S"},
                                       {"FileCloseCmd", "Ctrl+W"}}) {
        QAction* action = a[QString::fromLatin1(name)];
        action->setShortcuts({action->shortcut(), Keys(second)});
    }

    // Edit
    a.Add(
        "EditUndoCmd", "&Undo", Keys("Ctrl+Z"), "Undo the last action",
        [editor] { editor()->undo(); },
        [this] { return When(Edit() && ActiveEditor()->CanUndo()); });
    a.Add(
        "EditRedoCmd", "R&edo", Keys("Ctrl+Shift+Z"), "Redo the last action",
        [editor] { editor()->redo(); },
        [this] { return When(Edit() && ActiveEditor()->isRedoAvailable()); });
    a.Add(
        "EditCutCmd", "Cu&t", Keys("Ctrl+X"), "Cut the selected item",
        [editor] { editor()->cut(); },
        [this] { return When(Edit() && ActiveEditor()->hasSelectedText()); });
    a.Add(
        "EditCopyCmd", "&Copy", Keys("Ctrl+C"), "Copy selected item to clipboard",
        [editor] { editor()->copy(); },
        [this] { return When(Edit() && ActiveEditor()->hasSelectedText()); });
    a.Add(
        "EditPasteCmd", "&Paste", Keys("Ctrl+V"), "Paste contents of clipboard",
        [editor] { editor()->paste(); },
        [this] {
            const QMimeData* data = QApplication::clipboard()->mimeData();
            return When(Edit() && data && data->hasText());
        });
    a.Add(
        "EditSelectAllCmd", "Select &All", Keys("Ctrl+A"), "Select all text in the editor",
        [editor] { editor()->selectAll(); }, edit);
    // Find and Replace: the dialog is attached later; Find Again stays off until it has a text.
    a.Add("EditFindCmd", "&Find", Keys("Ctrl+F"), "Find any string", {}, edit);
    a.Add("EditReplaceCmd", "&Replace", Keys("Ctrl+R"), "Replace any string", {}, edit);
    a.Add("EditFindAgainCmd", "Fi&nd Again", Keys("F3"),
          "Continue to find text from previous search", {}, [] { return When(false); });
    a.Add(
        "SyntaxHighlighting1", "Syntax Highlighting", {},
        "Use syntax highlighting for the current editor",
        [this] {
            if (TEditor* e = ActiveEditor()) SetHighlighter(e, e->lexer() == nullptr);
        },
        [this] {
            return TActionUpdate{PageCount() > 0,
                                 ActiveEditor() && ActiveEditor()->lexer() ? 1 : 0};
        });

    // Project
    a.Add(
        "Compile1", "&Compile", Keys("Ctrl+F9"), "Compile the current editor content",
        [this] { Compile1Click(); }, pageNotDebug);
    // Debug Mode and the run commands arrive with the debugger (SetExecute there); the run
    // actions start disabled and the debugger switches them.
    a.Add("DebugMode1", "&Debug Mode", Keys("Ctrl+F10"),
          "Debug the current editor content after compiling", {}, pageNotDebug);
    a.Add("DebugTerminateCmd", "&Terminate", Keys("Ctrl+F2"), "Terminate the debug mode", {},
          [this] {
              return Machine.DebuggerBusy == 0
                         ? When(Machine.DebugModeActive)
                         : When(Actions_->Action("DebugTerminateCmd")->isEnabled());
          });
    const auto breakpointRule = [this] {
        return When(Machine.DebugModeActive && Machine.DebuggerBusy == 0);
    };
    struct TDebugEntry {
        const char* Name;
        const char* Caption;
        const char* Shortcut;
        const char* Hint;
    };
    const TDebugEntry runActions[] = {
        {"DebugReloadCmd", "Re&Load", "Ctrl+L", "Set the initial debug mode conditions"},
        {"DebugRunHereCmd", "Run &Here", "F4", "Run codes until current line"},
        {"DebugTraceIntoCmd", "Trace &Into", "F7", "Trace step by step"},
        {"DebugStepOverCmd", "Step &Over", "F8", "Trace step by step, but jump over calls"},
        {"DebugRunCmd", "&Run", "F9", "Run continuously"},
        {"DebugHotRescueCmd", "&Hot Rescue", "", "Regenerate the screen lines"},
    };
    for (const TDebugEntry& e : runActions)
        a.Add(e.Name, e.Caption, Keys(e.Shortcut), e.Hint)->setEnabled(false);
    a.Action("DebugTerminateCmd")->setEnabled(false);
    a.Add("DebugBreakpointCmd", "&Breakpoint", Keys("F5"), "Put a breakpoint to the current line",
          {}, breakpointRule);
    a.Add("DebugBreakpointStateCmd", "Breakpoint &State", Keys("Ctrl+F5"),
          "Change the state of breakpoint in the current line", {}, breakpointRule);
    a.Add("DebugUndoCmd", "Undo step", Keys("Ctrl+Backspace"), "Undo the last step");
    a.Add(
        "ListFile1", "&List File", {}, "Generate list file of current editor content",
        [this] { ListFile1Click(); }, pageNotDebug);
    a.Add(
        "ObjectFile1", "Object &File", {}, "Generate object file of current editor content",
        [this] { ObjectFile1Click(); }, pageNotDebug);
    a.Add(
         "AutoGenerateFiles1", "&Automatically Generate", {},
         "Generate list and object files automatically in every compilation",
         [this] { Settings.AutoGenerateFiles = !Settings.AutoGenerateFiles; },
         [this] {
             return TActionUpdate{true, Settings.AutoGenerateFiles ? 1 : 0};
         })
        ->setCheckable(true);
    // The files beside the list and object files: on request, and with the automatic ones.
    a.Add(
        "HexFile1", "Intel &HEX File", {}, "Generate Intel HEX file of current editor content",
        [this] { HexFile1Click(); }, pageNotDebug);
    a.Add(
        "SymbolFile1", "S&ymbol File", {}, "Generate symbol file of current editor content",
        [this] { SymbolFile1Click(); }, pageNotDebug);
    a.Add(
        "SourceListing1", "Source Listin&g", {},
        "Generate source listing (.prn) of current editor content",
        [this] { SourceListing1Click(); }, pageNotDebug);
    const struct {
        const char* Name;
        const char* Caption;
        const char* Hint;
        bool TAssemblerSettings::*Flag;
    } alsoGenerate[] = {
        {"AutoGenerateHex1", "Also Intel HEX File",
         "Automatic generation writes the Intel HEX file too",
         &TAssemblerSettings::AutoGenerateHex},
        {"AutoGenerateSymbols1", "Also Symbol File",
         "Automatic generation writes the symbol file too",
         &TAssemblerSettings::AutoGenerateSymbols},
        {"AutoGenerateListing1", "Also Source Listing",
         "Automatic generation writes the source listing too",
         &TAssemblerSettings::AutoGenerateListing},
    };
    for (const auto& also : alsoGenerate) {
        const auto flag = also.Flag;
        a.Add(
             also.Name, also.Caption, {}, also.Hint,
             [this, flag] { Settings.Assembler.*flag = !(Settings.Assembler.*flag); },
             [this, flag] {
                 return TActionUpdate{true, Settings.Assembler.*flag ? 1 : 0};
             })
            ->setCheckable(true);
    }

    // Hot Rescue's two starting points: exactly one is checked.
    QAction* from0000 = a.Add("MenuItem00", "from offset 0000", {}, "Regenerate the screen lines");
    QAction* fromPC = a.Add("MenuItemPC", "from offset PC", {}, "Regenerate the screen lines");
    from0000->setCheckable(true);
    fromPC->setCheckable(true);
    fromPC->setChecked(true);
    // A click inverts the clicked item; the other takes the clicked item's old state.
    a.SetExecute("MenuItem00", [from0000, fromPC] { fromPC->setChecked(!from0000->isChecked()); });
    a.SetExecute("MenuItemPC", [from0000, fromPC] { from0000->setChecked(!fromPC->isChecked()); });

    // Options: the two dialogs arrive with their issue.
    a.Add("EditorOptions1", "&Editor Options ...", {}, "Editor options");
    a.Add("DebuggerOptions1", "&Debugger Options ...", {}, "Debugger options");
    // The click writes the new state alone, at once.
    a.Add(
         "AutoSaveSettings1", "&AutoSave Settings on Exit", {},
         "Save the settings when Vantrix ends",
         [this] {
             Settings.AutoSaveSettings = !Settings.AutoSaveSettings;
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
    for (int percent : ZoomSteps) {
        const QString name = QStringLiteral("Zoom%1").arg(percent);
        QAction* step = a.Add(
            name, QStringLiteral("&%1 %").arg(percent), {},
            QStringLiteral("Draw the whole program at %1 % from the next start").arg(percent),
            [this, percent] { ZoomChosen(percent); },
            [this, percent] {
                return TActionUpdate{true, ValidZoom(Settings.Zoom) == percent};
            });
        step->setCheckable(true);
        step->setActionGroup(zoomSteps);
        step->setChecked(ValidZoom(Settings.Zoom) == percent);
    }

    // Tools: the ports window and the outside tools arrive later.
    a.Add("ShowPorts1", "Show &Ports", Keys("Ctrl+Alt+P"), "Show the ports window", {},
          [this] { return When(Machine.DebugModeActive); });
    a.Add("AsciiTable1", "&Ascii Table", Keys("Ctrl+Alt+A"), "Ascii table");
    a.Add("BaseConverter1", "&Base Converter", Keys("Ctrl+Alt+B"), "Base converter");
    a.Add("CharacterMap1", "&Character Map", Keys("Ctrl+Alt+C"), "Character map");
    a.Add("HexCalculator1", "&Hex Calculator", Keys("Ctrl+Alt+H"), "Hex calculator");
    a.Add("ScanCodes1", "&Scan Codes", Keys("Ctrl+Alt+S"), "Scan codes");

    // Help: About is here; the help page, web links and update check arrive later.
    a.Add("Help1", "&Help", Keys("F1"), "Help");
    a.Add("Examples1", "&Examples ...", {}, "Open a copy of an example program");
    a.Add("AboutVantrix1", "About Vantrix", {}, "About Vantrix", [this] {
        TfrmAbout about(this);
        about.exec();
    });
    a.Add("VisitHomepage1", "Visit Vantrix's Homepage", {}, "Visit Vantrix's homepage");
    a.Add("VisitForum1", "Visit Vantrix's Forum", {}, "Visit Vantrix's forum");
    a.Add("CheckForUpdate1", "Check for Product Update ...", {}, "Check for product update");

    // Editor pop-up and page switching.
    a.Add("MessageWindow1", "&Message Window", {}, "Show or hide the message window", [this] {
         MessageWindow1Click();
     })->setCheckable(true);
    a.Add(
         "EditorReadOnly1", "&Editor ReadOnly", {}, "Make the current editor read-only",
         [this] { EditorReadOnly1Click(); },
         [this] {
             return TActionUpdate{PageCount() > 0,
                                  ActiveEditor() && ActiveEditor()->isReadOnly() ? 1 : 0};
         })
        ->setCheckable(true);
    a.Add(
        "PageFWDCmd", "Page FWD", Keys("Ctrl+Tab"), "Next page", [this] { PageStep(1); },
        [this] { return When(!Machine.DebugModeActive); });
    a.Add(
        "PageBCKCmd", "Page BCK", Keys("Ctrl+Shift+Tab"), "Previous page", [this] { PageStep(-1); },
        [this] { return When(!Machine.DebugModeActive); });
}

void TfrmVantrix::ZoomChosen(int percent) {
    if (Settings.Zoom == percent) return;
    Settings.Zoom = percent;
    Settings.File.Write([this](settings::TIniDocument& doc) {
        settings::SaveKeys(doc, static_cast<const settings::TCommonSettings&>(Settings), {"Zoom"});
    });
    if (percent != ActiveZoom())
        ShowMessageBox(QStringLiteral("The zoom of %1 % takes effect the next time Vantrix starts.")
                           .arg(percent),
                       TMessageKind::mkInformation, false);
}

void TfrmVantrix::CreateMenus() {
    TActionRegistry& a = *Actions_;
    const auto menu = [this](const QString& title) {
        QMenu* m = menuBar()->addMenu(title);
        connect(m, &QMenu::aboutToShow, this, [this, m] { Actions_->UpdateMenu(m); });
        return m;
    };
    QMenu* file = menu("&File");
    file->addAction(a["FileNewCmd"]);
    file->addAction(a["FileOpenCmd"]);
    ReOpen1_ = new QMenu(QStringLiteral("&ReOpen"), this);
    ReOpen1_->setObjectName(QStringLiteral("ReOpen1"));
    QAction* reopen = file->addMenu(ReOpen1_);
    reopen->setStatusTip(QStringLiteral("Previously opened file history"));
    connect(file, &QMenu::aboutToShow, this, [this, reopen] {
        reopen->setEnabled(!History.Items().isEmpty() && !Machine.DebugModeActive);
    });
    file->addSeparator();
    for (const char* name :
         {"FileSaveCmd", "FileSaveAsCmd", "FileSaveAllCmd", "FileCloseCmd", "FileCloseAllCmd"})
        file->addAction(a[name]);
    file->addSeparator();
    file->addAction(a["FileExportRTFCmd"]);
    file->addAction(a["FileExportHTMLCmd"]);
    file->addSeparator();
    file->addAction(a["FilePrinterSetupCmd"]);
    file->addAction(a["FilePrintCmd"]);
    file->addSeparator();
    file->addAction(a["FileExitCmd"]);

    QMenu* edit = menu("&Edit");
    edit->addAction(a["EditUndoCmd"]);
    edit->addAction(a["EditRedoCmd"]);
    edit->addSeparator();
    for (const char* name : {"EditCutCmd", "EditCopyCmd", "EditPasteCmd", "EditSelectAllCmd"})
        edit->addAction(a[name]);
    edit->addSeparator();
    for (const char* name : {"EditFindCmd", "EditReplaceCmd", "EditFindAgainCmd"})
        edit->addAction(a[name]);
    edit->addSeparator();
    edit->addAction(a["SyntaxHighlighting1"]);

    QMenu* project = menu("&Project");
    for (const char* name : {"Compile1", "DebugMode1", "DebugTerminateCmd", "DebugReloadCmd"})
        project->addAction(a[name]);
    project->addSeparator();
    project->addAction(a["DebugBreakpointCmd"]);
    project->addAction(a["DebugBreakpointStateCmd"]);
    project->addSeparator();
    for (const char* name :
         {"DebugRunHereCmd", "DebugTraceIntoCmd", "DebugStepOverCmd", "DebugRunCmd"})
        project->addAction(a[name]);
    project->addSeparator();
    for (const char* name : {"ListFile1", "ObjectFile1", "AutoGenerateFiles1"})
        project->addAction(a[name]);
    project->addSeparator();
    for (const char* name : {"HexFile1", "SymbolFile1", "SourceListing1", "AutoGenerateHex1",
                             "AutoGenerateSymbols1", "AutoGenerateListing1"})
        project->addAction(a[name]);

    QMenu* options = menu("&Options");
    options->addAction(a["EditorOptions1"]);
    options->addAction(a["DebuggerOptions1"]);
    QMenu* zoom = options->addMenu(QStringLiteral("&Zoom"));
    for (int percent : ZoomSteps)
        zoom->addAction(a[QStringLiteral("Zoom%1").arg(percent)]);
    options->addSeparator();
    options->addAction(a["AutoSaveSettings1"]);

    QMenu* tools = menu("&Tools");
    tools->addAction(a["ShowPorts1"]);
    tools->addSeparator();
    for (const char* name :
         {"AsciiTable1", "BaseConverter1", "CharacterMap1", "HexCalculator1", "ScanCodes1"})
        tools->addAction(a[name]);

    QMenu* help = menu("&Help");
    help->addAction(a["Help1"]);
    help->addAction(a["Examples1"]);
    help->addSeparator();
    for (const char* name : {"AboutVantrix1", "VisitHomepage1", "VisitForum1", "CheckForUpdate1"})
        help->addAction(a[name]);

    EditorPopup_ = new QMenu(this);
    EditorPopup_->setObjectName(QStringLiteral("EditorPopup"));
    connect(EditorPopup_, &QMenu::aboutToShow, this,
            [this] { Actions_->UpdateMenu(EditorPopup_); });
    EditorPopup_->addAction(a["FileCloseCmd"]);
    EditorPopup_->addSeparator();
    for (const char* name : {"EditCutCmd", "EditCopyCmd", "EditPasteCmd", "EditSelectAllCmd"})
        EditorPopup_->addAction(a[name]);
    EditorPopup_->addSeparator();
    EditorPopup_->addAction(a["MessageWindow1"]);
    EditorPopup_->addAction(a["EditorReadOnly1"]);

    // The Open button's drop-down: ten items made once, shown as the history fills.
    HistoryDropDown_ = new QMenu(this);
    HistoryDropDown_->setObjectName(QStringLiteral("HistoryDropDown"));
    for (int i = 0; i < TFileHistory::Size; ++i) {
        QAction* item = HistoryDropDown_->addAction(QString());
        item->setStatusTip(QStringLiteral("Previously opened file history"));
        item->setVisible(false);
        connect(item, &QAction::triggered, this,
                [this, item] { HistoryClick(item->data().toString()); });
    }

    RescuePopupMenu_ = new QMenu(this);
    RescuePopupMenu_->setObjectName(QStringLiteral("RescuePopupMenu"));
    RescuePopupMenu_->addAction(a["MenuItem00"]);
    RescuePopupMenu_->addAction(a["MenuItemPC"]);
}

void TfrmVantrix::CreateToolBar() {
    auto* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 1px; }"));
    struct TButton {
        const char* Action;
        const char* Icon;
        const char* Hint;           // a button hint of its own, where it differs from the action's
        const char* Name = nullptr; // the button's own name; else "tbtn" + the action's
    };
    const TButton buttons[] = {
        {"FileNewCmd", "New", nullptr},
        {"FileOpenCmd", "Open", nullptr},
        {"FileSaveCmd", "Save", nullptr},
        {"FileSaveAllCmd", "SaveAll", nullptr},
        {"FileSaveAsCmd", "SaveAs", nullptr},
        {"FileCloseCmd", "Close", nullptr},
        {nullptr, nullptr, nullptr},
        {"FilePrintCmd", "Print", nullptr},
        {nullptr, nullptr, nullptr},
        {"EditCutCmd", "Cut", nullptr},
        {"EditCopyCmd", "Copy", nullptr},
        {"EditPasteCmd", "Paste", nullptr},
        {"EditUndoCmd", "Undo", nullptr},
        {"EditRedoCmd", "Redo", nullptr},
        {nullptr, nullptr, nullptr},
        {"EditFindCmd", "Find", nullptr},
        {"EditReplaceCmd", "Replace", nullptr},
        {nullptr, nullptr, nullptr},
        {"DebugTraceIntoCmd", "TraceInto", "Trace into any call instruction", "tbtnStepInto"},
        {"DebugStepOverCmd", "StepOver", "Step over any call instruction", "tbtnStepOver"},
        {"DebugRunCmd", "Run", "Run program", "tbtnRun"},
        {"DebugRunHereCmd", "RunHere", "Run program till the current line", "tbtnRunHere"},
        {nullptr, nullptr, nullptr},
        {"DebugTerminateCmd", "Terminate", "Terminate debug mode", "tbtnTerminate"},
        {"DebugReloadCmd", "Reload", "Reload the file into debug mode", "tbtnReload"},
        {"DebugHotRescueCmd", "HotRescue", "Regenerate the screen lines", "ToolButton29"},
        {nullptr, nullptr, nullptr},
        {"FileExitCmd", "Exit", nullptr},
    };
    for (const TButton& b : buttons) {
        if (!b.Action) {
            bar->addSeparator();
            continue;
        }
        QAction* action = (*Actions_)[QString::fromLatin1(b.Action)];
        action->setIcon(ToolIcon(QString::fromLatin1(b.Icon)));
        auto* button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setToolTipDuration(10000);
        button->setFocusPolicy(Qt::NoFocus); // the keyboard stays with the page or the screen
        const QString name = QString::fromLatin1(b.Action);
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
            connect(action, &QAction::changed, button, applyHint);
        }
        if (name == "FileOpenCmd") {
            button->setMenu(HistoryDropDown_);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setFixedSize(37, 24);
        } else if (name == "DebugHotRescueCmd") {
            button->setMenu(RescuePopupMenu_);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setFixedSize(37, 24);
        } else {
            button->setFixedSize(25, 24);
        }
        bar->addWidget(button);
    }
}

} // namespace vantrix::shell
