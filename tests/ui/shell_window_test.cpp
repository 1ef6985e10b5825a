// The main window: enabling rules, pages, file commands and history, Compile with its
// message window, list and object pages.

#include "shell/file_history.h"
#include "shell/file_io.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "shell_test_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantrix::shell;

namespace {
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
bool Enabled(TfrmVantrix& w, const char* name) {
    w.Actions().UpdateAll();
    return w.Actions()[QString::fromLatin1(name)]->isEnabled();
}
} // namespace

class ShellWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void enablingRulesFollowPagesAndDebugMode() {
        TfrmVantrix w;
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
        for (const TRow& row : rows)
            QVERIFY2(Enabled(w, row.Action) == row.NoPage, row.Action);
        QVERIFY(w.SimpleMode());
        QCOMPARE(w.windowTitle(), QStringLiteral("Vantrix Microprocessor Simulator"));

        TEditor* editor = w.OpenEditorPage(QString(), false);
        QVERIFY(editor);
        for (const TRow& row : rows)
            QVERIFY2(Enabled(w, row.Action) == row.Page, row.Action);
        QVERIFY(!Enabled(w, "FileSaveCmd"));
        editor->insert(QStringLiteral("NOP"));
        QVERIFY(Enabled(w, "FileSaveCmd"));
        QVERIFY(!w.SimpleMode());
        QCOMPARE(w.windowTitle(), QStringLiteral("Vantrix \u00B5p Simulator - Untitled 1"));

