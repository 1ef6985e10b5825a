// Editor pages in a shown window: the paths that once changed the component's styles while it
// painted (each painted afterwards), the line colours at first sight, and the recovery copies
// of modified pages.

#include "app/debug_attach.h"
#include "app/options_attach.h"
#include "shell/editor.h"
#include "shell/editor_options.h"
#include "shell/find_replace.h"
#include "shell/highlighter.h"
#include "shell/main_window.h"
#include "shell/recovery.h"
#include "shell_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace vantrix;
using namespace vantrix::shell;

namespace {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

// The program as start-up builds it, shown, on a settings file of the test's own.
struct TShownProgram {
    QTemporaryDir Dir;
    TfrmVantrix Window;
    TShownProgram() {
        Window.Settings.File.SetPath(Dir.filePath(QStringLiteral("Vantrix.ini")));
        debugui::AttachDebugger(Window);
        AttachFindReplace(Window);
        app::AttachOptionsDialogs(Window);
        Window.show();
        if (!QTest::qWaitForWindowExposed(&Window)) qFatal("the window never showed");
    }
    TEditor* Open(const QString& name, const QByteArray& text) {
        TEditor* editor = Window.OpenEditorPage(WriteFile(Dir, name, text), false);
        Settle();
        return editor;
    }
    // Lets queued work run and paints the window, as the screen would.
    QImage Paint() {
        QCoreApplication::processEvents();
        const QImage picture = Window.grab().toImage();
        QCoreApplication::processEvents();
        return picture;
    }
    void Settle() {
        Paint();
        Paint();
    }
};

// Answers every question Yes, painting the window first, as the real box lets it paint.
struct TPaintingPrompts : TScriptedPrompts {
    std::function<void()> BeforeAnswer;
    QMessageBox::StandardButton Question(const QString& text,
                                         QMessageBox::StandardButtons buttons) override {
        if (BeforeAnswer) BeforeAnswer();
        Answers.enqueue(QMessageBox::Yes);
        return TScriptedPrompts::Question(text, buttons);
    }
};

QColor PixelOfLine(TEditor& editor, int line) {
    const QImage picture = editor.viewport()->grab().toImage();
    const int y = int(editor.SendScintilla(
        QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L,
        editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(line))));
    // Right of any text, inside the line.
    return picture.pixelColor(picture.width() - 30, y + 3);
}

} // namespace

class EditorPagesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    // Each of these once aborted the program on the next paint. One program runs them all.
    void everyPathPaintsAfterwards() {
        TPaintingPrompts prompts;
        TShownProgram p;

        // A key typed into a file just opened, caret at the start.
        TEditor* typed = p.Open(QStringLiteral("r.asm"), "a\nb\nc\n");
        QTest::keyClick(typed, Qt::Key_X);
        p.Paint();
        QCOMPARE(typed->Utf8Text(), QByteArray("xa\nb\nc\n"));
        // Down four times, End, Space in an example.
        QFile example(QStringLiteral(VANTRIX_EXAMPLES "/multiply.asm"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        TEditor* moved = p.Open(QStringLiteral("multiply.asm"), example.readAll());
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(moved, Qt::Key_Down);
        QTest::keyClick(moved, Qt::Key_End);
        QTest::keyClick(moved, Qt::Key_Space);
        p.Paint();
        QCOMPARE(moved->CaretLine(), 4);

        // Replace with its prompt answered Yes, painting while it asks.
        TEditor* replaced = p.Open(QStringLiteral("replace.asm"), "MVI A,1\nMVI B,2\n");
        auto* commands = p.Window.findChild<TFindReplaceCommands*>();
        QVERIFY(commands);
        prompts.BeforeAnswer = [&p] { p.Paint(); };
        QTimer::singleShot(0, commands->Dialog(), [commands] {
            TfrmFindReplace& d = *commands->Dialog();
            d.cbxFindText->setEditText(QStringLiteral("MVI"));
            d.cbxReplaceText->setEditText(QStringLiteral("mvi"));
            QVERIFY(d.chkPromptOnReplace->isChecked());
            d.btnReplace->click();
        });
        commands->EditReplaceCmdExecute();
        prompts.BeforeAnswer = nullptr;
        p.Paint();
        QCOMPARE(replaced->Utf8Text(), QByteArray("mvi A,1\nMVI B,2\n"));
        QCOMPARE(prompts.Questions.size(), 1);

        // Editor Options, Ok, twice, then a key.
        TfrmEditorOptions* options = EditorOptionsOf(p.Window);
        QVERIFY(options);
        for (int round = 0; round < 2; ++round) {
            QTimer::singleShot(0, options, [options] {
                options->findChild<QAbstractButton*>(QStringLiteral("btnOk"))->click();
            });
            p.Window.Actions()[QStringLiteral("EditorOptions1")]->trigger();
            p.Paint();
        }
        replaced->setCursorPosition(0, 0);
        QTest::keyClick(replaced, Qt::Key_Y);
        p.Paint();
        QVERIFY(replaced->Utf8Text().startsWith("y"));

        // End and Shift+End on a line longer than 64 KiB.
        QByteArray line = "DB 12H";
        while (line.size() <= 70000)
            line += ",12H";
        TEditor* longLine = p.Open(QStringLiteral("long.asm"), "; long\n" + line + "\nNOP\n");
        QTest::keyClick(longLine, Qt::Key_Down);
        QTest::keyClick(longLine, Qt::Key_End);
        p.Paint();
        QCOMPARE(longLine->CaretColumn(), int(line.size()));
        QTest::keyClick(longLine, Qt::Key_Home);
        QTest::keyClick(longLine, Qt::Key_End, Qt::ShiftModifier);
        p.Paint();
        QCOMPARE(longLine->selectedText().size(), line.size());
        // The far part of the line stays hidden, and the style that hides it is set.
        QCOMPARE(longLine->SendScintilla(QsciScintillaBase::SCI_STYLEGETVISIBLE,
                                         long(TSyn8085Lexer::HiddenStyle)),
                 0L);
        for (int i = 0; i < p.Window.PageCount(); ++i)
            p.Window.EditorAt(i)->setModified(false);
    }

    // The current-line highlight shows on a page as soon as it opens, before any caret move.
    void currentLineIsHighlightedAtOnce() {
        TShownProgram p;
        settings::TEditorSettings settings = p.Window.Settings.Editor;
        settings.HighLightedLine = true;
        p.Window.ApplyEditorSettings(settings);
        TEditor* editor = p.Open(QStringLiteral("h.asm"), "NOP\nNOP\nNOP\n");
        QCOMPARE(PixelOfLine(*editor, 0), QColor(0, 0, 128)); // navy
        QVERIFY(PixelOfLine(*editor, 1) != QColor(0, 0, 128));
    }

    // The component has no struck-out font; the page draws the line itself.
    void struckOutElementsShowTheirLine() {
        TShownProgram p;
        TEditor* editor = p.Open(QStringLiteral("s.asm"), ";" + QByteArray(40, ' ') + "\nNOP\n");
        const auto silverInComment = [&p, editor] {
            p.Settle();
            const QImage picture = editor->viewport()->grab().toImage();
            const long start = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 0L);
            const int x1 = int(
                editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, start + 5));
            const int x2 = int(
                editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, start + 30));
            const int y =
                int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, start));
            const int height = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0L));
            int silver = 0;
            for (int row = y; row < y + height; ++row)
                for (int x = x1; x < x2; ++x)
                    if (picture.pixelColor(x, row) == QColor(192, 192, 192)) ++silver;
            return silver;
        };
        QCOMPARE(silverInComment(), 0); // blanks of a comment: nothing but the background
        settings::TEditorSettings settings = p.Window.Settings.Editor;
        settings.Elements[0].Style = 1 | 4; // Comment: struck out, italic
        p.Window.ApplyEditorSettings(settings);
        QVERIFY(silverInComment() > 0);
        settings.Elements[0].Style = 4;
        p.Window.ApplyEditorSettings(settings);
        QCOMPARE(silverInComment(), 0);
    }

    // "No colour" for an element keeps the element's own default colours.
    void noColourKeepsTheElementsDefault() {
        settings::TEditorSettings settings;
        settings.Elements[0].Foreground = colors::clNone;
        settings.Elements[0].Background = colors::clNone;
        settings.Elements[7].Foreground = colors::clNone; // String: yellow
        TSyn8085AsmSyn highlighter;
        highlighter.SetElements(settings.Elements);
        const int comment = highlighter.AttributeIndex(QStringLiteral("Comment"));
        const int string = highlighter.AttributeIndex(QStringLiteral("String"));
        QCOMPARE(highlighter.Attribute(comment).Foreground, QColor(192, 192, 192));
        QCOMPARE(highlighter.Attribute(comment).Background, QColor(0, 128, 128));
        QCOMPARE(highlighter.Attribute(string).Foreground, QColor(255, 255, 0));
    }

    void recoveryFolderFollowsTheStateHome() {
        const QByteArray previous = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", "/state/home");
        QCOMPARE(TRecovery::DefaultRoot(), QStringLiteral("/state/home/Vantrix/recovery"));
        for (const char* unusable : {"", "relative/state"}) {
            qputenv("XDG_STATE_HOME", unusable);
            QCOMPARE(TRecovery::DefaultRoot(),
                     QDir::homePath() + QStringLiteral("/.local/state/Vantrix/recovery"));
        }
        qputenv("XDG_STATE_HOME", previous);
    }

    // Modified pages are copied by the save step; after a crash the next start offers them
    // back, and a normal end leaves nothing behind. The user's files are never written.
    void modifiedPagesAreOfferedBackAfterACrash() {
        QTemporaryDir files, root;
        const QString source = WriteFile(files, QStringLiteral("a.asm"), "NOP\n");
        {
            TfrmVantrix crashed;
            auto* recovery = new TRecovery(crashed, root.path());
            TEditor* edited = crashed.OpenEditorPage(source, false);
            edited->insertAt(QStringLiteral("MVI A,1\n"), 0, 0);
            TEditor* untitled = crashed.OpenEditorPage(QString(), false);
            untitled->insertAt(QStringLiteral("HLT\n"), 0, 0);
            crashed.OpenEditorPage(WriteFile(files, QStringLiteral("b.asm"), "RET\n"), false);
            QVERIFY(recovery->SaveNow());
            const QDir run(recovery->RunFolder());
            QCOMPARE(run.entryList({QStringLiteral("page*.txt")}, QDir::Files).size(), 2);
            // Saved meanwhile: its copy goes at the next step; a later edit is copied again.
            untitled->setModified(false);
            edited->insertAt(QStringLiteral("; more\n"), 0, 0);
            QVERIFY(recovery->SaveNow());
            QCOMPARE(run.entryList({QStringLiteral("page*.txt")}, QDir::Files).size(), 1);
            recovery->Abandon(); // the program ends without its normal exit
            for (int i = 0; i < crashed.PageCount(); ++i)
                crashed.EditorAt(i)->setModified(false);
        }
        QCOMPARE(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

        TScriptedPrompts prompts;
        {
            // A run that lives is never offered to another.
            TfrmVantrix other;
            TRecovery living(other, root.path());
            other.OpenEditorPage(QString(), false)->insert(QStringLiteral("NOP"));
            QVERIFY(living.SaveNow());

            TfrmVantrix next;
            auto* recovery = new TRecovery(next, root.path());
            prompts.Answers.enqueue(QMessageBox::Yes);
            recovery->OfferLeftBehind();
            QCOMPARE(prompts.Questions, QStringList{QStringLiteral("Recover 1 unsaved page?")});
            QCOMPARE(next.PageCount(), 1);
            TEditor* back = next.ActiveEditor();
            QCOMPARE(back->FileName, source);
            QVERIFY(!back->NeverSaved);
            QVERIFY(back->isModified());
            QCOMPARE(back->Utf8Text(), QByteArray("; more\nMVI A,1\nNOP\n"));
            QCOMPARE(next.PageControl()->tabText(0), QStringLiteral("a.asm"));
            // The crashed run's folder is gone; the page is a copy of this run now.
            QCOMPARE(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
            // Asked once only.
            recovery->OfferLeftBehind();
            QCOMPARE(prompts.Questions.size(), 1);
            back->setModified(false);
            other.EditorAt(0)->setModified(false);
        }
        // Both ended normally: nothing is left, and the user's file is as it was.
        QVERIFY(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        QFile original(source);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), QByteArray("NOP\n"));
    }

    void pagesRefusedAtStartAreDiscarded() {
        QTemporaryDir root;
        {
            TfrmVantrix crashed;
            auto* recovery = new TRecovery(crashed, root.path());
            crashed.OpenEditorPage(QString(), false)->insert(QStringLiteral("NOP"));
            crashed.OpenEditorPage(QString(), false)->insert(QStringLiteral("HLT"));
            QVERIFY(recovery->SaveNow());
            recovery->Abandon();
            for (int i = 0; i < crashed.PageCount(); ++i)
                crashed.EditorAt(i)->setModified(false);
        }
        TScriptedPrompts prompts;
        prompts.Answers.enqueue(QMessageBox::No);
        TfrmVantrix next;
        TRecovery recovery(next, root.path());
        recovery.OfferLeftBehind();
        QCOMPARE(prompts.Questions, QStringList{QStringLiteral("Recover 2 unsaved pages?")});
        QCOMPARE(next.PageCount(), 0);
        QVERIFY(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
};

QTEST_MAIN(EditorPagesTest)
#include "editor_pages_test.moc"
