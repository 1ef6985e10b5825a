// The main window: enabling rules, pages, file commands and history, Compile with its
// message window, list and object pages.

#include "common/services.h"
#include "core/text/source_codec.h"
#include "shell/file_history.h"
#include "shell/file_io.h"
#include "shell/highlighter.h"
#include "shell/hints.h"
#include "shell/main_window.h"
#include "shell_test_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <utility>

using namespace vantrix::shell;
namespace ui = vantrix::ui;

namespace {
// Creates or truncates a fixture in the temporary directory and returns its full path. A failed
// open or a short write stops the whole run through qFatal, because every later check would
// otherwise compare the wrong bytes.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}
// An absent or unopenable file gives an empty array, so a comparison with expected content fails
// instead of crashing.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// Recomputes every action's enabled state before reading one, because enabling is only refreshed
// by UpdateAll, as opening a menu does. The name must be one that the window registers.
bool Enabled(TfrmVantrix& w, const char* name) {
    w.Actions().UpdateAll();
    return w.Actions()[QString::fromLatin1(name)]->isEnabled();
}
} // namespace

// Drives a real main window, its file history and a few helper functions through their public
// commands. Files live in temporary directories, and scripted prompts answer in place of dialogs
// wherever a test installs them.
class ShellWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so every later test that measures or renders text does so
    // with the substitutions in place.
    void initTestCase() { InstallFontSubstitutions(); }

    void enablingRulesFollowPagesAndDebugMode() {
        TfrmVantrix w;
        // Each row gives one action's expected enabled state in three situations: no page open,
        // one page open, and debug mode on with that page still open.
        struct TRow {
            const char* Action;
            bool NoPage, Page, Debug;
        };
        const TRow rows[] = {
            {"FileNewCmd", true, true, false},          {"FileOpenCmd", true, true, false},
            {"FileSaveAsCmd", false, true, false},      {"FileCloseCmd", false, true, false},
            {"FileCloseAllCmd", false, true, false},    {"FilePrintCmd", false, true, false},
            {"FileExportRTFCmd", false, true, false},   {"FilePrinterSetupCmd", true, true, true},
            {"FileExitCmd", true, true, true},          {"EditSelectAllCmd", false, true, false},
            {"EditFindCmd", false, true, false},        {"EditFindAgainCmd", false, false, false},
            {"Compile1", false, true, false},           {"DebugMode1", false, true, false},
            {"ListFile1", false, true, false},          {"ObjectFile1", false, true, false},
            {"DebugTerminateCmd", false, false, true},  {"DebugBreakpointCmd", false, false, true},
            {"ShowPorts1", false, false, true},         {"PageFWDCmd", true, true, false},
            {"SyntaxHighlighting1", false, true, true},
        };
        // With no page, only New, Open, Printer Setup, Exit and page forward are on, and the
        // window is in simple mode with its startup title.
        for (const TRow& row : rows)
            QVERIFY2(Enabled(w, row.Action) == row.NoPage, row.Action);
        QVERIFY(w.SimpleMode());
        QCOMPARE(w.windowTitle(), QStringLiteral("Vantrix Microprocessor Simulator"));

        // An empty name opens a new untitled page. The title then names that page, as checked
        // after the first edit.
        TEditor* editor = w.OpenEditorPage(QString(), false);
        QVERIFY(editor);
        for (const TRow& row : rows)
            QVERIFY2(Enabled(w, row.Action) == row.Page, row.Action);
        // Save depends on the page being modified: it is off on the fresh page and turns on after
        // the first insert.
        QVERIFY(!Enabled(w, "FileSaveCmd"));
        editor->insert(QStringLiteral("NOP"));
        QVERIFY(Enabled(w, "FileSaveCmd"));
        QVERIFY(!w.SimpleMode());
        QCOMPARE(w.windowTitle(), QStringLiteral("Vantrix \u00B5p Simulator - Untitled 1"));

        // Debug mode turns the file and edit commands off and the debugger commands on. Save stays
        // off even though the page is now modified.
        w.Machine.DebugModeActive = true;
        for (const TRow& row : rows)
            QVERIFY2(Enabled(w, row.Action) == row.Debug, row.Action);
        QVERIFY(!Enabled(w, "FileSaveCmd"));
        // A busy debugger turns off the breakpoint command, on top of what debug mode alone
        // allows.
        w.Machine.DebuggerBusy = 1;
        QVERIFY(!Enabled(w, "DebugBreakpointCmd"));
        w.Machine.DebuggerBusy = 0;
        w.Machine.DebugModeActive = false;
        QVERIFY(Enabled(w, "FileCloseCmd"));
        editor->setModified(false);
    }

    void newPagesTakeTheSmallestFreeNumber() {
        QTemporaryDir dir;
        TfrmVantrix w;
        for (int i = 0; i < 3; ++i)
            w.FileNewCmdExecute();
        // Pages are Untitled 1, 2 and 3 at indexes 0 to 2, so index 1 is Untitled 2. Closing it
        // leaves a gap that the next new page fills.
        w.PageControl()->setCurrentIndex(1);
        w.FileCloseCmdExecute(); // leaves Untitled 1 and Untitled 3
        w.FileNewCmdExecute();
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 2"));
        // A file named like a new page blocks that number too.
        w.OpenEditorPage(WriteFile(dir, "Untitled 4", "NOP\n"), false);
        // Open pages now hold numbers 1, 2 and 3 plus a file named Untitled 4. The smallest number
        // still free is therefore 5.
        w.FileNewCmdExecute();
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 5"));
        // A numbered new page has no file on disk yet, and status panel 2 shows the insert mode.
        QVERIFY(w.ActiveEditor()->NeverSaved);
        QCOMPARE(w.PanelText(2), QStringLiteral("Insert"));
        // An ampersand in a file name is part of the name, not a hidden accelerator.
        w.OpenEditorPage(WriteFile(dir, "Untitled& 6", "NOP\n"), false);
        // The pages hold numbers 1 to 5 and a file called "Untitled& 6". That name differs from
        // "Untitled 6", so 6 is still free and is taken.
        w.FileNewCmdExecute();
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 6"));
    }

    void pageSwitchingWrapsAround() {
        TfrmVantrix w;
        w.PageStep(1); // no page: only a beep
        for (int i = 0; i < 3; ++i)
            w.FileNewCmdExecute();
        // Each new page becomes active, so the third sits at index 2. Stepping forward from the
        // last index wraps to 0, and stepping back from 0 wraps to the last.
        QCOMPARE(w.PageControl()->currentIndex(), 2);
        w.PageStep(1);
        QCOMPARE(w.PageControl()->currentIndex(), 0);
        w.PageStep(-1);
        QCOMPARE(w.PageControl()->currentIndex(), 2);
    }

    void historyPromotesAndDropsTheOldest() {
        TFileHistory h;
        // Each add puts its path at the front. After ten adds the newest, /f10, is first and the
        // list is full.
        for (int i = 1; i <= 10; ++i)
            h.AddToFileHistory(QStringLiteral("/f%1").arg(i));
        QCOMPARE(h.Items().size(), 10);
        QCOMPARE(h.Items().first(), QStringLiteral("/f10"));
        h.AddToFileHistory(QStringLiteral("/f11")); // the oldest, /f1, drops out
        QCOMPARE(h.Items().size(), 10);
        QCOMPARE(h.Items().first(), QStringLiteral("/f11"));
        QCOMPARE(h.Items().last(), QStringLiteral("/f2"));
        // Re-opening the fifth moves it up and shifts the four above it down.
        h.AddToFileHistory(QStringLiteral("/f7"));
        // /f7 was fifth (f11, f10, f9, f8, f7). It moves to the front and the four above it shift
        // down one, while /f6 and everything below keep their places.
        QCOMPARE(h.Items().mid(0, 6), (QStringList{"/f7", "/f11", "/f10", "/f9", "/f8", "/f6"}));
        QCOMPARE(h.Items().size(), 10);

        // A vanished file: its item goes at once, its slot stays empty until a promotion.
        h.RemoveMissing(QStringLiteral("/f10"));
        // After the promotion of /f7, slot 2 held /f10. Removing /f10 shortens the item list at
        // once but leaves that slot blank.
        QCOMPARE(h.Items().size(), 9);
        QVERIFY(h.Slots()[2].isEmpty());
        // Promoting /f9 takes it to slot 0 and the entries close up behind it. With nine items
        // left, the blank moves to the last slot, 9.
        h.PromoteInFileHistory(QStringLiteral("/f9"));
        QCOMPARE(h.Slots()[0], QStringLiteral("/f9"));
        QCOMPARE(h.Slots()[1], QStringLiteral("/f7"));
        QCOMPARE(h.Slots()[2], QStringLiteral("/f11"));
        QVERIFY(h.Slots()[9].isEmpty());
    }

    // Names that differ only in case are two files where the file system says so.
    void aShortMessageKeepsItsCaptionWhole() {
        // The frame draws the caption beside its icon and buttons: the box leaves room for it
        // even when its own text is one word.
        int width = 0, needed = 0;
        // The box is modal, so the check runs from the event loop once the box is up. It measures
        // the title in bold on the application font, adds a fixed margin, reads the box width, and
        // accepts the box so the call below returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Without a modal message box both values stay at zero, and the first check below
            // fails.
            if (!box) return;
            QFont bold = QApplication::font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 160;
            width = box->width();
            box->accept();
        });
        // No scripted handler is installed in this test, so this one-word message raises a real
        // modal box, which the timer above inspects.
        vantrix::ui::ShowMessageBox(QStringLiteral("HLT"), vantrix::TMessageKind::mkInformation,
                                    false);
        QVERIFY(needed > 0);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    void historyComparesNamesAsTheFileSystemDoes() {
        TFileHistory h;
        // Two spellings of one path differing only in case. On Windows and macOS the second
        // replaces the first; elsewhere both stay, the newest first.
        h.AddToFileHistory(QStringLiteral("/work/Lab.asm"));
        h.AddToFileHistory(QStringLiteral("/work/lab.asm"));
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        QCOMPARE(h.Items(), QStringList{QStringLiteral("/work/lab.asm")});
#else
        QCOMPARE(h.Items(), (QStringList{"/work/lab.asm", "/work/Lab.asm"}));
        // On a case-sensitive system removal matches exactly, so a third spelling removes neither
        // item.
        h.RemoveMissing(QStringLiteral("/work/LAB.asm"));
        QCOMPARE(h.Items().size(), 2);
#endif
    }

    void historyClickOnAMissingFileRemovesIt() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString kept = WriteFile(dir, "kept.asm", "NOP\n");
        const QString gone = dir.filePath("gone.asm");
        w.OpenFiles({kept, gone}, false); // the missing file opens no page but enters the history
        QCOMPARE(w.PageCount(), 1);
        // Both paths are in the reopen menu. The drop-down shows its second action while two
        // entries exist, and hides it once one entry goes.
        QCOMPARE(w.ReOpenMenu()->actions().size(), 2);
        QVERIFY(w.HistoryDropDown()->actions()[1]->isVisible());
        QVERIFY(!w.HistoryDropDown()->actions()[2]->isVisible());

        // Clicking an entry whose file no longer exists raises one error box with the path and
        // drops the entry from the history menus; no page opens.
        w.HistoryClick(gone);
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Text,
                 QStringLiteral("The specified file (") + gone + QStringLiteral(") NOT found !"));
        QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkError);
        QCOMPARE(w.ReOpenMenu()->actions().size(), 1);
        QVERIFY(!w.HistoryDropDown()->actions()[1]->isVisible());

        // A file that exists opens a second page and moves to the front of the history.
        w.HistoryClick(kept);
        QCOMPARE(w.PageCount(), 2);
        QCOMPARE(w.History.Items().first(), kept);
    }

    void openDialogTakesANewNameOnlyWhenTheUserAgrees() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        const QString existing = WriteFile(dir, "old.asm", "NOP\n");
        const QString typed = dir.filePath("new.a85");
        struct TRow {
            QString Name;
            QMessageBox::StandardButton Answer;
            bool Accepted;
        };
        // An existing file is accepted without a question. A typed name that does not exist is
        // asked about, and only the answer Yes accepts it.
        const TRow rows[] = {{existing, QMessageBox::No, true},
                             {typed, QMessageBox::No, false},
                             {typed, QMessageBox::Yes, true}};
        for (const TRow& row : rows) {
            ui::TOpenDialog dialog(nullptr, QStringLiteral("Open a text file ..."), dir.path(),
                                   QStringLiteral("All files (*)"));
            dialog.selectFile(row.Name);
            auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            // The Open button is enabled even for a name that does not exist yet, so accepting it
            // is possible from the dialog.
            QVERIFY(buttons && buttons->button(QDialogButtonBox::Open)->isEnabled());
            // Clearing the queue first keeps an unused answer from leaking into the next row. The
            // first row asks nothing, so its No would otherwise still be waiting.
            prompts.Answers.clear();
            prompts.Answers.enqueue(row.Answer);
            dialog.accept();
            QVERIFY2((dialog.result() == QDialog::Accepted) == row.Accepted, qPrintable(row.Name));
            if (row.Accepted) QCOMPARE(dialog.selectedFiles(), QStringList{row.Name});
        }
        // Only the new name is asked about; nothing is created.
        QCOMPARE(prompts.Questions.size(), 2);
        QCOMPARE(prompts.Questions[0],
                 typed + QStringLiteral("\nThis file does not exist.\nCreate the file?"));
        // Agreeing in the dialog only accepts the name. The file is created later, when the window
        // opens it.
        QVERIFY(!QFile::exists(typed));

        // The agreed name becomes an empty file on a page of its own, and enters the history.
        TfrmVantrix w;
        // The queued open result names the new file, as if the dialog had returned it.
        prompts.OpenResults.enqueue({{typed}, false});
        w.FileOpenCmdExecute();
        QCOMPARE(w.PageCount(), 1);
        QCOMPARE(w.ActiveEditor()->FileName, typed);
        // Opening creates the file empty on disk, so the page counts as saved and no box is
        // raised.
        QVERIFY(!w.ActiveEditor()->NeverSaved);
        QCOMPARE(ReadBytes(typed), QByteArray());
        QVERIFY(QFile::exists(typed));
        QVERIFY(prompts.Shown.isEmpty());
        QCOMPARE(w.History.Items(), QStringList{typed});
        // Opening also records the file's directory as the starting folder for the next dialog.
        QCOMPARE(w.Settings.LastFileDirectory, dir.path());

        // The default extension follows the chosen type.
        ui::TOpenDialog dialog(nullptr, QStringLiteral("Open a text file ..."), dir.path(),
                               QStringLiteral("*.a85 (*.a85);;*.asm (*.asm);;All files (*)"));
        // With the first filter selected, the default suffix is that filter's extension.
        QCOMPARE(dialog.defaultSuffix(), QStringLiteral("a85"));
        const QStringList types = dialog.nameFilters();
        const QString expected[] = {"a85", "asm", "a85"};
        // Types are reported in the order 1, 2, 0. The catch-all type gives a85 even though asm
        // was chosen just before it, so it does not keep the previous choice.
        for (int i : {1, 2, 0}) {
            emit dialog.filterSelected(types[i]); // as the type box reports a choice
            QCOMPARE(dialog.defaultSuffix(), expected[i]);
        }
    }

    void saveKeepsEncodingAndLineEndings() {
        QTemporaryDir dir;
        TfrmVantrix w;
        const QByteArray original = "; caf\xE9\r\nNOP\r\n"; // Latin-1, CR LF
        const QString path = WriteFile(dir, "latin.asm", original);
        TEditor* editor = w.OpenEditorPage(path, false);
        // The file holds a high byte that does not form valid UTF-8 here, and the page reports
        // Latin-1.
        QCOMPARE(editor->Encoding, TSourceEncoding::seLatin1);
        editor->setCursorPosition(2, 0);
        editor->insert(QStringLiteral("HLT\r\n"));
        w.FileSaveCmdExecute();
        QVERIFY(!editor->isModified());
        QCOMPARE(ReadBytes(path), original + "HLT\r\n");
    }

    void saveToAReadOnlyFileAsks() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir, "ro.asm", "NOP\n");
        // Read permission only, for owner and user: the file is not writable.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        TEditor* editor = w.OpenEditorPage(path, false);
        editor->insert(QStringLiteral("HLT\n"));

        // Answering No cancels the save with an information box. The file keeps its bytes and the
        // page stays modified.
        prompts.Answers.enqueue(QMessageBox::No);
        w.FileSaveCmdExecute();
        QCOMPARE(prompts.Questions.size(), 1);
        QCOMPARE(prompts.Questions[0],
                 QStringLiteral("The file \"") + path +
                     QStringLiteral("\" is readonly.\r\n\nDou you still want to save ?"));
        QCOMPARE(prompts.Shown.last().Text, QStringLiteral("File saving process canceled !"));
        QCOMPARE(prompts.Shown.last().Kind, vantrix::TMessageKind::mkInformation);
        QCOMPARE(ReadBytes(path), QByteArray("NOP\n"));
        QVERIFY(editor->isModified());

        // Answering Yes writes the file anyway and leaves it writable by its owner.
        prompts.Answers.enqueue(QMessageBox::Yes);
        w.FileSaveCmdExecute();
        QCOMPARE(ReadBytes(path), QByteArray("HLT\nNOP\n"));
        QVERIFY(QFile::permissions(path) & QFile::WriteOwner);
        QVERIFY(!editor->isModified());

        // A file without any permission bits is read-only too, not unreadable.
        QFile::setPermissions(path, QFile::Permissions());
        // The editing caret stays at the start, so this new line also goes first. The question
        // count rising to 3 shows that a file with no permission bits still gets the read-only
        // question, not a read failure.
        editor->insert(QStringLiteral("EI\n"));
        prompts.Answers.enqueue(QMessageBox::Yes);
        w.FileSaveCmdExecute();
        QCOMPARE(prompts.Questions.size(), 3);
        QVERIFY(!editor->isModified());
        QVERIFY(QFile::permissions(path) & QFile::WriteOwner);
    }

    void aFailedWriteLeavesTheOldFile() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QByteArray original = "MVI A,1\nHLT\n";
        const QString path = WriteFile(dir, "keep.asm", original);
        TEditor* editor = w.OpenEditorPage(path, false);
        // 200,000 characters need more than one chunk, so the writer below receives a second call.
        editor->setText(QString(200000, QLatin1Char('x'))); // several chunks
        // A disk that fills up after the first chunk.
        int calls = 0;
        // The replacement writer writes the first chunk whole and then only half of each later
        // chunk. The old writer is put back right after the save so later tests write normally.
        const TChunkWriter previous =
            SetChunkWriter([&calls](QIODevice& device, const char* data, qint64 size) {
                return ++calls == 1 ? device.write(data, size) : device.write(data, size / 2);
            });
        w.FileSaveCmdExecute();
        SetChunkWriter(previous);
        // Although the first chunk was written in full, the target still holds its original bytes.
        // The page stays modified, and one error box names the path.
        QCOMPARE(ReadBytes(path), original);
        QVERIFY(editor->isModified());
        QCOMPARE(prompts.Shown.size(), 1);
        QVERIFY(prompts.Shown[0].Text.startsWith(QStringLiteral("Cannot create file \"") + path +
                                                 QStringLiteral("\". ")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.asm"}); // no leftovers
    }

    // Each row scripts one answer to the save question. It states whether the window may then
    // close and whether the modified file ends up saved.
    void closeQueryAnswers_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("mayClose");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes saves") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("no discards") << int(QMessageBox::No) << true << false;
        QTest::newRow("cancel keeps the window") << int(QMessageBox::Cancel) << false << false;
    }
    void closeQueryAnswers() {
        QFETCH(int, answer);
        QFETCH(bool, mayClose);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir, "q.asm", "NOP\n");
        w.OpenEditorPage(path, false)->insert(QStringLiteral("HLT\n"));
        w.FileNewCmdExecute(); // unmodified: not asked about
        prompts.Answers.enqueue(QMessageBox::StandardButton(answer));
        QCOMPARE(w.CloseQuery(), mayClose);
        // Only the modified page is asked about, whatever the answer. Cancel makes CloseQuery
        // return false.
        QCOMPARE(prompts.Questions, QStringList{QStringLiteral("Save changes to file \"") + path +
                                                QStringLiteral("\" ?")});
        // HLT was inserted at the start of the page, so a save writes it before the original NOP.
        QCOMPARE(ReadBytes(path) == "HLT\nNOP\n", saved);
    }

    void closeAllStopsOnCancelAndCloseSelectsTheRightPage() {
        TScriptedPrompts prompts;
        TfrmVantrix w;
        for (int i = 0; i < 3; ++i)
            w.FileNewCmdExecute();
        w.PageControl()->setCurrentIndex(0);
        w.FileCloseCmdExecute(); // the first closed: the last becomes active
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 3"));
        // EditorAt(0) is now Untitled 2, which becomes the only modified page. Close All starts
        // from the active Untitled 3, which closes without a question.
        w.EditorAt(0)->insert(QStringLiteral("NOP"));
        // Cancel on one page's question stops the whole Close All and leaves the remaining pages
        // open.
        prompts.Answers.enqueue(QMessageBox::Cancel);
        w.FileCloseAllCmdExecute();
        QCOMPARE(w.PageCount(), 1); // Untitled 3 closed, then Cancel on Untitled 2
        // No discards the change, so the second Close All empties the window. The window returns
        // to simple mode with the startup status text and title.
        prompts.Answers.enqueue(QMessageBox::No);
        w.FileCloseAllCmdExecute();
        QCOMPARE(w.PageCount(), 0);
        QVERIFY(w.SimpleMode());
        QCOMPARE(w.SimpleText(), QStringLiteral(" ready ..."));
        QCOMPARE(w.windowTitle(), QStringLiteral("Vantrix Microprocessor Simulator"));
    }

    void saveAsOfANewPage() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        TEditor* editor = w.OpenEditorPage(QString(), false);
        editor->insert(QStringLiteral("NOP\n"));
        w.FileSaveCmdExecute(); // dialog cancelled: nothing changes
        QVERIFY(editor->NeverSaved);
        QVERIFY(w.History.Items().isEmpty());
        const QString path = dir.filePath("named.asm");
        // With a scripted name, saving a never-saved page acts as Save As. The page takes the
        // path, the tab shows only the file name, the path enters the history, and the text is
        // written.
        prompts.SaveNames.enqueue(path);
        w.FileSaveCmdExecute();
        QVERIFY(!editor->NeverSaved);
        QCOMPARE(editor->FileName, path);
        QCOMPARE(w.PageControl()->tabText(0), QStringLiteral("named.asm"));
        QCOMPARE(w.History.Items(), QStringList{path});
        QCOMPARE(ReadBytes(path), QByteArray("NOP\n"));
    }

    void compileReportsErrorsAndJumpsToTheLine() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        // The window is shown so that the visibility checks on the message window reflect real
        // state.
        w.show();
        const QString path = WriteFile(dir, "bad.asm",
                                       "        Org 2000H\n        MVI A,1\n        FOO A\n"
                                       "        NOP\n        BAR\n        HLT\n");
        TEditor* editor = w.OpenEditorPage(path, false);
        w.Compile1Click();
        QVERIFY(!w.CompileOK());
        // One summary row plus one row per error: 1 + 2 = 3.
        QCOMPARE(w.lstbxErrMsg->count(), 3);
        QCOMPARE(w.lstbxErrMsg->item(0)->text(), QStringLiteral("[ Last compiled \"") + path +
                                                     QStringLiteral("\"   with  2  error(s) ]"));
        QVERIFY(w.lstbxErrMsg->isVisible());
        QCOMPARE(w.lstbxErrMsg->currentRow(), 0);
        // Errors show the message window and check its menu item. No box is raised.
        QVERIFY(w.Actions()["MessageWindow1"]->isChecked());
        QVERIFY(prompts.Shown.isEmpty());
        // Error rows begin with the 1-based source line, so FOO on the third line reads Line(3).
        QVERIFY(w.lstbxErrMsg->item(1)->text().startsWith(QStringLiteral("Line(3)")));

        // Enter on line 0 does nothing; on an error line it paints and moves to that line.
        w.lstbxErrMsg->setFocus();
        // Row 0 is the summary, so Return there leaves the editor unmarked.
        QTest::keyClick(w.lstbxErrMsg, Qt::Key_Return);
        QCOMPARE(editor->ErrorLine(), -1);
        w.lstbxErrMsg->setCurrentRow(1);
        QTest::keyClick(w.lstbxErrMsg, Qt::Key_Return);
        QCOMPARE(editor->CaretLine(), 2);
        QCOMPARE(editor->ErrorLine(), 2);
        // Moving the caret off the marked line takes the mark away, though not at once.
        editor->setCursorPosition(0, 0);
        QApplication::processEvents(); // the page paints and reports the move
        QApplication::processEvents(); // the line colours follow, after the paint
        QCOMPARE(editor->ErrorLine(), -1);

        // Esc hides the message window and unchecks its menu item.
        QTest::keyClick(w.lstbxErrMsg, Qt::Key_Escape);
        QVERIFY(w.lstbxErrMsg->isHidden());
        QVERIFY(!w.Actions()["MessageWindow1"]->isChecked());

        // After the compiled page is gone, a jump only beeps.
        editor->setModified(false);
        w.FileNewCmdExecute();
        w.PageControl()->setCurrentIndex(0);
        w.FileCloseCmdExecute();
        w.lstbxErrMsg->setCurrentRow(1);
        // The message rows still point at the page that is gone, so the jump leaves the remaining
        // Untitled 1 active.
        w.JumpToErrorLine();
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 1"));
    }

    void compileSuccessShowsTheBoxAndMayWriteTheFiles() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        // Output names take the source name up to its first dot: demo.test.asm gives demo.obj and
        // demo.lst.
        const QString path = WriteFile(dir, "demo.test.asm", "MVI A,05H\nJMP 2000H\nDb 'Hi'\n");
        w.OpenEditorPage(path, false);
        // The action is checkable, so triggering it turns the setting on from its default.
        w.Actions()["AutoGenerateFiles1"]->trigger();
        QVERIFY(w.Settings.AutoGenerateFiles);
        w.Compile1Click();
        // Success keeps the message window hidden, writes the summary row, and raises one
        // information box.
        QVERIFY(w.CompileOK());
        QVERIFY(w.lstbxErrMsg->isHidden());
        // MVI with its operand takes 2 bytes, JMP with an address 3, and the two characters of Db
        // 2, giving 7 in all.
        QCOMPARE(w.lstbxErrMsg->item(0)->text(),
                 QStringLiteral("[ Last compiled \"") + path +
                     QStringLiteral(
                         "\"   is compiled successfully with a object code length of 7 byte(s) ]"));
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkInformation);
        QVERIFY(prompts.Shown[0].Text.contains(QStringLiteral("Object code length : 7 byte(s)")));
        // With automatic generation on, the object file is written as hex text ending in CR LF,
        // and the list file is written beside it.
        QCOMPARE(ReadBytes(dir.filePath("demo.obj")), QByteArray("3E05C300204869\r\n"));
        QVERIFY(QFile::exists(dir.filePath("demo.lst")));
    }

    void listAndObjectPages() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir, "demo.asm", "MVI A,05H\nJMP 2000H\nDb 'Hi'\n");
        w.OpenEditorPage(path, false);
        // Asking for the object file assembles the active source. The result opens on a new page
        // that takes the source's name with the .obj extension and has no highlighter.
        w.ObjectFile1Click();
        QCOMPARE(w.PageCount(), 2);
        TEditor* page = w.ActiveEditor();
        QCOMPARE(page->FileName, dir.filePath("demo.obj"));
        QCOMPARE(w.PageControl()->tabText(1), QStringLiteral("demo.obj"));
        QCOMPARE(page->text(), QStringLiteral("3E05C300204869\r\n"));
        // The page is modified and never written, so its content lives only in the editor until it
        // is saved.
        QVERIFY(page->isModified());
        QVERIFY(!page->lexer());
        QVERIFY(!QFile::exists(dir.filePath("demo.obj"))); // nothing written until saved
        QVERIFY(prompts.Shown.isEmpty());

        w.PageControl()->setCurrentIndex(0);
        w.ListFile1Click();
        page = w.ActiveEditor();
        QCOMPARE(w.PageControl()->tabText(2), QStringLiteral("demo.lst"));
        // The three source lines give four lines on the list page.
        QCOMPARE(page->Lines().size(), 4);
        // Each listing line carries the line number, the address and the code bytes before the
        // source text.
        QVERIFY(page->Lines()[0].startsWith(QStringLiteral("    1  2000  3E05     MVI A,05")));

        // With a syntax error: only the box, no page.
        w.PageControl()->setCurrentIndex(0);
        // Appending an unknown mnemonic makes assembly fail, so the list request raises one error
        // box.
        w.ActiveEditor()->append(QStringLiteral("FOO\n"));
        w.ListFile1Click();
        QCOMPARE(w.PageCount(), 3);
        QCOMPARE(prompts.Shown.last().Text,
                 QStringLiteral("File has syntax error(s)\n\rCould NOT build a list file !"));
        QCOMPARE(prompts.Shown.last().Kind, vantrix::TMessageKind::mkError);
        for (int i = 0; i < w.PageCount(); ++i)
            w.EditorAt(i)->setModified(false);
    }

    void textbookDialectStatusPanelAndTheFilesBesideTheListFile() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        // The dialect panel is blank while the default dialect is in use.
        QCOMPARE(w.DialectPanelText(), QString());
        const QString path = WriteFile(dir, "lab.asm", "START:\tLXI H,2050H\n\tHLT\n\tEND\n");
        w.OpenEditorPage(path, false);
        w.Compile1Click();
        QVERIFY(!w.CompileOK()); // the default dialect refuses the textbook spelling

        // Switching to the Intel dialect names it in the panel, and the same source now assembles.
        w.ApplyDialect(vantrix::TDialect::dlIntel);
        QCOMPARE(w.DialectPanelText(), QStringLiteral("Intel dialect"));
        // The hex page holds Intel hex text, a record for the code and then the end record, each
        // ending in CR LF.
        w.HexFile1Click();
        QCOMPARE(w.PageControl()->tabText(1), QStringLiteral("lab.hex"));
        QCOMPARE(w.ActiveEditor()->text(),
                 QStringLiteral(":0420000021502076D5\r\n:00000001FF\r\n"));
        w.PageControl()->setCurrentIndex(0);
        // The source listing separates code bytes with blanks, unlike the list page above.
        w.SourceListing1Click();
        QVERIFY(w.ActiveEditor()->Lines()[0].startsWith(
            QStringLiteral("    1  2000  21 50 20     START:")));
        w.PageControl()->setCurrentIndex(0);
        w.SymbolFile1Click();
        // The symbol file gives each label with its address, here START at 2000.
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("2000 START\r\n"));

        // Automatic generation writes only the files asked for.
        w.PageControl()->setCurrentIndex(0);
        // The first trigger turns automatic generation off again and the second asks for the
        // source listing too. The compile below then writes .lst and .prn but neither .hex nor
        // .sym.
        w.Actions()["AutoGenerateFiles1"]->trigger();
        w.Actions()["AutoGenerateListing1"]->trigger();
        QVERIFY(w.Settings.Assembler.AutoGenerateListing);
        w.Compile1Click();
        QVERIFY(w.CompileOK());
        QVERIFY(QFile::exists(dir.filePath("lab.lst")));
        QVERIFY(QFile::exists(dir.filePath("lab.prn")));
        QVERIFY(!QFile::exists(dir.filePath("lab.hex")));
        QVERIFY(!QFile::exists(dir.filePath("lab.sym")));

        // A source named like its source listing is never replaced by it.
        const QString listing = WriteFile(dir, "rec.prn", "START:\tLXI H,2050H\n\tHLT\n");
        w.OpenEditorPage(listing, false);
        // Assembling rec.prn would write its source listing onto rec.prn itself, so the compile
        // fails and the file keeps its length.
        w.Compile1Click();
        QVERIFY(!w.CompileOK());
        QCOMPARE(QFile(listing).size(), qint64(strlen("START:\tLXI H,2050H\n\tHLT\n")));
        w.ActiveEditor()->setModified(false);

        // Returning to the default dialect empties the panel, and the assembler's dialect follows.
        w.ApplyDialect(vantrix::TDialect::dlDefault);
        QCOMPARE(w.DialectPanelText(), QString());
        QCOMPARE(w.Assembler().Dialect, vantrix::TDialect::dlDefault);
        for (int i = 0; i < w.PageCount(); ++i)
            w.EditorAt(i)->setModified(false);
    }

    void highlightingAndReadOnlyToggles() {
        TfrmVantrix w;
        TEditor* editor = w.OpenEditorPage(QString(), false);
        // A new page starts with its lexer attached.
        QVERIFY(editor->lexer());
        w.Actions().UpdateAll(); // as opening the Edit menu does
        // Each trigger toggles the highlighter: the first removes the lexer and the second
        // attaches it again.
        w.Actions()["SyntaxHighlighting1"]->trigger();
        QVERIFY(!editor->lexer());
        w.Actions()["SyntaxHighlighting1"]->trigger();
        QVERIFY(editor->lexer());
        // Read-only mode is reported in status panel 3.
        w.Actions()["EditorReadOnly1"]->trigger();
        QVERIFY(editor->isReadOnly());
        QCOMPARE(w.PanelText(3), QStringLiteral("ReadOnly"));
    }

    void newLinesCopyTheIndentAsWritten() {
        // Blanks stay blanks: the assembler skips only blanks, so a tab here would make
        // the next line "Not a command".
        TfrmVantrix w;
        TEditor* editor = w.OpenEditorPage(QString(), false);
        // The cases are eight spaces, a tab followed by a space, and no indent at all.
        const struct {
            QString line;
            QString indent;
        } cases[] = {{"        MOV A,B", "        "}, {"\t MVI A,5", "\t "}, {"NOP", ""}};
        for (const auto& c : cases) {
            editor->setText(c.line);
            // The caret is at the end of the line, so Return splits nothing off and the new line
            // holds only the copied indent.
            editor->setCursorPosition(0, int(c.line.size()));
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(editor->text(1), c.indent);
            QCOMPARE(editor->CaretLine(), 1);
            editor->undo(); // one step takes back the line and its indent
            QCOMPARE(editor->text(), c.line);
        }
    }

    // ---- what a file holds comes back whole -----------------------------------------------

    void filesKeepEveryByteTheirEncodingAndTheirMark_data() {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("saved"); // after "HLT" typed at the very end
        QTest::addColumn<bool>("warned");      // opened read-only with a warning
        // 2048 bytes of NUL and letters. The NUL bytes make the page open read-only with a
        // warning.
        QByteArray binary;
        for (int i = 0; i < 512; ++i)
            binary += QByteArray("\0ABC", 4);
        QTest::newRow("NUL bytes") << binary << binary + "HLT" << true;
        // 12 bytes: the two-byte little-endian mark and NOP CR LF at two bytes per character. The
        // save must append HLT in the same encoding.
        const QByteArray utf16le("\xFF\xFE"
                                 "N\0O\0P\0\r\0\n\0",
                                 12);
        QTest::newRow("UTF-16 LE with its mark")
            << utf16le << utf16le + QByteArray("H\0L\0T\0", 6) << false;
        // 10 bytes: the big-endian mark and NOP LF, each character high byte first.
        const QByteArray utf16be("\xFE\xFF\0N\0O\0P\0\n", 10);
        QTest::newRow("UTF-16 BE with its mark")
            << utf16be << utf16be + QByteArray("\0H\0L\0T", 6) << false;
        // The UTF-8 mark stays in front of the saved text.
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBF; \xC3\xA9\nNOP\n")
            << QByteArray("\xEF\xBB\xBF; \xC3\xA9\nNOP\nHLT") << false;
        // A line exactly MaxEditableLineBytes long opens for editing. One byte more, in the next
        // row, opens read-only with a warning.
        const QByteArray longest(qsizetype(vantrix::text::MaxEditableLineBytes), 'A');
        QTest::newRow("a line as long as keys stay quick") << longest + "\n"
                                                           << longest + "\nHLT" << false;
        QTest::newRow("a longer line") << longest + "A" << longest + "AHLT" << true;
        // Latin-1 with CR LF line ends comes back byte for byte, with HLT added.
        QTest::newRow("Latin-1 with CR LF")
            << QByteArray("; caf\xE9\r\nNOP\r\n") << QByteArray("; caf\xE9\r\nNOP\r\nHLT") << false;
    }
    void filesKeepEveryByteTheirEncodingAndTheirMark() {
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, saved);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir, "file.asm", original);
        TEditor* editor = w.OpenEditorPage(path, false);
        QVERIFY(editor);
        QApplication::processEvents(); // the warning comes after the page
        QCOMPARE(editor->isReadOnly(), warned);
        QCOMPARE(prompts.Shown.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkWarning);
            QCOMPARE(editor->Utf8Text(), original); // nothing cut at the first NUL
            w.EditorReadOnly1Click();               // the user insists on editing it
        }
        // Moving to the document end puts HLT after everything, including any final line ending.
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        editor->insert(QStringLiteral("HLT"));
        w.FileSaveCmdExecute();
        QVERIFY(!editor->isModified());
        // The saved bytes match the row exactly, with mark, encoding and line ends included.
        QCOMPARE(ReadBytes(path), saved);
    }

    void aCharacterLatin1CannotHoldIsAskedAbout() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QByteArray original = "; caf\xE9\n";
        const QString path = WriteFile(dir, "latin.asm", original);
        TEditor* editor = w.OpenEditorPage(path, false);
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        // The euro sign has no Latin-1 byte, so saving in the page's encoding would lose it.
        editor->insert(QStringLiteral("; \u20AC 5\n"));

        prompts.Answers.enqueue(QMessageBox::No); // keep Latin-1: nothing is written
        w.FileSaveCmdExecute();
        QCOMPARE(prompts.Questions.size(), 1);
        // The question names Latin-1. No leaves the file as it was, keeps the page modified, and
        // ends with the cancel notice.
        QVERIFY(prompts.Questions[0].contains(QStringLiteral("Latin-1")));
        QCOMPARE(ReadBytes(path), original);
        QVERIFY(editor->isModified());
        QCOMPARE(prompts.Shown.last().Text, QStringLiteral("File saving process canceled !"));

        prompts.Answers.enqueue(QMessageBox::Yes); // as UTF-8, every character kept
        w.FileSaveCmdExecute();
        // Yes rewrites the whole file as UTF-8: é becomes two bytes and the euro sign three, and
        // the page's encoding switches to UTF-8.
        QCOMPARE(ReadBytes(path), QByteArray("; caf\xC3\xA9\n; \xE2\x82\xAC 5\n"));
        QVERIFY(!editor->isModified());
        QCOMPARE(editor->Encoding, TSourceEncoding::seUtf8);
    }

    void aSourceNamedLikeItsOwnOutputIsNeverOverwritten() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QByteArray source = "MVI A,05H\nHLT\n";
        w.Actions()["AutoGenerateFiles1"]->trigger();
        // Each source is named like one of the files that automatic generation writes for prog.
        for (const char* name : {"prog.lst", "prog.obj"}) {
            const QString path = WriteFile(dir, name, source);
            TEditor* editor = w.OpenEditorPage(path, false);
            prompts.Shown.clear();
            w.Compile1Click();
            // The compile stops before writing anything over the source: the file keeps its bytes
            // and the page stays unmodified.
            QCOMPARE(ReadBytes(path), source);
            QVERIFY(!editor->isModified());
            QVERIFY(!w.CompileOK());
            // The message window says why, as vantrix-cli does; nothing else is written.
            QVERIFY(prompts.Shown.isEmpty());
            // Two rows: the summary with one error, and an error row that names the source path.
            QCOMPARE(w.lstbxErrMsg->count(), 2);
            QVERIFY(w.lstbxErrMsg->item(0)->text().contains(QStringLiteral("with  1  error(s)")));
            QVERIFY(w.lstbxErrMsg->item(1)->text().contains(path));
            QVERIFY(!w.lstbxErrMsg->isHidden());
            // name[5] is the first letter of the extension. For prog.lst only that file is in the
            // folder; for prog.obj the earlier prog.lst is there as well, which makes two.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), name[5] == 'l' ? 1 : 2);
        }
        // On request the generated page would save over the source: no page is made.
        const int pages = w.PageCount();
        prompts.Shown.clear();
        w.ObjectFile1Click(); // the active page is prog.obj
        QCOMPARE(w.PageCount(), pages);
        QCOMPARE(prompts.Shown.size(), 1);
        QVERIFY(prompts.Shown[0].Text.contains(dir.filePath("prog.obj")));
    }

    void anAutomaticFileThatCannotBeWrittenSaysWhy() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir, "demo.asm", "MVI A,05H\nHLT\n");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("demo.lst"))); // in the way of the list file
        w.OpenEditorPage(path, false);
        w.Actions()["AutoGenerateFiles1"]->trigger();
        w.Compile1Click();
        // Assembly succeeds, as the summary row says, but a list file that cannot be written makes
        // the compile count as failed.
        QVERIFY(!w.CompileOK());
        QCOMPARE(w.lstbxErrMsg->item(0)->text(),
                 QStringLiteral("[ Last compiled \"") + path +
                     QStringLiteral(
                         "\"   is compiled successfully with a object code length of 3 byte(s) ]"));
        QCOMPARE(prompts.Shown.size(), 1); // the reason, no success box
        QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkError);
        QVERIFY(prompts.Shown[0].Text.startsWith(QStringLiteral("Cannot create file \"") +
                                                 dir.filePath("demo.lst") +
                                                 QStringLiteral("\". ")));
        // The fixed text around the path takes 23 characters. A length above path plus 24
        // therefore means the message carries a reason after them.
        QVERIFY(prompts.Shown[0].Text.size() > dir.filePath("demo.lst").size() + 24);
    }

    // A hand-over that arrives while a question or the Save As dialog is open: the question
    // stays about its own page.
    void aHandOverDuringASaveQuestionSavesTheAskedPage() {
        QTemporaryDir dir;
        // Runs the scripted action once, when the first question or save dialog opens, before
        // answering from the queues as usual. std::exchange clears the action before calling it,
        // so a prompt raised inside that action does not run it again.
        struct TArriving : TScriptedPrompts {
            std::function<void()> Meanwhile;
            QMessageBox::StandardButton Question(const QString& text,
                                                 QMessageBox::StandardButtons buttons) override {
                if (Meanwhile) std::exchange(Meanwhile, nullptr)();
                return TScriptedPrompts::Question(text, buttons);
            }
            QString SaveFileName(const QString& title, const QString& proposed,
                                 const QString& filter, int type) override {
                if (Meanwhile) std::exchange(Meanwhile, nullptr)();
                return TScriptedPrompts::SaveFileName(title, proposed, filter, type);
            }
        } prompts;
        TfrmVantrix w;
        const QString asked = WriteFile(dir, "asked.asm", "NOP\n");
        const QString arriving = WriteFile(dir, "arriving.asm", "HLT\n");
        TEditor* editor = w.OpenEditorPage(asked, false);
        editor->insert(QStringLiteral("EI\n"));
        // A hand-over of another file arrives while the close is asking about asked.asm.
        prompts.Meanwhile = [&] { w.ReceiveHandOver(arriving); };
        prompts.Answers.enqueue(QMessageBox::Yes);
        w.FileCloseCmdExecute();
        // Yes saves asked.asm, not the arriving page that became active meanwhile, and the
        // arriving file is left untouched.
        QCOMPARE(ReadBytes(asked), QByteArray("EI\nNOP\n"));
        QCOMPARE(ReadBytes(arriving), QByteArray("HLT\n"));
        QCOMPARE(w.PageCount(), 1); // the asked page closed, the arrived one stays
        QCOMPARE(w.ActiveEditor()->FileName, arriving);

        // Save As of a new page while a file arrives: the name goes to the new page.
        TEditor* fresh = w.OpenEditorPage(QString(), false);
        // The page is modified, so Save of this never-saved page opens the Save As dialog.
        fresh->insert(QStringLiteral("DI\n"));
        const QString named = dir.filePath("named.asm");
        prompts.SaveNames.enqueue(named);
        // A hand-over of asked.asm arrives while the Save As dialog is open.
        prompts.Meanwhile = [&] { w.ReceiveHandOver(asked); };
        w.FileSaveCmdExecute();
        QCOMPARE(fresh->FileName, named);
        QCOMPARE(ReadBytes(named), QByteArray("DI\n"));
        QCOMPARE(ReadBytes(asked), QByteArray("EI\nNOP\n"));
        // Three pages remain: arriving.asm, the newly named page, and asked.asm opened again with
        // its saved content.
        QCOMPARE(w.PageCount(), 3);
    }

    void dropsAreCopiesAndFoldersOpenNothing() {
        QTemporaryDir dir;
        TfrmVantrix w;
        TEditor* editor = w.OpenEditorPage(QString(), false);
        const QString file = WriteFile(dir, "dropped.asm", "NOP\n");
        QMimeData data;
        // The drop carries a folder and a file.
        data.setUrls({QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        // Offered both copy and move, the editor takes copy on entry and again on the drop.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &drop);
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCOMPARE(w.PageCount(), 2); // the file, not the folder
        QCOMPARE(w.ActiveEditor()->FileName, file);
        // The dropped file also enters the history.
        QCOMPARE(w.History.Items(), QStringList{file});
    }

    void aHandOverNamingAFifoOpensNothing() {
        QTemporaryDir dir;
        TfrmVantrix w;
        const QString fifo = dir.filePath("pipe.asm");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        w.ReceiveHandOver(fifo); // would wait for a writer if it were opened
        QCOMPARE(w.PageCount(), 0);
        QVERIFY(w.History.Items().isEmpty());
        // Reading the FIFO directly also fails with a reason instead of waiting.
        TTextFile file;
        QString reason;
        QVERIFY(!ReadTextFile(fifo, file, &reason));
        QVERIFY(!reason.isEmpty());
    }

    void windowKeysBelongToTheWindowCommands() {
        TScriptedPrompts prompts;
        TfrmVantrix w;
        w.show();
        // Waiting until the window is active lets key clicks reach its shortcuts.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        TEditor* editor = w.OpenEditorPage(QString(), false);
        editor->setText(QStringLiteral("MVI A,1\nHLT\n"));
        editor->setCursorPosition(1, 0);
        // Ctrl+L is Re&Load, disabled outside debug mode: the caret line stays.
        QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("MVI A,1\nHLT\n"));
        // The second keys of New, Save and Close.
        QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w.PageCount(), 2);
        QTest::keyClick(w.ActiveEditor(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.PageCount(), 1);
        // Open has two shortcuts, Ctrl+Shift+O first and then Ctrl+O.
        QCOMPARE(w.Actions()["FileOpenCmd"]->shortcuts(),
                 (QList<QKeySequence>{QKeySequence("Ctrl+Shift+O"), QKeySequence("Ctrl+O")}));
        QVERIFY(w.Actions()["FileSaveCmd"]->shortcuts().contains(QKeySequence("Ctrl+S")));
        // The editor still undoes by itself through the window's command.
        editor->setFocus();
        // One typed character undone with Ctrl+Z restores the text exactly.
        QTest::keyClicks(editor, QStringLiteral("X"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("MVI A,1\nHLT\n"));
        editor->setModified(false);
    }

    void thePageFontNeverDependsOnTheHighlighter() {
        TfrmVantrix w;
        TEditor* editor = w.OpenEditorPage(QString(), false);
        // Reads a style's font name through Scintilla into a zeroed 64-byte buffer, so the result
        // is always terminated.
        const auto styleFont = [editor](int style) {
            QByteArray name(64, '\0');
            editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, name.data());
            return QString::fromLatin1(name.constData());
        };
        const QString font = styleFont(0);
        QVERIFY(!font.isEmpty());
        // The loop toggles highlighting off and then on again. After each toggle, styles 0, 2, 6
        // and 32 must report the font that style 0 had at the start.
        for (int i = 0; i < 2; ++i) {
            w.Actions()["SyntaxHighlighting1"]->trigger();
            editor->setText(QStringLiteral("MVI A,1 ; x\n"));
            editor->recolor();
            for (int style : {0, 2, 6, 32})
                QCOMPARE(styleFont(style), font);
        }
        QVERIFY(editor->lexer());
        editor->setModified(false);
    }

    void tabsCloseWhatWasClickedAndShowTheirState() {
        TScriptedPrompts prompts;
        TfrmVantrix w;
        w.show();
        for (int i = 0; i < 3; ++i)
            w.FileNewCmdExecute();
        QTabBar* bar = w.PageControl()->tabBar();
        // A tab counts as marked when the centre pixel of its 8-pixel icon is not fully
        // transparent.
        const auto marked = [&](int index) {
            const QImage mark = w.PageControl()->tabIcon(index).pixmap(8).toImage();
            return mark.pixelColor(4, 4).alpha() > 0;
        };
        w.EditorAt(0)->insert(QStringLiteral("NOP"));
        QVERIFY(marked(0));
        QVERIFY(!marked(1));
        w.EditorAt(0)->setModified(false);
        QVERIFY(!marked(0));
        // The pop-up of an inactive tab: Close closes that tab.
        emit bar->customContextMenuRequested(bar->tabRect(0).center());
        // The pop-up opened for tab 0 is hidden without a choice being made. The Close command
        // triggered next still acts on tab 0, not on the active tab 2.
        w.EditorPopup()->hide();
        w.Actions()["FileCloseCmd"]->trigger();
        QCOMPARE(w.PageCount(), 2);
        QCOMPARE(w.EditorAt(0)->FileName, QStringLiteral("Untitled 2"));
        QCOMPARE(w.EditorAt(1)->FileName, QStringLiteral("Untitled 3"));
        // A tab's close button closes it and leaves the active page active.
        w.PageControl()->setCurrentIndex(1);
        // Closing index 0 while index 1 is active leaves Untitled 3, the active page, in place.
        emit w.PageControl()->tabCloseRequested(0);
        QCOMPARE(w.PageCount(), 1);
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 3"));
    }

    // A line of megabytes shows the part around the caret; the rest is kept, only hidden.
    void aVeryLongLineShowsThePartAroundTheCaret() {
        QTemporaryDir dir;
        TfrmVantrix w;
        w.show();
        const QByteArray longLine = QByteArray("MVI A,1 ; ").repeated(30000); // 300,000 bytes
        const QByteArray original = "NOP\n" + longLine + "\nHLT\n";
        TEditor* editor = w.OpenEditorPage(WriteFile(dir, "long.asm", original), false);
        editor->recolor();
        const auto style = [editor](long at) {
            return int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at));
        };
        // The long line starts at offset 4, after NOP and its LF, and ends 300,000 bytes later at
        // its line ending.
        const long lineStart = 4, lineEnd = 4 + long(longLine.size());
        const int hidden = TSyn8085Lexer::HiddenStyle;
        // With the caret at the top, the start of the long line is styled and the byte 200,000
        // into it is hidden.
        QVERIFY(style(lineStart) != hidden);
        QCOMPARE(style(lineStart + 200000), hidden);
        QVERIFY(style(lineEnd) != hidden); // the line ending shows
        QVERIFY(style(0) != hidden);       // short lines are whole

        editor->setFocus();
        editor->setCursorPosition(1, 0);
        // End takes the caret to the end of the long line.
        QTest::keyClick(editor, Qt::Key_End);
        QApplication::processEvents(); // the page paints and reports the move
        QApplication::processEvents(); // the part around the caret is shown, after the paint
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), lineEnd);
        // Now the part near the end shows and the part near the start is hidden.
        QVERIFY(style(lineEnd - 10) != hidden);
        QCOMPARE(style(lineStart + 1000), hidden);
        QTest::keyClicks(editor, QStringLiteral("X"));
        // The typed character lands at the caret, and the whole long line is still in the text.
        QCOMPARE(editor->Utf8Text(), "NOP\n" + longLine + "X\nHLT\n");
        editor->setModified(false);
    }

    void longHistoryPathsAreShortenedInTheMiddle() {
        TfrmVantrix w;
        // A path of more than 300 characters.
        const QString path = QStringLiteral("/home/student/") + QString(300, QLatin1Char('d')) +
                             QStringLiteral("/lab3/blink.asm");
        w.AddToFileHistory(path);
        QAction* item = w.ReOpenMenu()->actions().first();
        // The menu text is shorter but keeps the leading folders and the file name. The full path
        // stays in the action's data, in the reopen menu and the drop-down alike.
        QVERIFY(item->text().size() < path.size());
        QVERIFY(item->text().startsWith(QStringLiteral("/home/student/")));
        QVERIFY(item->text().endsWith(QStringLiteral("blink.asm")));
        QCOMPARE(item->data().toString(), path);
        QCOMPARE(w.HistoryDropDown()->actions().first()->data().toString(), path);
    }

    void hintsWrapBetweenWordsWithinTheirWidth() {
        QFont bold;
        bold.setBold(true);
        const QString hint =
            QStringLiteral("Generate list and object files automatically in every compilation");
        // Wrapping at 200 pixels gives several lines, each no wider than 200 in bold. Joined with
        // single spaces they give the hint back, so only spaces were turned into breaks.
        const QStringList lines = WrapHint(hint, bold, 200).split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 1);
        for (const QString& line : lines)
            QVERIFY2(QFontMetrics(bold).horizontalAdvance(line) <= 200, qPrintable(line));
        QCOMPARE(lines.join(QLatin1Char(' ')), hint);
        // A short hint fits at the default width and comes back unchanged.
        QCOMPARE(WrapHint(QStringLiteral("Create a new file"), bold),
                 QStringLiteral("Create a new file"));
    }

    void soundsAreHarmless() {
        // Each of these numbers, -1 included, returns without failing the test.
        for (int sound : {-1, 0, 1, 2, 3})
            ui::PlaySoundEffect(sound);
        {
            // The busy cursor overrides the application cursor while it exists and removes the
            // override when it leaves scope.
            ui::TBusyCursor busy;
            QVERIFY(QApplication::overrideCursor());
        }
        QVERIFY(!QApplication::overrideCursor());
    }
};

// Creates the QApplication that these widget tests need and runs every private slot in order, each
// data-driven one once per row.
QTEST_MAIN(ShellWindowTest)
#include "shell_window_test.moc"
