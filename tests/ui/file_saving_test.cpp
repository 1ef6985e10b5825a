// Saving a page whose file changed on disk, hard links, the mode a failed save puts back, and
// sources too large to open.

#include "common/services.h"
#include "shell/file_io.h"
#include "shell/main_window.h"
#include "shell_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace vantrix::shell;
namespace ui = vantrix::ui;

namespace {
// Creates or truncates the fixture and aborts the whole test run if the file cannot be opened or
// the write comes up short. Returning the path lets one call both create the file and name it.
QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}
// A missing or unreadable file reads as an empty array, so a comparison against real contents then
// fails instead of crashing.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// This must match the asked text character for character, carriage return and both line feeds
// included, because the tests compare the whole list of questions.
QString ChangedQuestion(const QString& path) {
    return QStringLiteral("The file \"") + path +
           QStringLiteral("\" was changed on disk since it was read.\r\n\nReload it from the "
                          "disk, overwrite it with this page, or cancel ?");
}
} // namespace

// Each slot builds its own temporary folder, scripted prompts and window, so no state carries from
// one test to the next. Before each call expected to ask, the tests enqueue one answer, then read
// back the questions asked and the messages shown.
class FileSavingTest : public QObject {
    Q_OBJECT
private slots:
    // Sizes differ at every change, so no answer depends on the clock's resolution.
    void saveAsksAboutAFileChangedOnDisk() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir.filePath("p.asm"), "NOP\n");
        TEditor* editor = w.OpenEditorPage(path, false);
        editor->setText(QStringLiteral("MVI A,1\n"));
        WriteFile(path, "HLT\nHLT\n"); // another program saves meanwhile

        // Cancel: nothing is written and the page keeps its text.
        prompts.Answers.enqueue(QMessageBox::Cancel);
        // With Cancel the save reports failure and exactly one question is asked. The other
        // program's eight bytes remain, and the page still counts as modified.
        QVERIFY(!w.SaveFile(editor));
        QCOMPARE(prompts.Questions, QStringList{ChangedQuestion(path)});
        QCOMPARE(ReadBytes(path), QByteArray("HLT\nHLT\n"));
        QVERIFY(editor->isModified());
        // Cancelling shows one message of its own, apart from the question.
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Text, QStringLiteral("File saving process canceled !"));

        // Overwrite: the page's text replaces the other program's; the next Save asks nothing.
        prompts.Answers.enqueue(QMessageBox::Ignore);
        QVERIFY(w.SaveFile(editor));
        QCOMPARE(ReadBytes(path), QByteArray("MVI A,1\n"));
        editor->setText(QStringLiteral("MVI A,2\n"));
        QVERIFY(w.SaveFile(editor));
        // The Cancel and Ignore rounds asked two questions and the second save asked none. So
        // overwriting records the file's new state, and an unchanged file is not asked about
        // again.
        QCOMPARE(prompts.Questions.size(), 2);

        // Reload: the page takes the file's text and is unmodified; nothing is written.
        WriteFile(path, "; from the other program\n");
        editor->setText(QStringLiteral("MVI A,3\n"));
        // In this question, Retry is the answer that reloads.
        prompts.Answers.enqueue(QMessageBox::Retry);
        // A reload counts as a successful save even though nothing is written, and the edit made
        // just before it is dropped.
        QVERIFY(w.SaveFile(editor));
        QCOMPARE(editor->text(), QStringLiteral("; from the other program\n"));
        QVERIFY(!editor->isModified());
        QCOMPARE(ReadBytes(path), QByteArray("; from the other program\n"));

        // A file replaced by renaming another over it counts as changed too.
        WriteFile(dir.filePath("new.asm"), "; same size as before...\n");
        // The renamed file holds 22 bytes where the old one held 25, and the page has not been
        // saved since the reload.
        QVERIFY(::rename(qPrintable(dir.filePath("new.asm")), qPrintable(path)) == 0);
        editor->setText(QStringLiteral("NOP\n"));
        prompts.Answers.enqueue(QMessageBox::Cancel);
        QVERIFY(!w.SaveFile(editor));
        // Four questions: the Cancel, Ignore and Retry rounds above, plus this one.
        QCOMPARE(prompts.Questions.size(), 4);
    }

    void returningToTheWindowAsksOncePerChange() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir.filePath("r.asm"), "NOP\n");
        TEditor* editor = w.OpenEditorPage(path, false);
        // A check right after opening, with the file unchanged, must ask nothing.
        w.CheckFilesOnDisk();
        QVERIFY(prompts.Questions.isEmpty()); // unchanged: nothing asked

        WriteFile(path, "NOP\nHLT\n");
        prompts.Answers.enqueue(QMessageBox::Cancel);
        // The activation is sent synchronously, but QTRY_COMPARE below keeps processing events
        // until the question appears, so the check may run after sendEvent returns.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        QTRY_COMPARE(prompts.Questions, QStringList{ChangedQuestion(path)});
        // Cancel leaves the page's text as it was.
        QCOMPARE(editor->text(), QStringLiteral("NOP\n"));
        w.CheckFilesOnDisk(); // the same change is not asked about again
        QCOMPARE(prompts.Questions.size(), 1);

        // A further change, now 12 bytes, is a new change and is asked about again. Retry loads it
        // into the page.
        WriteFile(path, "NOP\nHLT\nRET\n");
        prompts.Answers.enqueue(QMessageBox::Retry);
        w.CheckFilesOnDisk();
        QCOMPARE(prompts.Questions.size(), 2);
        QCOMPARE(editor->text(), QStringLiteral("NOP\nHLT\nRET\n"));
        QVERIFY(!editor->isModified());
    }

    void saveKeepsHardLinks() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir.filePath("a.asm"), "NOP\n");
        const QString other = dir.filePath("b.asm");
        // link(2) gives the same data a second name. A save that wrote a new file and renamed it
        // over a.asm would leave b.asm holding the old four bytes, so the comparison below
        // requires writing through the existing file.
        QVERIFY(::link(qPrintable(path), qPrintable(other)) == 0);
        TEditor* editor = w.OpenEditorPage(path, false);
        editor->setText(QStringLiteral("HLT\n"));
        QVERIFY(w.SaveFile(editor));
        QCOMPARE(ReadBytes(other), QByteArray("HLT\n"));
        // The save shows no message at all.
        QVERIFY(prompts.Shown.isEmpty());
    }

    void aFailedSaveOfAReadOnlyFilePutsTheModeBack() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = WriteFile(dir.filePath("ro.asm"), "NOP\n");
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup;
        // With only read bits set, the save has to ask whether to make the file writable.
        QVERIFY(QFile::setPermissions(path, readOnly));
        TEditor* editor = w.OpenEditorPage(path, false);
        // At 200000 characters the save needs more than one write. The writer installed next
        // writes its first chunk and fails every later one.
        editor->setText(QString(200000, QLatin1Char('x')));
        // SetChunkWriter returns the writer it replaces so that writer can be put back after the
        // save. The call counter lives in the lambda's own copy.
        const TChunkWriter previous =
            SetChunkWriter([calls = 0](QIODevice& device, const char* data, qint64 size) mutable {
                return ++calls == 1 ? device.write(data, size) : qint64(-1);
            });
        prompts.Answers.enqueue(QMessageBox::Yes); // make it writable
        // The save fails even though the permission question was answered Yes.
        QVERIFY(!w.SaveFile(editor));
        SetChunkWriter(previous);
        // Although the first chunk was written, the file still holds its original four bytes.
        QCOMPARE(ReadBytes(path), QByteArray("NOP\n"));
        // The owner, group and other bits as they were (the "user" bits follow the tester).
        const QFile::Permissions userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(QFile::permissions(path) & ~userBits, readOnly & ~userBits);
        // The page stays modified, so its text is not lost.
        QVERIFY(editor->isModified());
    }

    void aSourceOverTheLimitIsRefusedWithAMessage() {
        QTemporaryDir dir;
        TScriptedPrompts prompts;
        TfrmVantrix w;
        const QString path = dir.filePath("huge.asm");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // resize grows the file to one byte over the limit without writing any data.
            QVERIFY(file.resize(qint64(vantrix::text::MaxSourceBytes) + 1)); // sparse
        }
        // The file is refused: OpenEditorPage returns null and adds no page.
        QVERIFY(!w.OpenEditorPage(path, false));
        QCOMPARE(w.PageCount(), 0);
        // QTRY_COMPARE lets pending events run, since the message may be shown after
        // OpenEditorPage returns.
        QTRY_COMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Text,
                 QStringLiteral("The file \"") + path +
                     QStringLiteral("\" is larger than 8 MiB: it is not opened."));
        QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkError);
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs the private slots in
// order. The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(FileSavingTest)
#include "file_saving_test.moc"
