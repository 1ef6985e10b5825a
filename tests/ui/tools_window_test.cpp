// The Tools and Help menus: tool programs started once and brought forward after, Vantrix's
// own tool windows when no program is found, Numerra through its socket, the manual on F1
// and the web links; the examples as copies the user can save.

#include "calculator/single_instance.h"
#include "program_window.h"
#include "shell/main_window.h"
#include "shell_test_support.h"
#include "tools/ascii_table.h"
#include "tools/base_converter.h"
#include "tools/character_map.h"
#include "tools/help.h"
#include "tools/scan_codes.h"
#include "tools/tools_attach.h"
#include "update/update_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace vantrix::tools;
using vantrix::shell::TfrmVantrix;

namespace {

// A desktop with one outside window, there while present() says so.
class TFakeDesktop : public TDesktopWindows {
public:
    QString Title;
    std::function<bool()> Present;
    bool Minimised = false;
    int Activated = 0;
    int Restored = 0;

    // Returns the nonzero id 7 only when the title is not empty, matches, and Present is set and
    // reports the window as there; 0 means not found.
    TWindowId Find(const QString& title) override {
        return !title.isEmpty() && title == Title && Present && Present() ? 7 : 0;
    }
    bool IsMinimised(TWindowId) override { return Minimised; }
    // Restoring also clears Minimised, so a later IsMinimised check reports false.
    void Restore(TWindowId) override {
        ++Restored;
        Minimised = false;
    }
    void Activate(TWindowId) override { ++Activated; }
};

// An executable script that adds a line to marker each time it starts.
QString WriteTool(const QString& folder, const QString& name, const QString& marker) {
    // The script appends one line to marker on each start, so LineCount of the marker equals the
    // number of starts.
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\n").arg(marker).toUtf8());
    file.close();
    // Adds the execute bits so the launcher can run the script; WriteText files lack them.
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

int LineCount(const QString& path) {
    QFile file(path);
    // A missing marker counts as 0, meaning the program has not started yet.
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

void WriteText(const QString& path, const QByteArray& text) {
    // Creates the parent folders first, so deep paths such as share/vantrix/Help can be written in
    // one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(text);
}

struct TWindowWithTools {
    TProgramWindow Window;
    // Window is declared before Tools, so it is already constructed when ToolsOf is called with
    // it.
    TToolsController* Tools = ToolsOf(Window);
    QList<QUrl> Opened;
    bool OpenResult = true;
    TWindowWithTools() {
        // Replaces opening a link: each URL is recorded and OpenResult is returned, so no browser
        // starts and its failure can be staged.
        Tools->OpenUrl = [this](const QUrl& url) {
            Opened << url;
            return OpenResult;
        };
    }
};

} // namespace

class ToolsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Nothing of a real desktop or a real Numerra of this user takes part.
        qunsetenv("DISPLAY");
        // A user name unique to this process keeps any per-user socket or window lookup apart from
        // a real session.
        qputenv("USER", QByteArray("vantrix-tools-test-") +
                            QByteArray::number(QCoreApplication::applicationPid()));
    }

    // The first choice starts the program; once its window exists, later choices only bring it
    // forward or restore it, never start it again.
    void toolProgramIsStartedOnceThenBroughtForward() {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("starts"));
        WriteTool(dir.path(), QStringLiteral("glyph tool"), marker);
        TWindowWithTools w;
        auto desktop = std::make_unique<TFakeDesktop>();
        TFakeDesktop* fake = desktop.get();
        fake->Title = QStringLiteral("Glyph Window");
        // The fake window counts as present once the script has run and created the marker.
        fake->Present = [marker] { return QFile::exists(marker); };
        w.Tools->Launcher.SetDesktop(std::move(desktop));
        w.Tools->Launcher.ProgramFolder = dir.path();
        w.Tools->Settings.AsciiTable = {"glyph tool", "Glyph Window"};

