// Options > Textbook Lab Setup in the main window, and what the status bar says when a
// textbook source fails in the default dialect.

#include "app/debug_attach.h"
#include "app/lab_setup.h"
#include "app/vantrix_app.h"
#include "debugger/debug_controller.h"
#include "debugger/debugger_options_dialog.h"
#include "shell/editor.h"
#include "shell/editor_options.h"
#include "shell/main_window.h"
#include "shell_test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantrix;

namespace {

// As a textbook prints it: tab-indented, pairs by one letter, EQU, numbers with H.
const char* const TextbookLab = "COUNT\tEQU\t05H\n"
                                "\tLXI\tH,2050H\n"
                                "\tMVI\tB,COUNT\n"
                                "LOOP:\tMOV\tM,B\n"
                                "\tINX\tH\n"
                                "\tDCR\tB\n"
                                "\tJNZ\tLOOP\n"
                                "\tHLT\n";

struct TProgram {
    QTemporaryDir Dir;
    QString Ini;
    shell::TfrmVantrix Window;

    TProgram() {
        Ini = Dir.filePath(QStringLiteral("Vantrix.ini"));
        Window.Settings.File.SetPath(Ini);
        app::AttachParts(Window);
        Window.show();
    }
    QByteArray Saved() {
        QFile file(Ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString HintPanel() { return Window.findChild<QLabel*>(QStringLiteral("Panel4"))->text(); }
    void Compile(const char* source) {
        shell::TEditor* page = Window.ActiveEditor();
        if (!page) page = Window.OpenEditorPage(QString(), false);
        page->setText(QString::fromLatin1(source));
        Window.Compile1Click();
    }
};

} // namespace

class LabSetupTest : public QObject {
    Q_OBJECT
private slots:
    void TheStatusBarNamesTheDialectForATextbookSource() {
        TScriptedPrompts prompts;
        TProgram p;
        p.Compile(TextbookLab);
        QVERIFY(!p.Window.CompileOK());
        QVERIFY2(p.HintPanel().contains(QStringLiteral("Textbook syntax")),
                 qPrintable(p.HintPanel()));
        QVERIFY(p.HintPanel().contains(QStringLiteral("Dialect Intel")));
        // The message window: the summary and the errors, nothing else.
        QListWidget* messages = p.Window.lstbxErrMsg;
        QVERIFY(messages->count() > 1);
        QVERIFY(messages->item(0)->text().startsWith(QStringLiteral("[ Last compiled")));
        for (int row = 1; row < messages->count(); ++row)
            QVERIFY(messages->item(row)->text().startsWith(QStringLiteral("Line(")));
        // A hovered control without a hint of its own leaves it there.
        QStatusTipEvent blank(QStringLiteral(" "));
        QApplication::sendEvent(&p.Window, &blank);
        QVERIFY(p.HintPanel().contains(QStringLiteral("Textbook syntax")));

        // A default-dialect program with one mistake gets no such word.
        p.Compile("        LXI H,2050H\n        MVI B,05H\n        HLT\n");
        QVERIFY(!p.Window.CompileOK());
        QCOMPARE(p.HintPanel(), QString());
        QApplication::sendEvent(&p.Window, &blank);
        QCOMPARE(p.HintPanel(), QStringLiteral(" "));
    }

    void LabSetupAppliesAndSavesTheCheckedChoices() {
        TScriptedPrompts prompts;
        TProgram p;
        QAction* item = p.Window.Actions()[QStringLiteral("TextbookLabSetup1")];
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("&Textbook Lab Setup ..."));
        QMenu* options = nullptr;
        for (QAction* menu : p.Window.menuBar()->actions())
            if (menu->text() == QStringLiteral("&Options")) options = menu->menu();
        QVERIFY(options);
        const QList<QAction*> items = options->actions();
        const qsizetype at = items.indexOf(item);
        QVERIFY(at > 0);
        QCOMPARE(items[at - 1], p.Window.Actions()[QStringLiteral("DebuggerOptions1")]);

        auto* setup = p.Window.findChild<app::TfrmLabSetup*>();
        QVERIFY(setup);
        setup->Refresh();
        for (std::size_t i = 0; i < LabChoiceCount; ++i) {
            QCheckBox* check = setup->Choice(TLabChoice(i));
            QVERIFY(check->isChecked());
            QVERIFY2(!check->text().contains(QStringLiteral("already")), qPrintable(check->text()));
        }
        QVERIFY(setup->Choice(TLabChoice::lcZoomFit)->text().contains(QStringLiteral(" % ")));
        setup->Choice(TLabChoice::lcProjector)->setChecked(false);
        setup->Choice(TLabChoice::lcZoomFit)->setChecked(false);
        setup->ApplyClick();

        // Live at once.
        QCOMPARE(p.Window.Settings.Assembler.Dialect, TDialect::dlIntel);
        QVERIFY(!p.Window.Settings.Editor.SmartTabs);
        QVERIFY(!p.Window.Settings.Editor.AutoIndent);
        debugui::TDebugController* debug = debugui::DebuggerOf(p.Window);
        const TDebuggerOptions live = debug->Debugger().CurrentOptions();
        QVERIFY(live.HexInput);
        QVERIFY(live.ShowLabels);
        QCOMPARE(live.Colors, DefaultDebugColors()); // Projector was not checked
        // Saved as the options dialogs save.
        const QByteArray saved = p.Saved();
        for (const char* key :
             {"Dialect=Intel", "SmartTabs=0", "AutoIndent=0", "HexInput=1", "ShowLabels=1"})
            QVERIFY2(saved.contains(key), key);
        QVERIFY(!saved.contains("Zoom="));

        // Shown again: what is set says so and cannot be unchecked; the rest is offered.
        setup->Refresh();
        QVERIFY(!setup->Choice(TLabChoice::lcDialect)->isEnabled());
        QVERIFY(setup->Choice(TLabChoice::lcDialect)->text().contains(QStringLiteral("already")));
        QVERIFY(setup->Choice(TLabChoice::lcProjector)->isEnabled());

        // The textbook program now compiles, and the status bar has nothing to say.
        p.Compile(TextbookLab);
        QVERIFY(p.Window.CompileOK());
        QCOMPARE(p.HintPanel(), QString());
        for (const auto& shown : prompts.Shown)
            QVERIFY2(shown.Text.contains(QStringLiteral("compiled successfully")),
                     qPrintable(shown.Text));
    }
};

QTEST_MAIN(LabSetupTest)
#include "lab_setup_test.moc"
