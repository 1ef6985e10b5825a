// The settings file through the two options dialogs: first start, what exit writes, a
// hand-edited file, the history rule, Defaults, Apply and Cancel, failed writes, and the
// editor settings that take effect on the pages.

#include "app/debug_attach.h"
#include "app/options_attach.h"
#include "app/vantrix_app.h"
#include "common/settings_file.h"
#include "common/widgets.h"
#include "debugger/debug_controller.h"
#include "debugger/debugger_options_dialog.h"
#include "shell/editor.h"
#include "shell/editor_options.h"
#include "shell/highlighter.h"
#include "shell/main_window.h"
#include "shell_test_support.h"
#include "tools/tools_settings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace vantrix;
using namespace vantrix::shell;
using vantrix::debugui::TfrmDebuggerOptions;

namespace {

// A missing or unreadable file gives an empty array, so a later QCOMPARE or contains() check fails
// on its content rather than stopping the run here.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QIODevice::WriteOnly truncates an existing file, so the bytes replace it entirely. A failed open
// or a short write stops the whole run at once, so a settings file that was never written cannot
// pass for a behaviour of the program.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Reads from the settings folder under the build-supplied fixtures path. An absent fixture reads
// as empty, which then differs from whatever the program wrote.
QByteArray Fixture(const char* name) {
    return ReadBytes(QStringLiteral(VANTRIX_FIXTURES "/settings/") + QString::fromLatin1(name));
}

// The program as start-up builds it, on a settings file of the test's own.
struct TProgram {
    QTemporaryDir Dir;
    QString Ini;
    // Built before any constructor body runs, so the settings path can only be given to it
    // afterwards, in Start.
    TfrmVantrix Window;
    // Stays null until Start has attached the parts.
    debugui::TDebugController* Debug = nullptr;

    // Only a default-constructed, null array skips the write. Any other bytes become the file's
    // whole content before the program starts reading it.
    explicit TProgram(const QByteArray& settings = QByteArray()) {
        Ini = Dir.filePath(QStringLiteral("Vantrix.ini"));
        if (!settings.isNull()) WriteBytes(Ini, settings);
        Start();
    }
    // Without a file of its own: Ini is set, nothing written yet.
    struct TNoFile {};
    // Same as the default constructor, spelled out so first-start tests can check that no file
    // exists until the program writes one.
    explicit TProgram(TNoFile) {
        Ini = Dir.filePath(QStringLiteral("Vantrix.ini"));
        Start();
    }
    // A second copy on another copy's file.
    struct TShared {
        QString Ini;
    };
    // The file belongs to the other copy's Dir, so that copy must be declared first and so
    // destroyed last. This copy's own Dir stays unused.
    explicit TProgram(TShared shared) {
        Ini = shared.Ini;
        Start();
    }
    // The path is set before the parts are attached, because the tests expect the file's values to
    // be loaded as soon as construction ends. The debugger controller is looked up only after
    // attaching.
    void Start() {
        Window.Settings.File.SetPath(Ini);
        app::AttachParts(Window);
        Debug = debugui::DebuggerOf(Window);
    }
    TfrmEditorOptions& Editor() { return *EditorOptionsOf(Window); }
    // Takes the first child of that type found under the window.
    TfrmDebuggerOptions& Debugger() { return *Window.findChild<TfrmDebuggerOptions*>(); }
    // Controls are found by object name inside the dialog, and a wrong name gives null.
    template <class T> T* EditorControl(const char* name) {
        return Editor().findChild<T*>(QString::fromLatin1(name));
    }
    template <class T> T* DebuggerControl(const char* name) {
        return Debugger().findChild<T*>(QString::fromLatin1(name));
    }
    // A missing button records a failure naming it, and the click is then skipped.
    void Click(QWidget* dialog, const char* button) {
        auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button));
        QVERIFY2(b, button);
        b->click();
    }
    // Creates a file inside this copy's temporary folder, one NOP line by default, and returns its
    // full path.
    QString File(const char* name, const QByteArray& bytes = "NOP\n") {
        const QString path = Dir.filePath(QString::fromLatin1(name));
        WriteBytes(path, bytes);
        return path;
    }
};

} // namespace

class OptionsDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test slot.
    void initTestCase() { InstallFontSubstitutions(); }

    // Both spellings of the option, "--settings path" and "--settings=path", are taken out of the
    // argument list wherever they appear. With no option the result is a null string.
    void theSettingsFileIsChosenByTheRules() {
        QStringList arguments{"vantrix", "--settings", "/tmp/a.ini", "page.asm"};
        QCOMPARE(ui::TakeSettingsOption(arguments), QStringLiteral("/tmp/a.ini"));
        QCOMPARE(arguments, (QStringList{"vantrix", "page.asm"}));
        arguments = {"vantrix", "page.asm", "--settings=/tmp/b.ini"};
        QCOMPARE(ui::TakeSettingsOption(arguments), QStringLiteral("/tmp/b.ini"));
        QCOMPARE(arguments, (QStringList{"vantrix", "page.asm"}));
        arguments = {"vantrix", "page.asm"};
        QCOMPARE(ui::TakeSettingsOption(arguments), QString());

        QTemporaryDir program, config;
        // An explicit path wins over every other rule.
        QCOMPARE(ui::ChooseSettingsFile(QStringLiteral("/tmp/given.ini"), program.path()),
                 QStringLiteral("/tmp/given.ini"));
        // With no path given, the file sits beside the program when that folder can take it.
        QCOMPARE(ui::ChooseSettingsFile(QString(), program.path()),
                 program.filePath(QStringLiteral("Vantrix.ini")));
        // A folder that cannot take the file: the user's configuration folder.
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // The program folder does not exist, so the choice falls to
        // $XDG_CONFIG_HOME/Vantrix/Vantrix.ini.
        QCOMPARE(ui::ChooseSettingsFile(QString(), program.filePath(QStringLiteral("missing"))),
                 config.filePath(QStringLiteral("Vantrix/Vantrix.ini")));
        // An installed program (its ../share/vantrix is there) never writes beside itself,
        // also when it could (as root).
        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("bin")));
        // Lays out program/bin next to program/share/vantrix, the shape of an installed program.
        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("share/vantrix")));
        // An existing, writable file beside the binary is still passed over once that layout is
        // present.
        WriteBytes(program.filePath(QStringLiteral("bin/Vantrix.ini")), "[Common]\n");
        QCOMPARE(ui::ChooseSettingsFile(QString(), program.filePath(QStringLiteral("bin"))),
                 config.filePath(QStringLiteral("Vantrix/Vantrix.ini")));
        qputenv("XDG_CONFIG_HOME", previous);
    }

    void firstStartUsesTheDefaultsAndExitWritesThemAll() {
        // Prompts are collected in Shown instead of being shown, so the test can check that none
        // appeared.
        TScriptedPrompts prompts;
        TProgram p{TProgram::TNoFile{}};
        QVERIFY(p.Window.Settings.AutoSaveSettings);
        QVERIFY(p.Window.Actions()[QStringLiteral("AutoSaveSettings1")]->isChecked());
        QVERIFY(!p.Window.Actions()[QStringLiteral("AutoGenerateFiles1")]->isChecked());
        QVERIFY(p.Window.History.Items().isEmpty());
        QCOMPARE(p.Window.Settings.Editor, settings::TEditorSettings());
        QCOMPARE(p.Debug->Debugger().CurrentOptions(), TDebuggerOptions());
        QCOMPARE(p.EditorControl<QSpinBox>("TabWidth")->value(), 8);
        // The default stack entry is shown as four hex digits, with no prefix.
        QCOMPARE(p.DebuggerControl<ui::THexEdit>("edStackEntry")->text(), QStringLiteral("3000"));
        // Starting reads the defaults but creates no file.
        QVERIFY(!QFile::exists(p.Ini));
        QVERIFY(p.Window.close());
        // Exit with auto-save on writes every setting, and the result must match the fixture byte
        // for byte.
        QCOMPARE(ReadBytes(p.Ini), Fixture("defaults.ini"));
        QVERIFY(prompts.Shown.isEmpty());
    }

    void aHandEditedFileIsReadAndKeepsItsOwnLines() {
        // The appended section gives PortA in hex. The read value is 0x30, and a save writes it
        // back as PortA=48.
        TProgram p(Fixture("hand_edited.ini") + "[Debugger]\nMainBrush=clNone\nPortA=0x30\n");
        QCOMPARE(p.Window.Settings.Editor.TabWidth, 4);
        QCOMPARE(p.Window.Settings.Editor.Elements[0].Foreground, colors::clRed);
        QVERIFY(!p.Window.Settings.AutoSaveSettings);
        QCOMPARE(p.Window.Machine.Ports.PortA, 0x30);
        QCOMPARE(p.Debug->Debugger().DebugColors[dcDefaultBackground], colors::clNone);
        // An explicit save works even though auto-save is off in this file.
        QVERIFY(p.Window.SaveSettings());
        const QByteArray saved = ReadBytes(p.Ini);
        // Comments, keys and sections the program does not know, and the original spelling of an
        // unchanged key ("  tabwidth =4") all survive the rewrite.
        for (const char* kept : {"; Settings of Vantrix, kept by hand.", "# colours I like",
                                 "MyNote=keep me", "[Printing]", "Printer=Office laser",
                                 "MainBrush=clNone", "PortA=48", "  tabwidth =4"})
            QVERIFY2(saved.contains(kept), kept);
        // Auto-save is off: the exit writes nothing.
        WriteBytes(p.Ini, "[Common]\nAutoSaveSettings=0\n");
        // With auto-save off, closing leaves the replaced content exactly as it was written.
        QVERIFY(p.Window.close());
        QCOMPARE(ReadBytes(p.Ini), QByteArray("[Common]\nAutoSaveSettings=0\n"));
    }

    void toolsSectionIsReadAndKeptThroughASave() {
        // An empty value is read as empty, not replaced by the default, while an absent key such
        // as Forum keeps its default.
        TProgram p("[Tools]\nHomePage=https://school.example/\nScanCodesTitle=\n");
        tools::TToolsSettings tools;
        app::LoadToolsSettings(tools, p.Window.Settings.File);
        QCOMPARE(tools.HomePage, std::string("https://school.example/"));
        QCOMPARE(tools.ScanCodes.Title, std::string());
        QCOMPARE(tools.Forum, tools::TToolsSettings().Forum);
        QVERIFY(p.Window.SaveSettings());
        // The save keeps the section in its place at the top, with its first key line unchanged.
        QVERIFY(ReadBytes(p.Ini).startsWith("[Tools]\nHomePage=https://school.example/\n"));
    }

    void theHistoryDropsMissingFilesAndSavesCompacted() {
        QTemporaryDir files;
        const QString kept = files.filePath("kept.asm"), other = files.filePath("other.asm");
        WriteBytes(kept, "NOP\n");
        WriteBytes(other, "NOP\n");
        // Slot 0 names a missing file and slot 2 is absent. Reading skips the missing file and the
        // gap, so the history is kept, other, in slot order.
        const QByteArray ini = "[EditorFiles]\nLastFileDirectory=" + files.path().toUtf8() +
                               "\nOpenedFile0=" + files.filePath("gone.asm").toUtf8() +
                               "\nOpenedFile1=" + kept.toUtf8() +
                               "\nOpenedFile3=" + other.toUtf8() + "\n";
        TProgram p(ini);
        QCOMPARE(p.Window.History.Items(), (QStringList{kept, other}));
        QCOMPARE(p.Window.Settings.LastFileDirectory, files.path());
        // Load again: the history is not read while it has entries.
        WriteBytes(p.Ini, "[EditorFiles]\nOpenedFile0=" + other.toUtf8() + "\n");
        // The history already has entries, so loading again must not replace them with the file's
        // single OpenedFile0.
        p.Editor().LoadClick();
        QCOMPARE(p.Window.History.Items(), (QStringList{kept, other}));
        QVERIFY(p.Editor().SaveEditorSettings());
        const QByteArray saved = ReadBytes(p.Ini);
        // Saving renumbers from zero without gaps and writes empty values for the remaining slots,
        // up to OpenedFile9, ten slots in all.
        QVERIFY(saved.contains("OpenedFile0=" + kept.toUtf8() + "\n"));
        QVERIFY(saved.contains("OpenedFile1=" + other.toUtf8() + "\n"));
        QVERIFY(saved.contains("OpenedFile2=\n"));
        QVERIFY(saved.contains("OpenedFile9=\n"));
    }

    void applyThenCancelPutsEveryPageBack() {
        TScriptedPrompts prompts;
        TProgram p{TProgram::TNoFile{}};
        // Opens a new, untitled editor page, which the options must reach once they are applied.
        TEditor* page = p.Window.OpenEditorPage(QString(), false);
        const settings::TEditorSettings before = page->Options();
        TfrmEditorOptions& d = p.Editor();
        d.show();
        p.EditorControl<QCheckBox>("HighLightedLine")->click();
        p.EditorControl<QCheckBox>("WantTabs")->click();
        p.EditorControl<QSpinBox>("TabWidth")->setValue(3);
        // Once HighLightedLine is checked, its colour option becomes available.
        QVERIFY(p.EditorControl<QCheckBox>("HLDefForeground")->isEnabled());
        // Until Apply, changes reach only the dialog's preview and leave the open pages alone.
        QVERIFY(page->Options() == before); // the preview only
        QVERIFY(d.Preview()->Options().HighLightedLine);
        // Apply pushes the dialog's values to every open page: highlighted line on, WantTabs off,
        // tab width 3.
        p.Click(&d, "btnApply");
        QVERIFY(page->Options().HighLightedLine);
        QVERIFY(!page->WantTabs);
        QCOMPARE(page->tabWidth(), 3);
        p.EditorControl<QCheckBox>("AutoIndent")->click();
        // Cancel restores the values the dialog had when it was shown. That undoes the earlier
        // Apply as well as the unapplied AutoIndent click.
        p.Click(&d, "btnCancel");
        QVERIFY(!d.isVisible());
        QVERIFY(page->Options() == before);
        QVERIFY(page->WantTabs);
        QVERIFY(!p.EditorControl<QCheckBox>("HighLightedLine")->isChecked());
        QVERIFY(p.EditorControl<QCheckBox>("AutoIndent")->isChecked());
        QCOMPARE(p.EditorControl<QSpinBox>("TabWidth")->value(), 8);
        // Clears the modified flag so no unsaved page is left when the program is destroyed.
        page->setModified(false);
    }

    void defaultsEraseTheSectionAndCancelKeepsItErased() {
        // Auto-save is off, so nothing but the dialogs' own actions writes to the file.
        TProgram p("[Common]\nAutoSaveSettings=0\n[Editor]\nTabWidth=4\nMaxUndo=7\n"
                   "[Debugger]\nInitialCodeEntry=0x4000\n");
        TfrmEditorOptions& d = p.Editor();
        d.show();
        // Defaults erases the [Editor] section, then reads the file again, showing tab width 8 and
        // undo depth 1024.
        p.Click(&d, "btnDefaults");
        QCOMPARE(p.EditorControl<QSpinBox>("TabWidth")->value(), 8);
        QCOMPARE(p.EditorControl<QSpinBox>("MaxUndo")->value(), 1024);
        QVERIFY(!p.Window.Settings.AutoSaveSettings); // Common is read again, unchanged
        // Cancel brings back the shown value, 4, in the dialog, but the section stays erased from
        // the file.
        p.Click(&d, "btnCancel");
        QCOMPARE(p.EditorControl<QSpinBox>("TabWidth")->value(), 4);
        QVERIFY(!ReadBytes(p.Ini).contains("[Editor]"));

        TfrmDebuggerOptions& g = p.Debugger();
        QCOMPARE(p.Window.Machine.EntryPoints.CodeEntry, 0x4000);
        g.show();
        // The debugger dialog follows the same rule: the code entry shows the default 2000 and the
        // [Debugger] section is erased. Cancel then restores 4000 in the box and in the machine,
        // but not in the file.
        p.Click(&g, "btnDefaults");
        QCOMPARE(p.DebuggerControl<ui::THexEdit>("edCodeEntry")->text(), QStringLiteral("2000"));
        p.Click(&g, "btnCancel");
        QCOMPARE(p.Window.Machine.EntryPoints.CodeEntry, 0x4000);
        QCOMPARE(p.DebuggerControl<ui::THexEdit>("edCodeEntry")->text(), QStringLiteral("4000"));
        QVERIFY(!ReadBytes(p.Ini).contains("[Debugger]"));
    }

    void autoSaveSwitchWritesItselfAlone() {
        TProgram p("; mine\n[Editor]\nTabWidth=4\n");
        // The switch writes its own key at once. A missing [Common] section is appended after a
        // blank line, and every other byte is left untouched.
        p.Window.Actions()[QStringLiteral("AutoSaveSettings1")]->trigger();
        QVERIFY(!p.Window.Settings.AutoSaveSettings);
        QCOMPARE(ReadBytes(p.Ini),
                 QByteArray("; mine\n[Editor]\nTabWidth=4\n\n[Common]\nAutoSaveSettings=0\n"));
        // Auto-save is now off, so the exit adds nothing to the file.
        QVERIFY(p.Window.close());
        QCOMPARE(ReadBytes(p.Ini),
                 QByteArray("; mine\n[Editor]\nTabWidth=4\n\n[Common]\nAutoSaveSettings=0\n"));
    }

    void aFailedWriteSaysSoKeepsTheFileAndTheWindow() {
        TScriptedPrompts prompts;
        TProgram p{TProgram::TNoFile{}};
        // A folder at the settings path makes every write of the file fail.
        QVERIFY(QDir().mkpath(p.Ini)); // a folder where the file should go
        p.Window.show();
        // The failed write refuses the close, keeps the window visible and raises exactly one
        // error naming the path.
        QVERIFY(!p.Window.close());
        QVERIFY(p.Window.isVisible());
        QCOMPARE(prompts.Shown.size(), 1);
        QVERIFY(prompts.Shown[0].Text.startsWith(QStringLiteral("Unable to write to ") + p.Ini));
        QCOMPARE(prompts.Shown[0].Kind, TMessageKind::mkError);
        QVERIFY(QDir().rmdir(p.Ini));
        // With the folder gone, the same close goes ahead and creates the file.
        QVERIFY(p.Window.close());
        QVERIFY(QFile::exists(p.Ini));
    }

    void aReadOnlyFileIsUsedButNeverWritten() {
        TScriptedPrompts prompts;
        TProgram p("[Editor]\nTabWidth=4\n");
        QFile::setPermissions(p.Ini, QFile::ReadOwner);
        QCOMPARE(p.Window.Settings.Editor.TabWidth, 4);
        p.Window.show();
        // A read-only file still counts as a successful save. The status bar reports that it is
        // read-only.
        QVERIFY(p.Window.SaveSettings());
        QVERIFY(p.Window.SimpleText().contains(QStringLiteral("read-only")));
        // Said once: the exit leaves the status bar alone and ends normally.
        p.Window.SetSimpleText(QString());
        p.Debugger().SaveDebuggerSettings();
        QVERIFY(p.Window.close());
        QVERIFY(p.Window.SimpleText().isEmpty());
        QVERIFY(prompts.Shown.isEmpty());
        QCOMPARE(ReadBytes(p.Ini), QByteArray("[Editor]\nTabWidth=4\n"));
        // Defaults show the defaults; the file keeps its section.
        p.Editor().DefaultsClick();
        QCOMPARE(p.EditorControl<QSpinBox>("TabWidth")->value(), 8);
        QCOMPARE(ReadBytes(p.Ini), QByteArray("[Editor]\nTabWidth=4\n"));
        // Write permission is given back at the end of the test.
        QFile::setPermissions(p.Ini, QFile::ReadOwner | QFile::WriteOwner);
    }

    void twoCopiesOnOneFileKeepEachOthersChanges() {
        // The second copy reads TabWidth=4 before the first copy writes 2. Yet after both exit,
        // the file holds each copy's changes: tab width from the first, AutoIndent=0 and MaxUndo=7
        // from the second, the history entry from the first, all in a single [Editor] section.
        TProgram first("[Editor]\nTabWidth=4\n");
        TProgram second(TProgram::TShared{first.Ini});
        const QString lab = first.File("lab.asm");
        first.Window.AddToFileHistory(lab);
        first.EditorControl<QSpinBox>("TabWidth")->setValue(2);
        first.Click(&first.Editor(), "btnOk");
        second.EditorControl<QCheckBox>("AutoIndent")->click();
        second.Click(&second.Editor(), "btnOk");
        // The undo depth takes effect without Ok, so the exit save includes it.
        second.DebuggerControl<QSpinBox>("seMaxUndo")->setValue(7);
        QVERIFY(first.Window.close());
        QVERIFY(second.Window.close());
        const QByteArray saved = ReadBytes(first.Ini);
        QVERIFY2(saved.contains("TabWidth=2\n"), saved);
        QVERIFY(saved.contains("AutoIndent=0\n"));
        QVERIFY(saved.contains("OpenedFile0=" + lab.toUtf8() + "\n"));
        QVERIFY(saved.contains("MaxUndo=7\n"));
        QCOMPARE(saved.count("[Editor]"), 1);
    }

    void aFileWithAByteOrderMarkKeepsItsFirstSection() {
        // A UTF-8 byte order mark with CRLF line ends. The mark must not hide the first section
        // header, or the save would append a second [Editor] section.
        TProgram p("\xEF\xBB\xBF[Editor]\r\nTabWidth=4\r\n");
        QCOMPARE(p.Window.Settings.Editor.TabWidth, 4);
        QVERIFY(p.Window.SaveSettings());
        const QByteArray saved = ReadBytes(p.Ini);
        QVERIFY(saved.startsWith("\xEF\xBB\xBF[Editor]\r\nTabWidth=4\r\n"));
        QCOMPARE(saved.count("[Editor]"), 1);
    }

    void buttonsSoundWhenReachedAndPressed() {
        TProgram p{TProgram::TNoFile{}};
        QList<int> played;
        // The previous listener is returned, then put back before the comparison, so a failed
        // check cannot leave this lambda installed.
        const auto previous = ui::SetSoundListener([&](int sound) { played.append(sound); });
        TfrmEditorOptions& d = p.Editor();
        d.show();
        auto* save = d.findChild<ui::TSoundButton*>(QStringLiteral("btnSave"));
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(save, &enter);
        // Entering twice plays one OVER. Leaving and entering again plays the second OVER, the
        // click plays CLICK, and Escape plays another CLICK and hides the dialog.
        QApplication::sendEvent(save, &enter); // still inside: no second OVER
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(save, &leave);
        QApplication::sendEvent(save, &enter);
        save->click();
        QTest::keyClick(&d, Qt::Key_Escape);
        ui::SetSoundListener(previous);
        QCOMPARE(played, (QList<int>{ui::seOver, ui::seOver, ui::seClick, ui::seClick}));
        QVERIFY(!d.isVisible());
    }

    void colorsTabEditsTheElements() {
        TProgram p{TProgram::TNoFile{}};
        TfrmEditorOptions& d = p.Editor();
        d.show();
        auto* list = p.EditorControl<QListWidget>("lstElements");
        auto* grid = p.EditorControl<ui::TColorGrid>("ColorGrid");
        QCOMPARE(list->item(5)->text(), QStringLiteral("Reserved word"));
        // Selecting the element loads its colours and style into the grid and the style boxes.
        list->setCurrentRow(0); // Comment: silver on teal, italic
        QCOMPARE(grid->ForegroundIndex(), 8);
        QCOMPARE(grid->BackgroundIndex(), 6);
        QVERIFY(p.EditorControl<QCheckBox>("cbitalic")->isChecked());
        // The grid has four cells per row. Index 9 gives column 1, row 2, so the point is
        // (CellSize+5, 2*CellSize+5); the +5 lands inside the cell, away from its border.
        const auto cell = [](int index) {
            return QPoint((index % 4) * ui::TColorGrid::CellSize + 5,
                          (index / 4) * ui::TColorGrid::CellSize + 5);
        };
        // A left click sets the foreground and a right click sets the background of the selected
        // element.
        QTest::mouseClick(grid, Qt::LeftButton, {}, cell(9));   // red
        QTest::mouseClick(grid, Qt::RightButton, {}, cell(15)); // white
        QCOMPARE(d.Working().Elements[0],
                 (settings::TElementStyle{colors::clRed, colors::clWhite, fsItalic}));
        // "default foreground for all" gives every element the grid's foreground.
        p.EditorControl<QCheckBox>("cbDefaultForeground")->click();
        for (const auto& element : d.Working().Elements)
            QCOMPARE(element.Foreground, colors::clRed);
        // A grid colour that differs from the first element's clears the check again.
        list->setCurrentRow(3);
        // Giving element 3 a foreground other than element 0's clears the shared-foreground check.
        QTest::mouseClick(grid, Qt::LeftButton, {}, cell(12)); // blue
        QVERIFY(!p.EditorControl<QCheckBox>("cbDefaultForeground")->isChecked());
        p.Click(&d, "btnOk");
        QVERIFY(p.Editor().SaveEditorSettings());
        const QByteArray saved = ReadBytes(p.Ini);
        QVERIFY(saved.contains("CommentForeground=clRed\nCommentBackground=clWhite\n"));
        QVERIFY(saved.contains("NumberForeground=clBlue\n"));
        // After Ok the highlighter's attribute 0 uses the saved red, as RGB 255,0,0.
        QCOMPARE(p.Window.Highlighter()->Attribute(0).Foreground, QColor(255, 0, 0));
    }

    void gutterDigitsStayWithinWhatTheGutterShows() {
        TProgram p{TProgram::TNoFile{}};
        p.Editor().show();
        auto* digits = p.EditorControl<QSpinBox>("GutterDigitCount");
        // The spin box clamps its value into the range 2 to 12.
        digits->setValue(15);
        QCOMPARE(digits->value(), 12);
        digits->setValue(0);
        QCOMPARE(digits->value(), 2);
    }

    void debuggerBoxesTakeHexDigitsOnly() {
        TProgram p{TProgram::TNoFile{}};
        TfrmDebuggerOptions& d = p.Debugger();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* portA = p.DebuggerControl<ui::THexEdit>("edPortA");
        portA->setFocus();
        portA->selectAll();
        // With all text selected, a non-hex letter is refused and the default "21" stays.
        QTest::keyClicks(portA, "G");
        QCOMPARE(portA->text(), QStringLiteral("21"));
        // The selection is still in place, so the first Backspace empties the box and the next two
        // do nothing.
        QTest::keyClick(portA, Qt::Key_Backspace);
        QTest::keyClick(portA, Qt::Key_End);
        QTest::keyClick(portA, Qt::Key_Backspace);
        QTest::keyClick(portA, Qt::Key_Backspace);
        QCOMPARE(portA->text(), QString());
        // Leaving an empty box puts its last value back.
        p.DebuggerControl<ui::THexEdit>("edPortB")->setFocus();
        QCOMPARE(portA->text(), QStringLiteral("21"));
        portA->setFocus();
        portA->selectAll();
        // Lowercase hex is shown in uppercase and reaches the dialog's working copy at once. The
        // machine changes only on Ok.
        QTest::keyClicks(portA, "3a");
        QCOMPARE(portA->text(), QStringLiteral("3A"));
        QCOMPARE(d.Working().Ports.PortA, 0x3A);
        QCOMPARE(p.Window.Machine.Ports.PortA, 0x21); // not live before Ok
        p.Click(&d, "btnOk");
        QCOMPARE(p.Window.Machine.Ports.PortA, 0x3A);
    }

    void debuggerApplyInDebugModeAndTheUndoDepth() {
        TScriptedPrompts prompts;
        TProgram p{TProgram::TNoFile{}};
        TEditor* page = p.Window.OpenEditorPage(QString(), false);
        page->setText(QStringLiteral("loop: INR A\n      JMP loop\n"));
        p.Debug->DebugMode1Click();
        QVERIFY(p.Window.Machine.DebugModeActive);
        // Each trace step adds one journal entry, 40 in all.
        for (int i = 0; i < 40; ++i)
            p.Debug->DebugTraceIntoCmdExecute();
        QCOMPARE(p.Debug->Debugger().Journal.Count(), 40);
        p.Window.Machine.Ports.LatchA = 0x55;

        TfrmDebuggerOptions& d = p.Debugger();
        d.show();
        QVERIFY(d.findChild<QAbstractButton*>(QStringLiteral("btnApply"))->isEnabled());
        p.DebuggerControl<QSpinBox>("seMaxUndo")->setValue(10);
        // The undo depth reaches the journal as soon as the spin box changes, before Apply.
        QCOMPARE(p.Debug->Debugger().Journal.MaxUndo(), 10); // at once
        p.DebuggerControl<QListWidget>("lstbxElements")->setCurrentRow(1);
        auto* combo = p.DebuggerControl<ui::TColorComboBox>("fcbxElementColor");
        QCOMPARE(combo->currentText(), QStringLiteral("clBtnFace"));
        // Setting the index alone does not emit activated, which the combo raises only on user
        // choice, so it is emitted by hand. Index 41 is clNone.
        combo->setCurrentIndex(41);
        emit combo->activated(41); // clNone
        // Apply trims the journal to the new depth of 10 and takes the new colour, while the latch
        // keeps its value.
        p.Click(&d, "btnApply");
        QCOMPARE(p.Debug->Debugger().Journal.Count(), 10);
        QCOMPARE(p.Debug->Debugger().DebugColors[dcDefaultBackground], colors::clNone);
        QCOMPARE(p.Window.Machine.Ports.LatchA, 0x55); // the machine keeps its state
        QVERIFY(d.SaveDebuggerSettings());
        QVERIFY(ReadBytes(p.Ini).contains("MainBrush=clNone\n"));
        QVERIFY(ReadBytes(p.Ini).contains("MaxUndo=10\n"));
        // Cancel restores depth 100 and clBtnFace, but the ten entries left after trimming stay
        // ten.
        p.Click(&d, "btnCancel");
        QCOMPARE(p.Debug->Debugger().Journal.MaxUndo(), 100);
        QCOMPARE(p.Debug->Debugger().DebugColors[dcDefaultBackground], colors::clBtnFace);
        QCOMPARE(p.Window.Machine.Ports.LatchA, 0x55);
        QCOMPARE(p.Debug->Debugger().Journal.Count(), 10);
        p.Debug->DebugTerminateCmdExecute();
        page->setModified(false);
    }

    void debuggerOptionsNeverChangeTheMachinesState() {
        TScriptedPrompts prompts;
        TProgram p{TProgram::TNoFile{}};
        TEditor* page = p.Window.OpenEditorPage(QString(), false);
        // Four trace steps run the two output instructions and leave the port block as the next
        // checks record it.
        page->setText(QStringLiteral("MVI A,0FH\nOUT 20H\nMVI A,55H\nOUT 21H\nHLT\n"));
        p.Debug->DebugMode1Click();
        for (int i = 0; i < 4; ++i)
            p.Debug->DebugTraceIntoCmdExecute();
        const TPortBlock ran = p.Window.Machine.Ports;
        QCOMPARE(ran.ControlWord, 0x0F);
        QCOMPARE(ran.LatchA, 0x55);
        QCOMPARE(ran.BIsInput, 0);

        TfrmDebuggerOptions& d = p.Debugger();
        d.show();
        // Ok with nothing changed writes nothing to the ports.
        p.Click(&d, "btnOk"); // nothing changed: nothing taken
        QCOMPARE(p.Window.Machine.Ports, ran);
        d.show();
        auto* portC = p.DebuggerControl<ui::THexEdit>("edPortC");
        portC->setFocus();
        portC->selectAll();
        QTest::keyClicks(portC, "40");
        p.DebuggerControl<QCheckBox>("fcbxIsCIn")->click();
        // Apply changes only the two edited fields and keeps everything else the program set.
        p.Click(&d, "btnApply");
        TPortBlock expected = ran;
        expected.PortC = 0x40;
        expected.CIsInput = 1;
        QCOMPARE(p.Window.Machine.Ports, expected);
        // Cancel puts back the port values captured when the dialog was shown.
        p.Click(&d, "btnCancel"); // back to the numbers of the showing, the state kept
        QCOMPARE(p.Window.Machine.Ports, ran);
        p.Debug->DebugTerminateCmdExecute();
        page->setModified(false);
    }

    void entryBoxesTakeBackTheirValueAndTakePastedText() {
        TProgram p{TProgram::TNoFile{}};
        TfrmDebuggerOptions& d = p.Debugger();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* code = p.DebuggerControl<ui::THexEdit>("edCodeEntry");
        code->setFocus();
        // Erasing all four digits and then leaving the box puts "2000" back, so the working copy
        // never takes an empty value.
        QTest::keyClick(code, Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(code, Qt::Key_Backspace);
        p.DebuggerControl<ui::THexEdit>("edDataEntry")->setFocus();
        QCOMPARE(code->text(), QStringLiteral("2000"));
        QCOMPARE(d.Working().CodeEntry, 0x2000);
        // The context menu's Paste is an edit like typing.
        QApplication::clipboard()->setText(QStringLiteral("3000"));
        code->setFocus();
        code->selectAll();
        // A paste over the selection updates the working copy just as typing does.
        code->paste();
        QCOMPARE(d.Working().CodeEntry, 0x3000);
        p.Click(&d, "btnOk");
        QCOMPARE(p.Window.Machine.EntryPoints.CodeEntry, 0x3000);
        QVERIFY(d.SaveDebuggerSettings());
        // The file holds the entry in decimal: 0x3000 is written as 12288.
        QVERIFY(ReadBytes(p.Ini).contains("InitialCodeEntry=12288\n"));
    }

    void projectorSchemesAreOneClickInBothDialogs() {
        TProgram p{TProgram::TNoFile{}};
        TfrmEditorOptions& e = p.Editor();
        e.show();
        // The editor's projector button applies the projector colours to the dialog's working copy
        // in one click. The grid then shows background index 15, white.
        p.Click(&e, "ProjectorScheme");
        settings::TEditorSettings expected;
        settings::ApplyColorScheme(expected, settings::ProjectorEditorColors());
        QCOMPARE(e.Working().Elements, expected.Elements);
        QCOMPARE(e.Working().SelectionBackColor, expected.SelectionBackColor);
        QCOMPARE(p.EditorControl<ui::TColorGrid>("ColorGrid")->BackgroundIndex(), 15); // white
        p.Click(&e, "DefaultScheme");
        QCOMPARE(e.Working().Elements, settings::TEditorSettings().Elements);
        p.Click(&e, "btnCancel");

        TfrmDebuggerOptions& d = p.Debugger();
        d.show();
        // The debugger dialog has the same pair of one-click buttons for its own colour set.
        p.Click(&d, "ProjectorScheme");
        QCOMPARE(d.Working().Colors, ProjectorDebugColors());
        p.Click(&d, "DefaultScheme");
        QCOMPARE(d.Working().Colors, DefaultDebugColors());
    }

    void thePreviewIsASampleAndTheUndoDepthCountsSteps() {
        TProgram p{TProgram::TNoFile{}};
        TfrmEditorOptions& d = p.Editor();
        d.show();
        const QString sample = d.Preview()->text();
        // The preview does not take typing, so its sample text stays as shown.
        QTest::keyClicks(d.Preview(), "xyz");
        QCOMPARE(d.Preview()->text(), sample);
        const QList<QLabel*> labels = d.findChildren<QLabel*>();
        // The undo depth is labelled in steps, not characters.
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == QStringLiteral("steps"); }));
        QVERIFY(std::none_of(labels.begin(), labels.end(),
                             [](QLabel* l) { return l->text() == QStringLiteral("characters"); }));
    }

    void editorOptionsTakeEffectOnThePages() {
        // Every key in this section is off its default, so each check below shows that a read
        // setting reached the page.
        TProgram p("[Editor]\nMaxUndo=2\nGutterZeroStart=1\nGutterLeadingZero=1\n"
                   "HalfPageScroll=1\nCaretInsertType=Horizontal Line\nTabsToSpaces=1\n");
        TEditor* page = p.Window.OpenEditorPage(QString(), false);
        p.Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.Window));
        // Undo goes back two steps at most.
        for (const char* line : {"MVI A,1\n", "MVI B,2\n", "MVI C,3\n"}) {
            // The begin/end pair makes each insert one undo step. Moving to the end afterwards
            // puts each line after the previous one.
            page->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
            page->insert(QString::fromLatin1(line));
            page->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
            page->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        }
        QVERIFY(page->CanUndo());
        page->undo();
        // With MaxUndo=2 only two steps can be undone, and a third undo leaves the first line in
        // place.
        page->undo();
        QVERIFY(!page->CanUndo());
        page->undo();
        QCOMPARE(page->text(), QStringLiteral("MVI A,1\n")); // the first step stays
        // Zero start with leading zeros: the gutter's own numbers.
        QCOMPARE(page->SendScintilla(QsciScintillaBase::SCI_GETMARGINTYPEN, 0L),
                 long(QsciScintillaBase::SC_MARGIN_RTEXT));
        // Sixteen zero bytes give the read margin text a terminating NUL for constData.
        QByteArray number(16, '\0');
        page->SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, 0UL, number.data());
        QCOMPARE(QByteArray(number.constData()), QByteArray("000"));
        // The horizontal line is drawn by the page: the component's caret is hidden.
        QCOMPARE(page->SendScintilla(QsciScintillaBase::SCI_GETCARETSTYLE),
                 long(QsciScintillaBase::CARETSTYLE_INVISIBLE));
        // Half-page scrolling.
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("NOP\n");
        page->setText(text);
        page->setCursorPosition(0, 0);
        page->setFocus();
        const int half = int(page->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) / 2;
        QTest::keyClick(page, Qt::Key_PageDown);
        QCOMPARE(page->CaretLine(), half);
        // Smart tab: to the next word start of the line above.
        page->setText(QStringLiteral("label:  MVI A,1\n"));
        page->setCursorPosition(1, 0);
        // "label:" plus two spaces puts MVI at column 8. Tab moves to that column, and with
        // TabsToSpaces it inserts eight spaces.
        QTest::keyClick(page, Qt::Key_Tab);
        QCOMPARE(page->CaretColumn(), 8);
        QCOMPARE(page->text(1), QStringLiteral("        "));
        page->setModified(false);
    }
};

// Creates the application and runs every private slot in order. The moc include is required
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(OptionsDialogsTest)
#include "options_dialogs_test.moc"