        w.Window.Actions().Execute(QStringLiteral("AsciiTable1"));
        // The start does not block, so the count is polled until the script has run.
        QTRY_COMPARE(LineCount(marker), 1);
        QCOMPARE(w.Tools->AsciiTable1Click(), TToolStart::tsActivated);
        QCOMPARE(fake->Activated, 1);
        fake->Minimised = true;
        QCOMPARE(w.Tools->AsciiTable1Click(), TToolStart::tsRestored);
        QCOMPARE(fake->Restored, 1);
        QTest::qWait(200);
        // After the extra wait there is still a single start: activate and restore launched
        // nothing.
        QCOMPARE(LineCount(marker), 1);
        // A program was found, so no own window was made in its place.
        QVERIFY(!w.Tools->AsciiTableWindow());
    }

    // How a program setting resolves: a name beside the folder, spaces trimmed, a sub-path, an
    // absolute path, $VAR and ${VAR}, and a bare name on PATH. A non-executable file, a missing
    // one and an empty setting all give an empty result.
    void toolProgramsAreFoundWhereTheSettingSays() {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("m"));
        const QString beside = WriteTool(dir.path(), QStringLiteral("beside"), marker);
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        const QString nested =
            WriteTool(dir.filePath(QStringLiteral("sub")), QStringLiteral("t"), marker);
        WriteText(dir.filePath(QStringLiteral("plain")), "not a program");
        qputenv("VANTRIX_TOOLS_TEST", dir.path().toUtf8());
        const QByteArray oldPath = qgetenv("PATH");
        // PATH is set to the sub folder alone, so "t" can only be found there; the old value is
        // put back after the cases.
        qputenv("PATH", dir.filePath(QStringLiteral("sub")).toUtf8());
        struct TCase {
            QString Setting, Expected;
        } cases[] = {
            {QStringLiteral("beside"), beside},
            {QStringLiteral(" beside "), beside},
            {QStringLiteral("sub/t"), nested},
            {nested, nested},
            {QStringLiteral("$VANTRIX_TOOLS_TEST/beside"), beside},
            {QStringLiteral("${VANTRIX_TOOLS_TEST}/sub/t"), nested},
            {QStringLiteral("t"), nested}, // on the search path
            {QStringLiteral("plain"), QString()},
            {QStringLiteral("missing"), QString()},
            {QString(), QString()},
        };
        for (const TCase& c : cases)
            QCOMPARE(FindToolProgram(c.Setting, dir.path()), c.Expected);
        qputenv("PATH", oldPath);
        // A leading tilde expands to the home folder.
        QCOMPARE(ExpandEnvironment(QStringLiteral("~/x")), QDir::homePath() + QStringLiteral("/x"));
    }

    // With no programs in the folder, each tool opens its own window, and choosing it again reuses
    // that same window object, also after it was closed.
    void ownWindowsOpenWhenNoProgramIsFound() {
        QTemporaryDir dir;
        TWindowWithTools w;
        w.Tools->Launcher.ProgramFolder = dir.path();
        struct TTool {
            const char* Action;
            std::function<QWidget*()> Window;
            QString Title;
        } tools[] = {
            {"AsciiTable1", [&] { return w.Tools->AsciiTableWindow(); }, QStringLiteral("Glyphet")},
            {"BaseConverter1", [&] { return w.Tools->BaseConverterWindow(); },
             QStringLiteral("Base")},
            {"CharacterMap1", [&] { return w.Tools->CharacterMapWindow(); },
             QStringLiteral("Character Map")},
            {"ScanCodes1", [&] { return w.Tools->ScanCodesWindow(); }, QStringLiteral("Keyprobe")},
        };
        for (const TTool& tool : tools) {
            QVERIFY(!tool.Window());
            w.Window.Actions().Execute(QString::fromLatin1(tool.Action));
            QWidget* window = tool.Window();
            QVERIFY2(window && window->isVisible(), tool.Action);
            QCOMPARE(window->windowTitle(), tool.Title);
            // The second choice brings the same window forward, also after it was closed.
            window->close();
            w.Window.Actions().Execute(QString::fromLatin1(tool.Action));
            QCOMPARE(tool.Window(), window);
            QVERIFY(window->isVisible());
        }
        // An own window that is already open reports tsActivated.
        QCOMPARE(w.Tools->BaseConverter1Click(), TToolStart::tsActivated);
        // An empty program setting goes straight to Vantrix's own window.
        w.Tools->Settings.CharacterMap.Program.clear();
        w.Tools->CharacterMapWindow()->close();
        QCOMPARE(w.Tools->CharacterMap1Click(), TToolStart::tsOwnWindow);
    }

    // A running Numerra that listens on its socket is asked to come forward; with none running and
    // none installed, an error names the folder searched; once a program exists it is started.
    void hexCalculatorRaisesNumerraOrStartsIt() {
        QTemporaryDir dir;
        TWindowWithTools w;
        TScriptedPrompts prompts;
        w.Tools->Launcher.ProgramFolder = dir.path();
        const QByteArray oldPath = qgetenv("PATH");
        // PATH points at the empty folder, so no installed program can be found.
        qputenv("PATH", dir.path().toUtf8());
        {
            // A running Numerra of this user answers on its socket and comes forward.
            numerra::TNumerraInstanceServer server;
            QVERIFY(server.Listen(numerra::NumerraSocketName()));
            QSignalSpy raised(&server, &numerra::TNumerraInstanceServer::RaiseRequested);
            QCOMPARE(w.Tools->HexCalculator1Click(), TToolStart::tsActivated);
            // The raise request arrives asynchronously on the server, so it is polled.
            QTRY_COMPARE(raised.count(), 1);
        }
        // None running and none installed: an error box says where it was looked for.
        QCOMPARE(w.Tools->HexCalculator1Click(), TToolStart::tsNotStarted);
        QCOMPARE(prompts.Shown.size(), 1);
        QVERIFY(prompts.Shown[0].Text.contains(dir.path()));
        // Installed beside Vantrix: started.
        const QString marker = dir.filePath(QStringLiteral("numerra-starts"));
        WriteTool(dir.path(), QStringLiteral("numerra"), marker);
        w.Window.Actions().Execute(QStringLiteral("HexCalculator1"));
        QTRY_COMPARE(LineCount(marker), 1);
        qputenv("PATH", oldPath);
        // The build tree keeps Numerra in a folder of its own.
        QDir().mkpath(dir.filePath(QStringLiteral("apps/vantrix")));
        QDir().mkpath(dir.filePath(QStringLiteral("apps/numerra")));
        const QString built = WriteTool(dir.filePath(QStringLiteral("apps/numerra")),
                                        QStringLiteral("numerra"), marker);
        // From the apps/vantrix folder, the search also looks in a sibling apps/numerra folder.
        QCOMPARE(FindNumerraProgram(dir.filePath(QStringLiteral("apps/vantrix"))), built);
    }

    // F1 looks first beside the program folder and then in share/vantrix/Help next to its parent;
    // if neither exists, the message lists both paths in that order.
    void f1OpensTheManualOrNamesWhereItWasLookedFor() {
        QTemporaryDir dir;
        TWindowWithTools w;
        TScriptedPrompts prompts;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        w.Tools->Launcher.ProgramFolder = bin;

        w.Window.Actions().Execute(QStringLiteral("Help1"));
        QVERIFY(w.Opened.isEmpty());
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Text,
                 QStringLiteral("Could not find the help file !\n\n%1/Help/Vantrix_Help.htm\n"
                                "%2/share/vantrix/Help/Vantrix_Help.htm\n")
                     .arg(bin, dir.path()));
        QCOMPARE(prompts.Shown[0].Kind, vantrix::TMessageKind::mkError);

        // Installed: share/vantrix/Help beside bin.
        const QString installed =
            dir.filePath(QStringLiteral("share/vantrix/Help/Vantrix_Help.htm"));
        WriteText(installed, "<html></html>");
        w.Window.Actions().Execute(QStringLiteral("Help1"));
        // Only the installed file exists, so it is opened as a local file URL.
        QCOMPARE(w.Opened.value(0), QUrl::fromLocalFile(installed));
        // Beside the program wins.
        const QString beside = bin + QStringLiteral("/Help/Vantrix_Help.htm");
        WriteText(beside, "<html></html>");
        w.Window.Actions().Execute(QStringLiteral("Help1"));
        // With both present, the copy beside the program is chosen.
        QCOMPARE(w.Opened.value(1), QUrl::fromLocalFile(beside));
        // A browser that does not start is reported.
        w.OpenResult = false;
        // A false result from opening the link gives a second message that names the file.
        w.Window.Actions().Execute(QStringLiteral("Help1"));
        QCOMPARE(prompts.Shown.size(), 2);
        QVERIFY(prompts.Shown[1].Text.contains(beside));
    }

    // An example is opened as a writable copy in the user's copy folder; an existing copy is
    // opened and left unchanged, and a file from elsewhere is opened where it is.
    void examplesOpenAsCopiesTheUserCanSave() {
        QTemporaryDir dir;
        TWindowWithTools w;
        TScriptedPrompts prompts;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        w.Tools->Launcher.ProgramFolder = bin;
        const QString copies = dir.filePath(QStringLiteral("Documents/Vantrix examples"));
        w.Tools->ExampleCopyFolder = copies;

        w.Window.Actions().Execute(QStringLiteral("Examples1"));
        QCOMPARE(prompts.Shown.size(), 1);
        QCOMPARE(prompts.Shown[0].Text,
                 QStringLiteral("Could not find the examples !\n\n%1/examples\n"
                                "%2/share/vantrix/examples\n")
                     .arg(bin, dir.path()));

        // Installed read-only beside bin; the copy is the user's to change.
        const QString installed = dir.filePath(QStringLiteral("share/vantrix/examples/lab.asm"));
        WriteText(installed, "        HLT\n");
        QFile::setPermissions(installed, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QString copy = copies + QStringLiteral("/lab.asm");
        // Scripts the open dialog's answer: the files chosen plus a flag.
        prompts.OpenResults.enqueue({{installed}, false});
        QCOMPARE(w.Tools->Examples1Click(), QStringList{copy});
        QCOMPARE(w.Window.PageCount(), 1);
        QCOMPARE(w.Window.ActiveEditor()->FileName, copy);
        // The source was made read-only, yet the copy must be writable.
        QVERIFY(QFileInfo(copy).isWritable());
        QFile copied(copy);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("        HLT\n"));
        copied.close();

        // A copy already there holds the user's work: it is opened, never replaced.
        WriteText(copy, "        NOP\n        HLT\n");
        prompts.OpenResults.enqueue({{installed}, false});
        QCOMPARE(w.Tools->Examples1Click(), QStringList{copy});
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("        NOP\n        HLT\n"));

        // A file from elsewhere is opened as it is; a copy that cannot be made is reported.
        const QString own = dir.filePath(QStringLiteral("own.asm"));
        WriteText(own, "        HLT\n");
        QDir(copies).removeRecursively();
        // A plain file now sits where the copy folder belongs, so no copy can be made.
        WriteText(copies, "a file where the folder belongs");
        prompts.OpenResults.enqueue({{installed, own}, false});
        // The example whose copy failed is missing from the returned list; only the file from
        // elsewhere is in it, and the failure is reported in a message.
        QCOMPARE(w.Tools->Examples1Click(), QStringList{own});
        QCOMPARE(prompts.Shown.size(), 2);
        QVERIFY(prompts.Shown[1].Text.startsWith(
            QStringLiteral("Cannot copy the example \"%1\"").arg(installed)));
        QCOMPARE(w.Window.PageCount(), 3);
    }

    // The home page comes from the setting and the forum from its default; a non-web address is
    // refused with a message and never reaches the browser; a browser that fails to start is
    // reported.
    void webLinksOpenTheConfiguredAddresses() {
        TWindowWithTools w;
        TScriptedPrompts prompts;
        w.Tools->Settings.HomePage = "https://school.example.net/vantrix";
        w.Window.Actions().Execute(QStringLiteral("VisitHomepage1"));
        w.Window.Actions().Execute(QStringLiteral("VisitForum1"));
        QCOMPARE(w.Opened,
                 (QList<QUrl>{QUrl(QStringLiteral("https://school.example.net/vantrix")),
                              QUrl(QStringLiteral("https://vantrix.example.org/forum/"))}));
        // Only web addresses are handed to the browser.
        w.Tools->Settings.Forum = "file:///etc/passwd";
        w.Window.Actions().Execute(QStringLiteral("VisitForum1"));
        QCOMPARE(w.Opened.size(), 2);
        QCOMPARE(prompts.Shown.size(), 1);
        w.OpenResult = false;
        w.Window.Actions().Execute(QStringLiteral("VisitHomepage1"));
        QCOMPARE(prompts.Shown.size(), 2);
    }

    void updateCheckOpensOnTheConfiguredServer() {
        TWindowWithTools w;
        w.Tools->Settings.UpdateServer = "http://127.0.0.1:9/school/";
        QUrl asked;
        // Runs once the modal update dialog's event loop turns: it reads the address the dialog
        // will ask and closes the dialog. With no such dialog, asked stays empty and the
        // comparison fails.
        QTimer::singleShot(0, [&asked] {
            if (auto* dialog =
                    qobject_cast<vantrix::update::TfrmCNV*>(QApplication::activeModalWidget())) {
                asked = dialog->InfoAddress();
                dialog->close();
            }
        });
        w.Window.Actions().Execute(QStringLiteral("CheckForUpdate1"));
        // The file path products/Vantrix.ver is appended to the configured server folder.
        QCOMPARE(asked, QUrl(QStringLiteral("http://127.0.0.1:9/school/products/Vantrix.ver")));
    }

    void baseConverterReadsAndShowsEveryBase() {
        struct TCase {
            const char* Text;
            TBase Base;
            int Value; // -1: refused
        } cases[] = {
            {"FF80", bsHex, 0xFF80},       {"ff80h", bsHex, 0xFF80},     {"10000", bsHex, -1},
            {"-128", bsDecimal, 0xFF80},   {"65535", bsDecimal, 0xFFFF}, {"65536", bsDecimal, -1},
            {"-32769", bsDecimal, -1},     {"177", bsOctal, 127},        {"8", bsOctal, -1},
            {"1111 0000", bsBinary, 0xF0}, {"2", bsBinary, -1},          {"", bsHex, -1},
        };
        for (const TCase& c : cases) {
            const std::optional<int> value = ParseInBase(QString::fromLatin1(c.Text), c.Base);
            QCOMPARE(value.value_or(-1), c.Value);
        }
        // Binary output always shows 16 digits in groups of four.
        QCOMPARE(FormatInBase(0xF0, bsBinary), QStringLiteral("0000 0000 1111 0000"));

        TfrmBaseConverter converter;
        QLineEdit* hex = converter.Field(bsHex);
        hex->selectAll();
        QTest::keyClicks(hex, QStringLiteral("FF80"));
        QCOMPARE(converter.Field(bsDecimal)->text(), QStringLiteral("65408"));
        QCOMPARE(converter.Field(bsOctal)->text(), QStringLiteral("177600"));
        QCOMPARE(converter.Field(bsBinary)->text(), QStringLiteral("1111 1111 1000 0000"));
        // The readings are the low byte 80h read unsigned and signed (128, -128), then the whole
        // word read both ways (65408, -128).
        QCOMPARE(converter.ReadingsText(), QStringLiteral("128\n-128\n65408\n-128"));
        // A bad text leaves the value and the other fields alone.
        QTest::keyClicks(hex, QStringLiteral("G"));
        QCOMPARE(converter.Value(), 0xFF80);
        QCOMPARE(converter.Field(bsDecimal)->text(), QStringLiteral("65408"));
    }

    void asciiTableCharacterMapAndScanCodes() {
        QCOMPARE(ControlCodeName(0x0A), QStringLiteral("LF (line feed)"));
        QCOMPARE(ControlCodeName(0x7F), QStringLiteral("DEL (delete)"));
        QCOMPARE(ControlCodeName(0x9B), QStringLiteral("CSI (control sequence introducer)"));
        // A printable code has no control name.
        QCOMPARE(ControlCodeName(0x41), QString());
        TfrmAsciiTable table;
        QCOMPARE(table.Table()->rowCount(), 256);
        // Column 3 holds the code in binary and column 4 the character itself; 0xE9 is shown as
        // the Latin-1 character.
        QCOMPARE(table.Table()->item(0x41, 3)->text(), QStringLiteral("0100 0001"));
        QCOMPARE(table.Table()->item(0xE9, 4)->text(), QStringLiteral("\u00E9"));

        TfrmCharacterMap map;
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // Clicking a cell copies the code in two hex digits to the clipboard and shows its
        // details.
        QTest::mouseClick(map.Grid(), Qt::LeftButton, {}, map.Grid()->CellRect(0x41).center());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("41"));
        QVERIFY(map.InfoText().startsWith(QStringLiteral("41h    65   'A'")));
        QTest::mouseClick(map.Grid(), Qt::LeftButton, {}, map.Grid()->CellRect(0x07).center());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("07"));
        QVERIFY(map.InfoText().contains(QStringLiteral("'.'   BEL (bell)")));

        TfrmScanCodes codes;
        codes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&codes));
        QTest::keyClick(&codes, Qt::Key_A);
        QTest::keyClick(&codes, Qt::Key_Tab);
        // The newest key is listed first: Tab, pressed second, is at row 0.
        QCOMPARE(codes.List()->topLevelItemCount(), 2);
        QCOMPARE(codes.List()->topLevelItem(0)->text(0), QStringLiteral("Tab"));
        QCOMPARE(codes.List()->topLevelItem(1)->text(0), QStringLiteral("A"));
        QCOMPARE(codes.List()->topLevelItem(1)->text(1), QStringLiteral("00000041h"));
        QCOMPARE(PcScanCode(30), QStringLiteral("1Eh"));
        QCOMPARE(PcScanCode(103), QStringLiteral("E0 48h"));
        // A code with no PC scan code gives an empty string; codes shown with E0 are the extended
        // ones.
        QCOMPARE(PcScanCode(200), QString());
    }
};

QTEST_MAIN(ToolsWindowTest)
#include "tools_window_test.moc"
