// Check Program: the test file beside the page runs against the page's text as it stands (not
// the file on disk), in the background; one line per case in the message window, and a
// failing line goes to the source line it names.

#include "app/vantrix_app.h"
#include "shell/editor.h"
#include "shell/main_window.h"
#include "shell_test_support.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantrix;
using namespace vantrix::shell;

namespace {

void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
}

QByteArray ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray Tests = R"toml(max_steps = 5000

[[case]]
name = "with carry"
set = ["2050=9C,C8"]
expect.memory = ["2052=64,01"]
expect.stop = "halt"

[[case]]
name = "zero (2)"
set = ["2050=00,00"]
expect.memory = ["2052=00,00"]
)toml";

// What the student saved: right.
const QByteArray Saved =
    "        Org 2000H\n        LDA 2050H\n        MOV B,A\n        LDA 2051H\n"
    "        ADD B\n        STA 2052H\n        MVI A,00H\n        RAL\n"
    "        STA 2053H\n        HLT\n";
// What the page holds now, not saved: the carry is always 1, written by line 9.
const char* const Edited =
    "        Org 2000H\n        LDA 2050H\n        MOV B,A\n        LDA 2051H\n"
    "        ADD B\n        STA 2052H\n        MVI A,01H\n        NOP\n"
    "        STA 2053H\n        HLT\n";

class CheckProgramTest : public QObject {
    Q_OBJECT
private slots:
    void ChecksThePageAsItStandsAndGoesToTheLine() {
        QTemporaryDir folder;
        const QString source = folder.filePath(QStringLiteral("sum.asm"));
        WriteText(source, Saved);
        WriteText(folder.filePath(QStringLiteral("sum.toml")), Tests);
        TScriptedPrompts prompts;
        TfrmVantrix window;
        window.Settings.File.SetPath(folder.filePath(QStringLiteral("Vantrix.ini")));
        app::AttachParts(window);
        TEditor* page = window.OpenEditorPage(source, false);
        QVERIFY(page);
        page->setText(QString::fromLatin1(Edited));

        QAction* check = window.Actions()[QStringLiteral("CheckProgram1")];
        QVERIFY(check);
        QCOMPARE(check->shortcut(), QKeySequence(QStringLiteral("Ctrl+F11")));
        window.Actions().UpdateAll();
        QVERIFY(check->isEnabled());
        check->trigger();
        QListWidget* list = window.lstbxErrMsg;
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, 30000);
        QCOMPARE(
            list->item(0)->text(),
            QStringLiteral("[ Checked \"sum.asm\" with \"sum.toml\":  1 of 2 case(s) passed ]"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("PASS with carry"));
        QCOMPARE(list->item(2)->text(),
                 QStringLiteral("FAIL zero (2): memory 2053 = 01, expected 00 (last written by "
                                "line 9)"));
        QVERIFY(!list->isHidden());
        QVERIFY(prompts.Shown.isEmpty());
        // The saved file is as it was; the page keeps its edit.
        QCOMPARE(ReadText(source), Saved);
        QVERIFY(page->isModified());
        window.Actions().UpdateAll();
        QVERIFY(check->isEnabled());

        // A failing line goes to the line its reason names, not to the "(2)" of its name.
        page->setCursorPosition(0, 0);
        list->setCurrentRow(2);
        window.JumpToErrorLine();
        int line = -1, index = -1;
        page->getCursorPosition(&line, &index);
        QCOMPARE(line, 8);
        // A passing line goes nowhere.
        page->setCursorPosition(0, 0);
        list->setCurrentRow(1);
        window.JumpToErrorLine();
        page->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        page->setModified(false); // nothing to ask on closing
    }

    void ABrokenTestFileIsReportedWithItsLine() {
        QTemporaryDir folder;
        const QString source = folder.filePath(QStringLiteral("sum.asm"));
        WriteText(source, Saved);
        WriteText(folder.filePath(QStringLiteral("sum.toml")),
                  "[[case]]\nname = \"a\"\nexpect.memroy = [\"2052=00\"]\n");
        TScriptedPrompts prompts;
        TfrmVantrix window;
        window.Settings.File.SetPath(folder.filePath(QStringLiteral("Vantrix.ini")));
        app::AttachParts(window);
        QVERIFY(window.OpenEditorPage(source, false));
        window.lstbxErrMsg->addItem(QStringLiteral("untouched"));
        window.Actions()[QStringLiteral("CheckProgram1")]->trigger();
        QCOMPARE(prompts.Shown.size(), 1);
        QVERIFY(prompts.Shown[0].Text.contains(QStringLiteral("line 3")));
        QCOMPARE(prompts.Shown[0].Kind, TMessageKind::mkError);
        QCOMPARE(window.lstbxErrMsg->count(), 1);
    }
};

} // namespace

QTEST_MAIN(CheckProgramTest)
#include "check_program_test.moc"