        w.Machine.DebugModeActive = true;
        for (const TRow& row : rows)
            QVERIFY2(Enabled(w, row.Action) == row.Debug, row.Action);
        QVERIFY(!Enabled(w, "FileSaveCmd"));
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
        w.PageControl()->setCurrentIndex(1);
        w.FileCloseCmdExecute(); // leaves Untitled 1 and Untitled 3
        w.FileNewCmdExecute();
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 2"));
        // A file named like a new page blocks that number too.
        w.OpenEditorPage(WriteFile(dir, "Untitled 4", "NOP\n"), false);
        w.FileNewCmdExecute();
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 5"));
        QVERIFY(w.ActiveEditor()->NeverSaved);
        QCOMPARE(w.PanelText(2), QStringLiteral("Insert"));
        // An ampersand in a file name is part of the name, not a hidden accelerator.
        w.OpenEditorPage(WriteFile(dir, "Untitled& 6", "NOP\n"), false);
        w.FileNewCmdExecute();
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 6"));
    }

    void pageSwitchingWrapsAround() {
        TfrmVantrix w;
        w.PageStep(1); // no page: only a beep
        for (int i = 0; i < 3; ++i)
            w.FileNewCmdExecute();
        QCOMPARE(w.PageControl()->currentIndex(), 2);
        w.PageStep(1);
        QCOMPARE(w.PageControl()->currentIndex(), 0);
        w.PageStep(-1);
        QCOMPARE(w.PageControl()->currentIndex(), 2);
    }

    void historyPromotesAndDropsTheOldest() {
        TFileHistory h;
        for (int i = 1; i <= 10; ++i)
            h.AddToFileHistory(QStringLiteral("/f%1").arg(i));
        QCOMPARE(h.Items().size(), 10);
        QCOMPARE(h.Items().first(), QStringLiteral("/f10"));
        h.AddToFileHistory(QStringLiteral("/f11")); // the oldest, /f1, drops out
        QCOMPARE(h.Items().size(), 10);
        QCOMPARE(h.Items().first(), QStringLiteral("/f11"));
        QCOMPARE(h.Items().last(), QStringLiteral("/f2"));
        // Re-opening the fifth moves it up and shifts the four above it down.
        h.AddToFileHistory(QStringLiteral("/F7")); // case does not matter
        QCOMPARE(h.Items().mid(0, 6), (QStringList{"/F7", "/f11", "/f10", "/f9", "/f8", "/f6"}));
        QCOMPARE(h.Items().size(), 10);

        // A vanished file: its item goes at once, its slot stays empty until a promotion.
        h.RemoveMissing(QStringLiteral("/f10"));
        QCOMPARE(h.Items().size(), 9);
        QVERIFY(h.Slots()[2].isEmpty());
        h.PromoteInFileHistory(QStringLiteral("/f9"));
        QCOMPARE(h.Slots()[0], QStringLiteral("/f9"));
        QCOMPARE(h.Slots()[1], QStringLiteral("/F7"));
        QCOMPARE(h.Slots()[2], QStringLiteral("/f11"));
        QVERIFY(h.Slots()[9].isEmpty());
    }

    void historyClickOnAMissingFileRemovesIt() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString kept = WriteFile(dir, "kept.asm", "NOP\n");
        const QString gone = dir.filePath("gone.asm");
        w.OpenFiles({kept, gone}, false); // the missing file opens no page but enters the history
        QCOMPARE(w.PageCount(), 1);
        QCOMPARE(w.ReOpenMenu()->actions().size(), 2);
        QVERIFY(w.HistoryDropDown()->actions()[1]->isVisible());
        QVERIFY(!w.HistoryDropDown()->actions()[2]->isVisible());

        w.HistoryClick(gone);
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Text,
                 QStringLiteral("The specified file (") + gone + QStringLiteral(") NOT found !"));
        QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkError);
        QCOMPARE(w.ReOpenMenu()->actions().size(), 1);
        QVERIFY(!w.HistoryDropDown()->actions()[1]->isVisible());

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
        const TRow rows[] = {{existing, QMessageBox::No, true},
                             {typed, QMessageBox::No, false},
                             {typed, QMessageBox::Yes, true}};
        for (const TRow& row : rows) {
            TOpenDialog dialog(nullptr, QStringLiteral("Open a text file ..."), dir.path(),
                               QStringLiteral("All files (*)"));
            dialog.selectFile(row.Name);
            auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QVERIFY(buttons && buttons->button(QDialogButtonBox::Open)->isEnabled());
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
        QVERIFY(!QFile::exists(typed));

        // The agreed name opens no page and shows nothing, but enters the history.
        TfrmVantrix w;
        prompts.OpenResults.enqueue({{typed}, false});
        w.FileOpenCmdExecute();
        QCOMPARE(w.PageCount(), 0);
        QVERIFY(prompts.Shown.isEmpty());
        QCOMPARE(w.History.Items(), QStringList{typed});
        QCOMPARE(w.Settings.LastFileDirectory, dir.path());
    }

    void saveKeepsEncodingAndLineEndings() {
        QTemporaryDir dir;
        TfrmVantrix w;
        const QByteArray original = "; caf\xE9\r\nNOP\r\n"; // Latin-1, CR LF
        const QString path = WriteFile(dir, "latin.asm", original);
        TEditor* editor = w.OpenEditorPage(path, false);
        QCOMPARE(editor->Encoding, TTextEncoding::teLatin1);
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
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        TEditor* editor = w.OpenEditorPage(path, false);
        editor->insert(QStringLiteral("HLT\n"));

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

        prompts.Answers.enqueue(QMessageBox::Yes);
        w.FileSaveCmdExecute();
        QCOMPARE(ReadBytes(path), QByteArray("HLT\nNOP\n"));
        QVERIFY(QFile::permissions(path) & QFile::WriteOwner);
        QVERIFY(!editor->isModified());

        // A file without any permission bits is read-only too, not unreadable.
        QFile::setPermissions(path, QFile::Permissions());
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
        editor->setText(QString(200000, QLatin1Char('x'))); // several chunks
        // A disk that fills up after the first chunk.
        int calls = 0;
        const TChunkWriter previous =
            SetChunkWriter([&calls](QIODevice& device, const char* data, qint64 size) {
                return ++calls == 1 ? device.write(data, size) : device.write(data, size / 2);
            });
        w.FileSaveCmdExecute();
        SetChunkWriter(previous);
        QCOMPARE(ReadBytes(path), original);
        QVERIFY(editor->isModified());
        QCOMPARE(prompts.Shown.size(), 1);
        QVERIFY(prompts.Shown[0].Text.startsWith(QStringLiteral("Cannot create file \"") + path +
                                                 QStringLiteral("\". ")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.asm"}); // no leftovers
    }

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
        QCOMPARE(prompts.Questions, QStringList{QStringLiteral("Save changes to file \"") + path +
                                                QStringLiteral("\" ?")});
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
        w.EditorAt(0)->insert(QStringLiteral("NOP"));
        prompts.Answers.enqueue(QMessageBox::Cancel);
        w.FileCloseAllCmdExecute();
        QCOMPARE(w.PageCount(), 1); // Untitled 3 closed, then Cancel on Untitled 2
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
        w.show();
        const QString path = WriteFile(dir, "bad.asm",
                                       "        Org 2000H\n        MVI A,1\n        FOO A\n"
                                       "        NOP\n        BAR\n        HLT\n");
        TEditor* editor = w.OpenEditorPage(path, false);
        w.Compile1Click();
        QVERIFY(!w.CompileOK());
        QCOMPARE(w.lstbxErrMsg->count(), 3);
        QCOMPARE(w.lstbxErrMsg->item(0)->text(), QStringLiteral("[ Last compiled \"") + path +
                                                     QStringLiteral("\"   with  2  error(s) ]"));
        QVERIFY(w.lstbxErrMsg->isVisible());
        QCOMPARE(w.lstbxErrMsg->currentRow(), 0);
        QVERIFY(w.Actions()["MessageWindow1"]->isChecked());
        QVERIFY(prompts.Shown.isEmpty());
        QVERIFY(w.lstbxErrMsg->item(1)->text().startsWith(QStringLiteral("Line(3)")));

        // Enter on line 0 does nothing; on an error line it paints and moves to that line.
        w.lstbxErrMsg->setFocus();
        QTest::keyClick(w.lstbxErrMsg, Qt::Key_Return);
        QCOMPARE(editor->ErrorLine(), -1);
        w.lstbxErrMsg->setCurrentRow(1);
        QTest::keyClick(w.lstbxErrMsg, Qt::Key_Return);
        QCOMPARE(editor->CaretLine(), 2);
        QCOMPARE(editor->ErrorLine(), 2);
        editor->setCursorPosition(0, 0);
        QApplication::processEvents();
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
        w.JumpToErrorLine();
        QCOMPARE(w.ActiveEditor()->FileName, QStringLiteral("Untitled 1"));
    }

    void compileSuccessShowsTheBoxAndMayWriteTheFiles() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir, "demo.test.asm", "MVI A,05H\nJMP 2000H\nDb 'Hi'\n");
        w.OpenEditorPage(path, false);
        w.Actions()["AutoGenerateFiles1"]->trigger();
        QVERIFY(w.Settings.AutoGenerateFiles);
        w.Compile1Click();
        QVERIFY(w.CompileOK());
        QVERIFY(w.lstbxErrMsg->isHidden());
        QCOMPARE(w.lstbxErrMsg->item(0)->text(),
                 QStringLiteral("[ Last compiled \"") + path +
                     QStringLiteral(
                         "\"   is compiled successfully with a object code length of 7 byte(s) ]"));
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkInformation);
        QVERIFY(prompts.Shown[0].Text.contains(QStringLiteral("Object code length : 7 byte(s)")));
        QCOMPARE(ReadBytes(dir.filePath("demo.obj")), QByteArray("3E05C300204869\r\n"));
        QVERIFY(QFile::exists(dir.filePath("demo.lst")));
    }

    void listAndObjectPages() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir, "demo.asm", "MVI A,05H\nJMP 2000H\nDb 'Hi'\n");
        w.OpenEditorPage(path, false);
        w.ObjectFile1Click();
        QCOMPARE(w.PageCount(), 2);
        TEditor* page = w.ActiveEditor();
        QCOMPARE(page->FileName, dir.filePath("demo.obj"));
        QCOMPARE(w.PageControl()->tabText(1), QStringLiteral("demo.obj"));
        QCOMPARE(page->text(), QStringLiteral("3E05C300204869\r\n"));
        QVERIFY(page->isModified());
        QVERIFY(!page->lexer());
        QVERIFY(!QFile::exists(dir.filePath("demo.obj"))); // nothing written until saved
        QVERIFY(prompts.Shown.isEmpty());

        w.PageControl()->setCurrentIndex(0);
        w.ListFile1Click();
        page = w.ActiveEditor();
        QCOMPARE(w.PageControl()->tabText(2), QStringLiteral("demo.lst"));
        QCOMPARE(page->Lines().size(), 4);
        QVERIFY(page->Lines()[0].startsWith(QStringLiteral("    1  2000  3E05     MVI A,05")));

        // With a syntax error: only the box, no page.
        w.PageControl()->setCurrentIndex(0);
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
        QCOMPARE(w.DialectPanelText(), QString());
        const QString path = WriteFile(dir, "lab.asm", "START:\tLXI H,2050H\n\tHLT\n\tEND\n");
        w.OpenEditorPage(path, false);
        w.Compile1Click();
        QVERIFY(!w.CompileOK()); // the default dialect refuses the textbook spelling

        w.ApplyDialect(vantrix::TDialect::dlIntel);
        QCOMPARE(w.DialectPanelText(), QStringLiteral("Intel dialect"));
        w.HexFile1Click();
        QCOMPARE(w.PageControl()->tabText(1), QStringLiteral("lab.hex"));
        QCOMPARE(w.ActiveEditor()->text(),
                 QStringLiteral(":0420000021502076D5\r\n:00000001FF\r\n"));
        w.PageControl()->setCurrentIndex(0);
        w.SourceListing1Click();
        QVERIFY(w.ActiveEditor()->Lines()[0].startsWith(
            QStringLiteral("    1  2000  21 50 20     START:")));
        w.PageControl()->setCurrentIndex(0);
        w.SymbolFile1Click();
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("2000 START\r\n"));

        // Automatic generation writes only the files asked for.
        w.PageControl()->setCurrentIndex(0);
        w.Actions()["AutoGenerateFiles1"]->trigger();
        w.Actions()["AutoGenerateListing1"]->trigger();
        QVERIFY(w.Settings.Assembler.AutoGenerateListing);
        w.Compile1Click();
        QVERIFY(w.CompileOK());
        QVERIFY(QFile::exists(dir.filePath("lab.lst")));
        QVERIFY(QFile::exists(dir.filePath("lab.prn")));
        QVERIFY(!QFile::exists(dir.filePath("lab.hex")));
        QVERIFY(!QFile::exists(dir.filePath("lab.sym")));

        w.ApplyDialect(vantrix::TDialect::dlDefault);
        QCOMPARE(w.DialectPanelText(), QString());
        QCOMPARE(w.Assembler().Dialect, vantrix::TDialect::dlDefault);
        for (int i = 0; i < w.PageCount(); ++i)
            w.EditorAt(i)->setModified(false);
    }

    void highlightingAndReadOnlyToggles() {
        TfrmVantrix w;
        TEditor* editor = w.OpenEditorPage(QString(), false);
        QVERIFY(editor->lexer());
        w.Actions().UpdateAll(); // as opening the Edit menu does
        w.Actions()["SyntaxHighlighting1"]->trigger();
        QVERIFY(!editor->lexer());
        w.Actions()["SyntaxHighlighting1"]->trigger();
        QVERIFY(editor->lexer());
        w.Actions()["EditorReadOnly1"]->trigger();
        QVERIFY(editor->isReadOnly());
        QCOMPARE(w.PanelText(3), QStringLiteral("ReadOnly"));
    }

    void newLinesCopyTheIndentAsWritten() {
        // Blanks stay blanks: the assembler skips only blanks, so a tab here would make
        // the next line "Not a command".
        TfrmVantrix w;
        TEditor* editor = w.OpenEditorPage(QString(), false);
        const struct {
            QString line;
            QString indent;
        } cases[] = {{"        MOV A,B", "        "}, {"\t MVI A,5", "\t "}, {"NOP", ""}};
        for (const auto& c : cases) {
            editor->setText(c.line);
            editor->setCursorPosition(0, int(c.line.size()));
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(editor->text(1), c.indent);
            QCOMPARE(editor->CaretLine(), 1);
            editor->undo(); // one step takes back the line and its indent
            QCOMPARE(editor->text(), c.line);
        }
    }

    void soundsAreHarmless() {
        for (int sound : {-1, 0, 1, 2, 3})
            PlaySoundEffect(sound);
        {
            TBusyCursor busy;
            QVERIFY(QApplication::overrideCursor());
        }
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(ShellWindowTest)
#include "shell_window_test.moc"
