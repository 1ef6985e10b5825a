// The clock and run speed settings in the main window: the settings file, the Debugger
// Options dialog's Timing tab, the Run button's drop-down and the Tools menu entries.

#include "app/debug_attach.h"
#include "app/options_attach.h"
#include "app/vantrix_app.h"
#include "debugger/debug_controller.h"
#include "debugger/debugger_options_dialog.h"
#include "shell/editor.h"
#include "shell/main_window.h"
#include "shell_test_support.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vantrix;
using vantrix::debugui::TfrmDebuggerOptions;

namespace {

// Fixture for one start of the main window from a given settings text. Dir is declared first, so
// it is destroyed last: the folder and its file still exist while Window is torn down.
struct TProgram {
    QTemporaryDir Dir;
    QString Ini;
    shell::TfrmVantrix Window;
    debugui::TDebugController* Debug = nullptr;

    // The file is written before the path is set and the parts attach, because the tests read the
    // loaded values straight after construction. A short write ends the whole run through qFatal
    // rather than letting a test read half a file.
    explicit TProgram(const QByteArray& settings) {
        Ini = Dir.filePath(QStringLiteral("Vantrix.ini"));
        QFile file(Ini);
        if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size())
            qFatal("cannot write %s", qPrintable(Ini));
        file.close();
        // The path must be set before AttachParts; the values checked at the start of each test
        // come from this file.
        Window.Settings.File.SetPath(Ini);
        app::AttachParts(Window);
        Debug = debugui::DebuggerOf(Window);
    }
    // Dereferences the lookup without a check, so the options dialog must already be a child of
    // the window once the parts are attached.
    TfrmDebuggerOptions& Options() { return *Window.findChild<TfrmDebuggerOptions*>(); }
    // Returns an empty array when the file cannot be opened, so the contains() checks that follow
    // fail instead of crashing.
    QByteArray Saved() {
        QFile file(Ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

class TimingSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // One speed setting seen from three places: the value loaded from the file, the Run button's
    // drop-down and the dialog's speed box. The clock differs: the dialog holds a working copy of
    // it until Ok.
    void SettingsFileDialogAndDropDownShareTheSpeed() {
        TScriptedPrompts prompts;
        TProgram p("[Debugger]\nClockMHz=6.144\nRunSpeed=Real time\n");
        TDebugger& d = p.Debug->Debugger();
        QCOMPARE(d.ClockMHz, 6.144);
        QCOMPARE(d.RunSpeed, TRunSpeed::rsRealTime);

        // The Run button's drop-down shows and sets the live speed.
        auto* run = p.Window.findChild<QToolButton*>(QStringLiteral("tbtnRun"));
        QVERIFY(run && run->menu());
        QMenu* speeds = run->menu();
        // The menu holds one action per run speed plus a single separator.
        QCOMPARE(speeds->actions().size(), RunSpeedCount + 1); // and one separator
        // Emitting aboutToShow by hand makes the menu mark the live speed without opening a real
        // popup.
        emit speeds->aboutToShow();
        QAction* realTime = speeds->findChild<QAction*>(QStringLiteral("RunSpeed1"));
        QVERIFY(realTime && realTime->isChecked());
        // By the check that follows, RunSpeed3 is the 100x slower speed; triggering it changes the
        // live debugger value at once.
        speeds->findChild<QAction*>(QStringLiteral("RunSpeed3"))->trigger();
        QCOMPARE(d.RunSpeed, TRunSpeed::rsSlow100);

        // The dialog's Timing tab: the speed box is the live setting, the clock a working value
        // that Ok makes live; Save writes both.
        TfrmDebuggerOptions& options = p.Options();
        options.show();
        auto* speedBox = options.findChild<QComboBox*>(QStringLiteral("fcbxRunSpeed"));
        auto* clock = options.findChild<QDoubleSpinBox*>(QStringLiteral("edClockMHz"));
        QCOMPARE(speedBox->currentText(), QStringLiteral("100x slower"));
        QCOMPARE(clock->value(), 6.144);
        // The spin box changes only the dialog's working clock; the debugger keeps 6.144 until Ok.
        clock->setValue(2.0);
        QCOMPARE(d.ClockMHz, 6.144);
        // Save runs before Ok, while the live clock is still 6.144, yet the file receives 2.000,
        // so Save writes the dialog's working values.
        options.SaveClick();
        options.OkClick();
        QCOMPARE(d.ClockMHz, 2.0);
        const QByteArray saved = p.Saved();
        // The clock is written with three decimals: 2.0 is stored as "2.000".
        QVERIFY2(saved.contains("ClockMHz=2.000\n"), saved.constData());
        QVERIFY2(saved.contains("RunSpeed=100x slower\n"), saved.constData());

        // Cancel puts back the speed of the moment the dialog was shown.
        options.show();
        speedBox->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to stand
        // for a user's choice; index 0 is full speed.
        emit speedBox->activated(0);
        QCOMPARE(d.RunSpeed, TRunSpeed::rsFullSpeed);
        // Cancel restores rsSlow100, the speed in force when the dialog was shown the second time,
        // not the full speed chosen just before.
        options.CancelClick();
        QCOMPARE(d.RunSpeed, TRunSpeed::rsSlow100);
        // The whole sequence must run without a single message box.
        QVERIFY(prompts.Shown.isEmpty());
    }

    // An unreadable clock value and an unknown speed name each fall back on their own default
    // instead of failing the load.
    void ABadClockReadsAsTheDefault() {
        TScriptedPrompts prompts;
        TProgram p("[Debugger]\nClockMHz=fast\nRunSpeed=Warp\n");
        QCOMPARE(p.Debug->Debugger().ClockMHz, DefaultClockMHz);
        QCOMPARE(p.Debug->Debugger().RunSpeed, TRunSpeed::rsFullSpeed);
    }

    void ToolWindowsComeBackOpenAndInPlaceAtTheNextStart() {
        TScriptedPrompts prompts;
        // Shows the window, opens an editor page with a two-line program and enters debug mode;
        // the result says whether debug mode actually started.
        const auto enter = [](TProgram& p) {
            p.Window.show();
            p.Window.OpenEditorPage(QString(), false)
                ->setText(QStringLiteral("        MVI A,05H\n        HLT\n"));
            p.Debug->DebugMode1Click();
            return p.Window.Machine.DebugModeActive;
        };
        QByteArray saved;
        QPoint offset;
        {
            TProgram p("");
            QVERIFY(enter(p));
            p.Window.SaveSettings();
            // Before any tool window has been opened, saving writes neither an open flag nor a
            // place for one.
            QVERIFY2(!p.Saved().contains("WindowOpen"), p.Saved().constData()); // none opened
            QVERIFY(!p.Saved().contains("WindowPlace"));
            p.Debug->ShowTiming1Click();
            debugui::TfrmTiming* timing = p.Debug->Timing();
            const QRect area = timing->screen()->availableGeometry();
            // Moves the Timing window to 9 pixels inside the bottom-right corner of the available
            // area, well away from where it would first appear.
            timing->move(area.bottomRight() - QPoint(timing->width() + 9, timing->height() + 9));
            offset = timing->frameGeometry().topLeft() - p.Window.frameGeometry().topLeft();
            // Ending the program ends debug mode first; the window stays open for next time.
            p.Debug->TerminateForClose();
            QVERIFY(p.Window.SaveSettings());
            saved = p.Saved();
        }
        QVERIFY2(saved.contains("TimingWindowOpen=1\n"), saved.constData());
        QVERIFY2(saved.contains(QStringLiteral("TimingWindowPlace=%1,%2,")
                                    .arg(offset.x())
                                    .arg(offset.y())
                                    .toLatin1()),
                 saved.constData());
        // Windows never opened in the session leave no keys at all in the file.
        QVERIFY(!saved.contains("InterruptsWindow"));
        QVERIFY(!saved.contains("SourceWindow"));

        TProgram again(saved);
        // A window saved as open comes back only with debug mode, not at program start.
        QVERIFY(!again.Debug->Timing()->isVisible());
        QVERIFY(enter(again));
        debugui::TfrmTiming* timing = again.Debug->Timing();
        QVERIFY(timing->isVisible());
        // The window returns at the same offset from the new main window.
        QCOMPARE(timing->frameGeometry().topLeft() - again.Window.frameGeometry().topLeft(),
                 offset);
        QVERIFY(again.Window.Actions()[QStringLiteral("ShowTiming1")]->isChecked());
    }

    // The Tools menu is found by its text; outside debug mode the Timing and Interrupts entries
    // stay disabled even after the menu refreshes itself through aboutToShow.
    void ToolsMenuShowsTheWindowsInDebugModeOnly() {
        TScriptedPrompts prompts;
        TProgram p("");
        QMenu* tools = nullptr;
        for (QAction* item : p.Window.menuBar()->actions())
            if (item->text() == QStringLiteral("&Tools")) tools = item->menu();
        QVERIFY(tools);
        QStringList names;
        for (QAction* item : tools->actions())
            names << item->text();
        QCOMPARE(names.mid(0, 3),
                 (QStringList{QStringLiteral("Show &Ports"), QStringLiteral("Show &Timing"),
                              QStringLiteral("Show &Interrupts")}));
        emit tools->aboutToShow();
        QVERIFY(!tools->actions()[1]->isEnabled());
        QVERIFY(!tools->actions()[2]->isEnabled());
    }
};

QTEST_MAIN(TimingSettingsTest)
#include "timing_settings_test.moc"
