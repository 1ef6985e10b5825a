/*
 * Qt Test suite for the calculator window TfrmCalculator, driven through keys, mouse clicks, menu
 * actions, stored settings, the clipboard, and the help and about boxes, plus its instance server
 * and the built program started as a child process. initTestCase redirects QSettings into a
 * temporary folder and switches QStandardPaths to test mode. init empties the store before each
 * test, so every window starts from the defaults. StoredSettings opens the same group the window
 * writes, and RunAndCloseModal closes a message box from inside its own event loop. The process
 * tests start NUMERRA_EXE with an altered environment and check its exit code and output.
 */
#include <memory>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "calculator/calculator_window.h"
#include "calculator/single_instance.h"
#include "core/calculator/calculator_commands.h"
#include "session/display_key.h"
#include "vantrix_version.h"

using namespace numerra;

namespace {

// Opens the store under organisation "Vantrix" and application "Numerra", inside the "Numerra"
// group where keys such as "X POS" live. Each call returns a fresh object, and a temporary one
// writes its values out when it is destroyed at the end of the statement.
std::unique_ptr<QSettings> StoredSettings() {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                "Vantrix", "Numerra");
    settings->beginGroup("Numerra");
    return settings;
}

// Runs action while a modal dialog is expected to open; returns that dialog's object name
// and text, closing it; *frame receives where its frame was.
QString RunAndCloseModal(const std::function<void()>& action, QRect* frame = nullptr) {
    QString seen;
    // A zero-delay timer fires only once an event loop runs, that is, inside the modal loop that
    // action starts, so the box is the active modal widget then. If no message box is active at
    // that moment, seen stays empty, which tests read as "no box shown".
    QTimer::singleShot(0, [&seen, frame] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The text has the form "objectName: text informativeText", so tests can match a
            // prefix such as "about:" or "helpMissing:".
            seen = box->objectName() + ": " + box->text() + " " + box->informativeText();
            if (frame) *frame = box->frameGeometry();
            box->accept();
        }
    });
    action();
    return seen;
}

QStringList MenuEntries(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QString("-") : action->text());
    return entries;
}

// Reads the captions of the four operator buttons, which change with the logic mode.
QStringList Captions(const TfrmCalculator& w) {
    QStringList captions;
    for (int command : {cmOperator1, cmOperator2, cmOperator3, cmOperator4})
        captions << w.Button(command)->text();
    return captions;
}

} // namespace

class NumerraWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstStartDefaults();
    void keysChangeTheDisplay_data();
    void keysChangeTheDisplay();
    void buttonsChangeTheDisplay();
    void buttonsPaintFrameAndBevel();
    void modeSwitchShowsShiftButtonsAndCaptions();
    void spaceAndIndicatorToggleTheBase();
    void alwaysOnTopFollowsTheCheckMark();
    void windowMenuEntries();
    void windowMenuOpensFromTheKeyboard();
    void settingsRoundTrip();
    void unreadableAndOffScreenSettingsFallBack();
    void settingsEdges_data();
    void settingsEdges();
    void helpPageIsFoundBesideOrInstalled();
    void helpPageShipsBesideTheProgram();
    void aboutBox();
    void dialogsAreCentredOnTheCalculator_data();
    void dialogsAreCentredOnTheCalculator();
    void copyPutsTheDisplayOnTheClipboard();
    void pasteTypesDigitsOfTheBase_data();
    void pasteTypesDigitsOfTheBase();
    void instanceServerAnswersOnlyWellFormedRequests();
    void staleSocketDoesNotStopANewCopy();
    void secondStartHandsOverToTheRunningCopy();
    void keysModeNeedsNoDisplay_data();
    void keysModeNeedsNoDisplay();

private:
    // Lives for the whole run. Both the native and the ini user-scope paths point at it, so no
    // test touches the user's real settings.
    QTemporaryDir FSettingsDir;
};

void NumerraWindowTest::initTestCase() {
    // Test mode makes QStandardPaths return test-only locations instead of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(FSettingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FSettingsDir.path());
}

void NumerraWindowTest::init() {
    // Clearing and syncing before each test lets each window start from the defaults that
    // firstStartDefaults checks: position 200,100, base 16 and arithmetic mode.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Vantrix", "Numerra");
    settings.clear();
    settings.sync();
}

void NumerraWindowTest::firstStartDefaults() {
    TfrmCalculator w;
    QCOMPARE(w.windowTitle(), QString("Calculator"));
    QCOMPARE(w.pos(), QPoint(200, 100));
    QCOMPARE(w.State().Base, 16);
    QCOMPARE(w.State().LogicMode, 0);
    QVERIFY(!w.OnTop());
    QCOMPARE(w.DisplayText(), QString("0"));
    QCOMPARE(w.Indicator()->Base(), 16);
    QVERIFY(w.Button(cmShiftLeftButton)->isHidden());
    QVERIFY(w.Button(cmShiftRightButton)->isHidden());
    QCOMPARE(Captions(w), QStringList({"+", "-", "*", "/"}));
}

// A lastKey of 0 means no extra key. Worked examples: "12+3" then Return is 0x12 + 3 = 0x15, shown
// as "15"; "5*3" with keypad Enter is 15 = "F"; "6*7=" is 42 = "2A"; and "FFFFFFFF+1=" exceeds 32
// bits and shows "overflow".
void NumerraWindowTest::keysChangeTheDisplay_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("lastKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("display");
    const int none = Qt::NoModifier;
    QTest::newRow("digits and letters") << "12abF" << 0 << none << "12ABF";
    QTest::newRow("Enter is =") << "12+3" << int(Qt::Key_Return) << none << "15";
    QTest::newRow("keypad Enter is =")
        << "5*3" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "F";
    QTest::newRow("keypad digit") << "1" << int(Qt::Key_7) << int(Qt::KeypadModifier) << "17";
    // Keypad minus only sets a pending operator, so the display still shows 9.
    QTest::newRow("keypad minus") << "9" << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << "9";
    QTest::newRow("Delete clears") << "123" << int(Qt::Key_Delete) << none << "0";
    QTest::newRow("Backspace") << "123" << int(Qt::Key_Backspace) << none << "12";
    QTest::newRow("Shift+8 multiplies") << "6*7=" << 0 << none << "2A";
    // In arithmetic mode the logical operator characters are ignored, and only the digits 5, 3 and
    // 1 are typed.
    QTest::newRow("logical keys do nothing") << "5&3|1^~<" << 0 << none << "531";
    QTest::newRow("arrow does nothing") << "5" << int(Qt::Key_Left) << none << "5";
    QTest::newRow("Ctrl+digit is no digit")
        << "5" << int(Qt::Key_6) << int(Qt::ControlModifier) << "5";
    QTest::newRow("overflow") << "FFFFFFFF+1=" << 0 << none << "overflow";
}

void NumerraWindowTest::keysChangeTheDisplay() {
    QFETCH(QString, typed);
    QFETCH(int, lastKey);
    QFETCH(int, modifiers);
    QFETCH(QString, display);
    TfrmCalculator w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClicks(&w, typed);
    // Qt::Key(0) is never sent, because a zero lastKey stands for no key.
    if (lastKey) QTest::keyClick(&w, Qt::Key(lastKey), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.DisplayText(), display);
}

void NumerraWindowTest::buttonsChangeTheDisplay() {
    TfrmCalculator w;
    w.show();
    // The display "10" is 0xB + 5 = 16, so cmDigitA + 1 has to be the B button and cmDigit0 + 5
    // the 5 button.
    for (int command : {int(cmDigitA) + 1, int(cmOperator1), cmDigit0 + 5, int(cmEquals)})
        QTest::mouseClick(w.Button(command), Qt::LeftButton);
    QCOMPARE(w.DisplayText(), QString("10"));
    QTest::mouseClick(w.Button(cmClear), Qt::LeftButton);
    QCOMPARE(w.DisplayText(), QString("0"));
}

void NumerraWindowTest::buttonsPaintFrameAndBevel() {
    TfrmCalculator w;
    w.show();
    TCalcButton* button = w.Button(cmDigit0 + 5);
    // Samples the outer frame pixel on each side (column 0, last column, row 0, last row) and the
    // pixel one step inside it, which is the bevel, in the order top, left, bottom, right.
    auto edges = [button] {
        const QImage image = button->grab().toImage();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        const int midX = image.width() / 2;
        const int midY = image.height() / 2;
        auto at = [&image](int x, int y) { return QColor(image.pixel(x, y)).name(); };
        // frame, then bevel top, left, bottom, right
        return QStringList{at(0, midY), at(right, midY), at(midX, 0),          at(midX, bottom),
                           at(midX, 1), at(1, midY),     at(midX, bottom - 1), at(right - 1, midY)};
    };
    const QString b = "#000000", wh = "#ffffff";
    // Raised, the bevel is white at the top and left and black at the bottom and right. Pressed
    // with setDown, the two bevel colours swap while the frame stays black.
    QCOMPARE(edges(), QStringList({b, b, b, b, wh, wh, b, b}));
    button->setDown(true);
    QCOMPARE(edges(), QStringList({b, b, b, b, b, b, wh, wh}));
}

void NumerraWindowTest::modeSwitchShowsShiftButtonsAndCaptions() {
    TfrmCalculator w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Ctrl+S switches to logic mode. The shift buttons appear and the operator captions become the
    // logical ones.
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.State().LogicMode, 1);
    QVERIFY(w.Button(cmShiftLeftButton)->isVisible());
    QVERIFY(w.Button(cmShiftRightButton)->isVisible());
    QCOMPARE(Captions(w), QStringList({"|", "&", "^", "~"}));

    // Shift+8 does nothing now; the logical keys and the shift buttons work.
    QTest::keyClicks(&w, "6*");
    QCOMPARE(w.DisplayText(), QString("6"));
    QTest::keyClick(&w, Qt::Key_Left);
    QTest::keyClicks(&w, "2=");
    QCOMPARE(w.DisplayText(), QString("18"));
    QTest::mouseClick(w.Button(cmShiftRightButton), Qt::LeftButton);
    QTest::keyClicks(&w, "3=");
    QCOMPARE(w.DisplayText(), QString("3"));
    QTest::mouseClick(w.Button(cmOperator4), Qt::LeftButton);
    QCOMPARE(w.DisplayText(), QString("FFFFFFFC"));

    // Entry 0 is "Switch Mode", as windowMenuEntries shows.
    w.WindowMenu()->actions().at(0)->trigger();
    QCOMPARE(w.State().LogicMode, 0);
    QVERIFY(w.Button(cmShiftLeftButton)->isHidden());
    QCOMPARE(Captions(w), QStringList({"+", "-", "*", "/"}));
    QCOMPARE(w.DisplayText(), QString("FFFFFFFC")); // the number is not touched
}

void NumerraWindowTest::spaceAndIndicatorToggleTheBase() {
    TfrmCalculator w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // "FF" then space shows the same value in decimal, 255. A second space or a click on the
    // indicator switches back. The display base is only toggled, while State().Base stays
    // unchanged.
    QTest::keyClicks(&w, "FF ");
    QCOMPARE(w.DisplayText(), QString("255"));
    QCOMPARE(w.Indicator()->Base(), 10);
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(w.DisplayText(), QString("FF"));
    QTest::mouseClick(w.Indicator(), Qt::LeftButton);
    QCOMPARE(w.DisplayText(), QString("255"));
    QTest::mouseClick(w.Indicator(), Qt::LeftButton);
    QCOMPARE(w.Indicator()->Base(), 16);

    // Ctrl+D is no toggle: pressed twice the base stays 10. Ctrl+H sets base 16 and shows FF
    // again.
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(w.State().Base, 10);
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(w.State().Base, 10);
    QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(w.DisplayText(), QString("FF"));
    QCOMPARE(IndicatorPicture(16) == IndicatorPicture(10), false);
}

void NumerraWindowTest::alwaysOnTopFollowsTheCheckMark() {
    TfrmCalculator w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Index 2 is "Always On Top", because separators count as actions in the menu's list.
    QAction* onTop = w.WindowMenu()->actions().at(2);
    QVERIFY(!onTop->isChecked());
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w.OnTop());
    QVERIFY(onTop->isChecked());
    QVERIFY(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.isVisible());
    onTop->trigger();
    QVERIFY(!w.OnTop());
    QVERIFY(!onTop->isChecked());
    QVERIFY(!w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

void NumerraWindowTest::windowMenuOpensFromTheKeyboard() {
    TfrmCalculator w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Both the Menu key and Shift+F10 must open the window menu. The zero-delay timer runs while
    // the popup is open, records it and closes it.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                              {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& [key, modifiers] : keys) {
        QWidget* shown = nullptr;
        QTimer::singleShot(0, &w, [&shown] {
            shown = QApplication::activePopupWidget();
            if (shown) shown->close();
        });
        // The key reaches the window through the button that has the focus.
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, key, modifiers);
        QCOMPARE(shown, static_cast<QWidget*>(w.WindowMenu()));
        // The menu's top-left corner, mapped into window coordinates, has to fall inside the
        // calculator.
        QVERIFY(w.rect().contains(w.mapFromGlobal(w.WindowMenu()->pos())));
    }
}

void NumerraWindowTest::windowMenuEntries() {
    TfrmCalculator w;
    // Text after the tab is the shortcut shown in the menu, and '&' marks the mnemonic letter.
    QCOMPARE(MenuEntries(w.WindowMenu()),
             QStringList({"&Switch Mode\tCtrl+S", "-", "&Always On Top\tCtrl+A", "-", "A&bout...",
                          "&Help\tF1", "-", "&Close\tEsc"}));
}

void NumerraWindowTest::settingsRoundTrip() {
    {
        // The inner scope destroys the window after Escape has hidden it. The settings written by
        // then are read back below.
        TfrmCalculator w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.move(300, 250);
        QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
    // Ctrl+D gave BASE 10, Ctrl+S gave NUMERRATYPE 1 and Ctrl+A gave ONTOP 1, while the move gave
    // the position.
    auto stored = StoredSettings();
    QCOMPARE(stored->value("X POS").toInt(), 300);
    QCOMPARE(stored->value("Y POS").toInt(), 250);
    QCOMPARE(stored->value("ONTOP").toInt(), 1);
    QCOMPARE(stored->value("BASE").toInt(), 10);
    QCOMPARE(stored->value("NUMERRATYPE").toInt(), 1);

    // A new window reads the same store and has to restore every value, including the menu check
    // mark, the shift buttons and the captions.
    TfrmCalculator w;
    QCOMPARE(w.pos(), QPoint(300, 250));
    QCOMPARE(w.State().Base, 10);
    QCOMPARE(w.State().LogicMode, 1);
    QVERIFY(w.OnTop());
    QVERIFY(w.WindowMenu()->actions().at(2)->isChecked());
    QVERIFY(!w.Button(cmShiftLeftButton)->isHidden());
    QCOMPARE(Captions(w), QStringList({"|", "&", "^", "~"}));
    QCOMPARE(w.Indicator()->Base(), 10);

    // Closing through the window's close button saves as well, once.
    w.show();
    w.move(310, 260);
    w.close();
    // The stored X POS changes from 300 to 310, so close() wrote the new position.
    QCOMPARE(StoredSettings()->value("X POS").toInt(), 310);
}

void NumerraWindowTest::unreadableAndOffScreenSettingsFallBack() {
    {
        auto stored = StoredSettings();
        // Every value is unusable. "left" is no number, so x falls back to 200. 100000 is off
        // screen, so y is pulled back. "yes" means not on top. Base 8 is not offered, so the base
        // is 16. Mode 7 gives mode 0.
        stored->setValue("X POS", "left");
        stored->setValue("Y POS", 100000);
        stored->setValue("ONTOP", "yes");
        stored->setValue("BASE", 8);
        stored->setValue("NUMERRATYPE", 7);
    }
    TfrmCalculator w;
    QCOMPARE(w.pos().x(), 200);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(QRect(w.pos(), w.size())), "window pulled back onto the screen");
    QVERIFY(!w.OnTop());
    QCOMPARE(w.State().Base, 16);
    QCOMPARE(w.State().LogicMode, 0);
}

void NumerraWindowTest::settingsEdges_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected"); // for X POS and Y POS, -1: somewhere on the screen
    // Beyond 32 bits a number is out of range, not wrapped onto a valid one.
    QTest::newRow("base beyond 32 bits") << "BASE"
                                         << "4294967306" << 16; // 2^32 + 10
    // 2^32 + 1 would wrap to mode 1 if cut to 32 bits. The expected 0 shows it is rejected
    // instead.
    QTest::newRow("mode beyond 32 bits") << "NUMERRATYPE"
                                         << "4294967297" << 0;
    // -4294967295 would wrap to 1, which is on top. It must read as 0.
    QTest::newRow("on top beyond 32 bits") << "ONTOP"
                                           << "-4294967295" << 0;
    QTest::newRow("x beyond 32 bits") << "X POS"
                                      << "4294967496" << 200; // 2^32 + 200
    QTest::newRow("y beyond 32 bits") << "Y POS"
                                      << "-4294967196" << 100; // -2^32 + 100
    QTest::newRow("x far beyond") << "X POS"
                                  << "99999999999999999999" << 200;
    // At the ends of the range the window is pulled back like any other off-screen position.
    QTest::newRow("x at the top end") << "X POS"
                                      << "2147483647" << -1;
    QTest::newRow("x at the bottom end") << "X POS"
                                         << "-2147483648" << -1;
    QTest::newRow("y at the top end") << "Y POS"
                                      << "2147483647" << -1;
    QTest::newRow("y at the bottom end") << "Y POS"
                                         << "-2147483648" << -1;
}

void NumerraWindowTest::settingsEdges() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, expected);
    // The temporary QSettings writes the value when it is destroyed at the end of the statement,
    // before the window below reads it.
    StoredSettings()->setValue(key, stored);
    QPoint shown;
    {
        TfrmCalculator w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        shown = w.pos();
        if (key == "BASE") QCOMPARE(w.State().Base, expected);
        if (key == "NUMERRATYPE") QCOMPARE(w.State().LogicMode, expected);
        if (key == "ONTOP") QCOMPARE(int(w.OnTop()), expected);
        if (key.endsWith("POS")) {
            const int coordinate = key == "X POS" ? shown.x() : shown.y();
            // A non-negative expected value is an exact coordinate. -1 only requires the whole
            // window to lie within the available screen area.
            if (expected >= 0) {
                QCOMPARE(coordinate, expected);
            } else {
                const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
                QVERIFY2(screen.contains(QRect(shown, w.size())), "pulled onto the screen");
            }
        }
        // reject closes the dialog, which saves its settings just like Escape does.
        w.reject();
    }
    // What is written back is where the window really was.
    auto settings = StoredSettings();
    // Whether a coordinate fell back to its default or was pulled onto the screen, the stored
    // value must equal the shown one.
    QCOMPARE(settings->value("X POS").toInt(), shown.x());
    QCOMPARE(settings->value("Y POS").toInt(), shown.y());
}

void NumerraWindowTest::helpPageIsFoundBesideOrInstalled() {
    QTemporaryDir root;
    const QString program = root.filePath("bin");
    QVERIFY(QDir(root.path()).mkpath("bin"));
    TfrmCalculator w;
    // The given folder stands in for the program's folder. Lookup tries its Help subfolder, then
    // share/vantrix/Help under its parent.
    w.SetHelpFolder(program);
    QStringList opened;
    QString failure; // empty: the viewer shows the page
    // The opener records each path. When failure is non-empty, it reports failure through the
    // callback instead of showing the page.
    w.SetHelpOpener([&](const QString& path, const TfrmCalculator::THelpFailed& failed) {
        opened << path;
        if (!failure.isEmpty()) failed(failure);
    });
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // An empty file is enough, because only the page's existence is checked when it is looked up.
    auto createPage = [&root](const QString& folder) {
        QVERIFY(QDir(root.path()).mkpath(folder));
        QFile page(root.filePath(folder + "/Numerra_Help.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
    };

    // Neither place has it: the help-missing box names both folders.
    QString seen = RunAndCloseModal([&] { QTest::keyClick(&w, Qt::Key_F1); });
    QVERIFY2(seen.startsWith("helpMissing: The help for Numerra is not available."),
             qPrintable(seen));
    QVERIFY2(seen.contains(QDir::toNativeSeparators(root.filePath("bin/Help"))), qPrintable(seen));
    QVERIFY2(seen.contains(QDir::toNativeSeparators(root.filePath("share/vantrix/Help"))),
             qPrintable(seen));
    // ... and where the package puts the README.
    QVERIFY2(seen.contains(QDir::toNativeSeparators(root.filePath("share/doc/vantrix/README.md"))),
             qPrintable(seen));
    // With no page found, the opener is never called.
    QVERIFY(opened.isEmpty());

    // Installed: <prefix>/bin/numerra finds <prefix>/share/vantrix/Help.
    createPage("share/vantrix/Help");
    // Index 5 is the Help entry in the menu order.
    seen = RunAndCloseModal([&] { w.WindowMenu()->actions().at(5)->trigger(); });
    QCOMPARE(seen, QString());
    QCOMPARE(opened, QStringList{root.filePath("share/vantrix/Help/Numerra_Help.htm")});

    // The build tree's Help folder beside the program comes first.
    createPage("bin/Help");
    opened.clear();
    seen = RunAndCloseModal([&] { w.ShowHelp(); });
    QCOMPARE(seen, QString());
    QCOMPARE(opened, QStringList{root.filePath("bin/Help/Numerra_Help.htm")});

    // The page is there but no viewer shows it: the box says so, with the page and the reason.
    failure = "no program that shows HTML pages was found";
    seen = RunAndCloseModal([&] { w.ShowHelp(); });
    QVERIFY2(seen.startsWith("helpFailed: The help page could not be shown."), qPrintable(seen));
    QVERIFY2(seen.contains(QDir::toNativeSeparators(root.filePath("bin/Help/Numerra_Help.htm"))),
             qPrintable(seen));
    QVERIFY2(seen.contains(failure), qPrintable(seen));
    // A failed viewer must produce the helpFailed box only, never the text of the missing-page
    // box.
    QVERIFY2(!seen.contains("not found in") && !seen.contains("not available"), qPrintable(seen));
}

void NumerraWindowTest::helpPageShipsBesideTheProgram() {
    // The build copies the page and its stylesheet next to the program, where F1 looks first.
    const QString folder = QFileInfo(NUMERRA_EXE).absolutePath();
    // The first candidate is the folder beside the program, the one F1 tries before the installed
    // location.
    const QString page = HelpPageCandidates(folder).first();
    QFile file(page);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
    const QString text = QString::fromUtf8(file.readAll());
    // The shipped page must mention the error texts and the paste shortcut, and must refer to the
    // stylesheet, which has to sit in the same folder.
    for (const char* needed : {"overflow", "div by 0", "less than 0", "Ctrl+V", "style.css"})
        QVERIFY2(text.contains(needed), needed);
    QVERIFY(QFileInfo(QFileInfo(page).dir().filePath("style.css")).isFile());
}

void NumerraWindowTest::aboutBox() {
    TfrmCalculator w;
    w.show();
    const QString seen = RunAndCloseModal([&] { w.WindowMenu()->actions().at(4)->trigger(); });
    // VANTRIX_VERSION is joined to the literal at compile time, so the box must name exactly the
    // built version.
    QVERIFY2(seen.startsWith("about: Numerra " VANTRIX_VERSION), qPrintable(seen));
}

void NumerraWindowTest::dialogsAreCentredOnTheCalculator_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("atTheTop");
    QTest::newRow("about") << "about" << false;
    QTest::newRow("about, calculator at the top") << "about" << true;
    QTest::newRow("help missing") << "helpMissing" << false;
}

void NumerraWindowTest::dialogsAreCentredOnTheCalculator() {
    QFETCH(QString, dialog);
    QFETCH(bool, atTheTop);
    // A fixed folder that does not exist, as long as a temporary one: a random name would
    // change the box's text width, and with it whether the text wraps.
    const QString noHelp =
        QDir(QDir::tempPath()).filePath(QCoreApplication::applicationName() + "-noHelp");
    TfrmCalculator w;
    w.SetHelpFolder(noHelp);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The calculator is centred horizontally, either at the very top of the screen or 150 px below
    // it. The top case checks that a box centred on the calculator still stays within the screen.
    w.move(screen.center().x() - w.width() / 2, atTheTop ? screen.top() : screen.top() + 150);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QRect frame;
    const QString seen =
        RunAndCloseModal([&] { dialog == "about" ? w.ShowAbout() : w.ShowHelp(); }, &frame);
    QVERIFY2(seen.startsWith(dialog + ":"), qPrintable(seen));
    const QRect calculator = w.frameGeometry();
    // A box taller than the calculator could not be centred at the top of the screen without
    // leaving it.
    QVERIFY2(frame.height() <= calculator.height(), "the box fits over the calculator");
    // Frame centred on frame, to the pixel (odd differences round down).
    QVERIFY2(qAbs(frame.center().x() - calculator.center().x()) <= 1 &&
                 qAbs(frame.center().y() - calculator.center().y()) <= 1,
             qPrintable(QString("box %1,%2 %3x%4 on calculator %5,%6 %7x%8")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(calculator.x())
                            .arg(calculator.y())
                            .arg(calculator.width())
                            .arg(calculator.height())));
    QVERIFY(screen.contains(frame));
}

void NumerraWindowTest::copyPutsTheDisplayOnTheClipboard() {
    TfrmCalculator w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // "FF" then space shows 255 in decimal. Ctrl+C copies the text shown, not the hex form.
    QTest::keyClicks(&w, "FF");
    QTest::keyClick(&w, Qt::Key_Space);
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("255"));
    // 255 / 0 leaves the error text on the display, and the error text is what gets copied.
    QTest::keyClicks(&w, "/0=");
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("div by 0"));
    QCOMPARE(w.DisplayText(), QString("div by 0")); // copying changes nothing
}

void NumerraWindowTest::pasteTypesDigitsOfTheBase_data() {
    // Worked rows: "0C8H" loses the H suffix and the leading zero to give C8. "12 34+G" refuses
    // the space, '+' and 'G' with a single beep for the whole paste. After "5+", pasting "3="
    // types only 3, and the typed "=" then gives 8. "123456789" keeps the eight hex digits that
    // fit in 32 bits. In decimal, 4294967295 = 2^32 - 1 is still accepted.
    QTest::addColumn<QString>("before"); // typed before the paste ({dec}: Ctrl+D first)
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after"); // typed after it
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("beeps");
    QTest::newRow("hex digits, any case") << ""
                                          << "3fa0"
                                          << ""
                                          << "3FA0" << 0;
    QTest::newRow("blanks and line end around") << ""
                                                << "  1234\n"
                                                << ""
                                                << "1234" << 0;
    QTest::newRow("H suffix of 8085 source") << ""
                                             << "0C8H"
                                             << ""
                                             << "C8" << 0;
    QTest::newRow("0x prefix") << ""
                               << "0xBEEF"
                               << ""
                               << "BEEF" << 0;
    QTest::newRow("refused characters left out, one beep") << ""
                                                           << "12 34+G"
                                                           << ""
                                                           << "1234" << 1;
    // Typed as digits only: the pending + stays and the = of the clipboard is not applied.
    QTest::newRow("operators are not applied") << "5+"
                                               << "3="
                                               << "="
                                               << "8" << 1;
    QTest::newRow("appends to a number being typed") << "1"
                                                     << "2"
                                                     << ""
                                                     << "12" << 0;
    QTest::newRow("new number after a result") << "1+1="
                                               << "7"
                                               << ""
                                               << "7" << 0;
    QTest::newRow("beyond 32 bits keeps the digits") << ""
                                                     << "123456789"
                                                     << ""
                                                     << "12345678" << 1;
    QTest::newRow("decimal refuses hex digits") << "{dec}"
                                                << "1F9"
                                                << ""
                                                << "19" << 1;
    QTest::newRow("decimal H is no suffix") << "{dec}"
                                            << "12h"
                                            << ""
                                            << "12" << 1;
    QTest::newRow("decimal up to the largest") << "{dec}"
                                               << "4294967295"
                                               << ""
                                               << "4294967295" << 0;
    QTest::newRow("empty clipboard") << "9"
                                     << ""
                                     << ""
                                     << "9" << 1;
    QTest::newRow("not ASCII digits") << ""
                                      << "\u0661\u0662"
                                      << ""
                                      << "0" << 1;
}

void NumerraWindowTest::pasteTypesDigitsOfTheBase() {
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    QFETCH(QString, display);
    QFETCH(int, beeps);
    TfrmCalculator w;
    int beeped = 0;
    // The beeper is replaced by a counter, so refusals can be counted without sound.
    w.SetBeeper([&beeped] { ++beeped; });
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The "{dec}" prefix means Ctrl+D first. Its five characters are removed before the rest is
    // typed.
    if (before.startsWith("{dec}")) {
        QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
        before.remove(0, 5);
    }
    QTest::keyClicks(&w, before);
    // Typing before the paste must not beep, so every beep counted afterwards comes from the
    // paste.
    QCOMPARE(beeped, 0);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(beeped, beeps);
    QTest::keyClicks(&w, after);
    QCOMPARE(w.DisplayText(), display);
}

void NumerraWindowTest::instanceServerAnswersOnlyWellFormedRequests() {
    const QString name = QString("numerraTest%1").arg(QCoreApplication::applicationPid());
    TNumerraInstanceServer server;
    QVERIFY(server.Listen(name));
    QSignalSpy raised(&server, &TNumerraInstanceServer::RaiseRequested);

    struct TRequest {
        QByteArray Sent;
        QByteArray Answer;
        int Raised;
    };
    // Only the exact lines "probe" and "raise", ended by "\n" or "\r\n", are answered "1\n", and
    // "raise" also emits RaiseRequested once. An unknown word, 200 bytes with no line end, and
    // "raise" padded with 100 spaces get no answer, yet the server still closes the connection.
    const TRequest requests[] = {
        {"probe\n", "1\n", 0},         {"raise\n", "1\n", 1},
        {"raise\r\n", "1\n", 1},       {"hello\n", "", 0},
        {QByteArray(200, 'x'), "", 0}, {"raise" + QByteArray(100, ' ') + "\n", "", 0},
    };
    for (const TRequest& request : requests) {
        raised.clear();
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(1000));
        socket.write(request.Sent);
        // The answer is complete only once the server has closed the connection, so the state is
        // polled before reading.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(socket.readAll(), request.Answer);
        QCOMPARE(raised.count(), request.Raised);
    }
}

void NumerraWindowTest::staleSocketDoesNotStopANewCopy() {
#ifdef Q_OS_UNIX
    const QString name = QString("numerraStale%1").arg(QCoreApplication::applicationPid());
    // A bare name is placed by QLocalServer on Unix in the temporary folder, so the stale file is
    // made at exactly the path the server will use.
    const QByteArray path = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
    // A socket file whose owner is gone, as a crashed copy leaves it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // qstrncpy always terminates the string within sun_path.
    qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(QString::fromLocal8Bit(path)));

    // No one accepts at the stale file, so the handover fails. Listen must still succeed over the
    // leftover file and answer a probe.
    QVERIFY(!HandOverToRunningCopy(name, 500));
    TNumerraInstanceServer server;
    QVERIFY(server.Listen(name));
    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(1000));
    socket.write("probe\n");
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(socket.readAll(), QByteArray("1\n"));
#else
    QSKIP("stale socket files exist on Unix only");
#endif
}

void NumerraWindowTest::secondStartHandsOverToTheRunningCopy() {
    // The second copy looks in the user's instance folder, here one of the test's own.
    QTemporaryDir runtime;
    // The folder is made accessible to its owner only before it serves as XDG_RUNTIME_DIR.
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    // The variable has to be set before NumerraSocketName runs, so the name lies in
    // runtime/vantrix, as the next check confirms.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    TNumerraInstanceServer server;
    // The name the second copy computes: in its user's folder, on this display.
    QVERIFY(server.Listen(NumerraSocketName()));
    QCOMPARE(QFileInfo(server.ServerName()).path(), runtime.filePath("vantrix"));
    TfrmCalculator w;
    connect(&server, &TNumerraInstanceServer::RaiseRequested, &w, &TfrmCalculator::BringToFront);
    w.showMinimized();
    QVERIFY(w.isMinimized());

    QTemporaryDir home;
    QProcess second;
    // systemEnvironment is taken while XDG_RUNTIME_DIR still points at the test folder, so the
    // child looks there. Only then is this process's own value restored.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    // The offscreen platform lets the child start without a display. HOME and XDG_CONFIG_HOME
    // point at an empty folder, so the child reads no existing settings.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path());
    second.setProcessEnvironment(env);
    second.start(NUMERRA_EXE, {});
    QVERIFY(second.waitForStarted());
    // The event loop must run meanwhile: this process is the running copy.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    // Exit code 0 with a normal exit is what the second copy returns after handing over.
    QCOMPARE(second.exitCode(), 0);
    // The handover emits RaiseRequested, which is connected to BringToFront, so the minimised
    // window is restored.
    QTRY_VERIFY(!w.isMinimized());
    QVERIFY(w.isVisible());
    if (second.state() != QProcess::NotRunning) second.kill();
}

void NumerraWindowTest::keysModeNeedsNoDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    // "{mode}F0&3C=" computes 0xF0 & 0x3C = 0x30 in logic mode. Without {mode}, '&' is ignored and
    // the digits join into F03C.
    QTest::newRow("logical and") << QStringList{"--keys", "{mode}F0&3C="} << 0
                                 << QByteArray("30\n");
    QTest::newRow("arithmetic mode ignores &")
        << QStringList{"--keys", "F0&3C="} << 0 << QByteArray("F03C\n");
    QTest::newRow("joined form") << QStringList{"--keys={dec}7/2=*2="} << 0 << QByteArray("7\n");
    // 12, then {bs} leaves 1, and {clr} resets the display, so only the final 9 is shown.
    QTest::newRow("every name") << QStringList{"--keys", "12{bs}{base}{hex}{dec}{mode}{clr}9"} << 0
                                << QByteArray("9\n");
    // Error texts are printed like any result and still exit with 0.
    QTest::newRow("error text") << QStringList{"--keys", "7/0="} << 0 << QByteArray("div by 0\n");
    QTest::newRow("empty script") << QStringList{"--keys", ""} << 0 << QByteArray("0\n");
    // Bad scripts and bad argument counts exit with 2, print nothing on standard output, and must
    // write something to standard error.
    QTest::newRow("unknown name") << QStringList{"--keys", "1{nope}"} << 2 << QByteArray();
    QTest::newRow("unknown character") << QStringList{"--keys", "1 2"} << 2 << QByteArray();
    QTest::newRow("missing script") << QStringList{"--keys"} << 2 << QByteArray();
    QTest::newRow("extra argument") << QStringList{"--keys", "1", "2"} << 2 << QByteArray();
}

void NumerraWindowTest::keysModeNeedsNoDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing every display variable proves the keys mode runs without any window platform.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(variable);
    process.setProcessEnvironment(env);
    process.start(NUMERRA_EXE, arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(process.readAllStandardOutput(), output);
    if (exitCode != 0) QVERIFY(!process.readAllStandardError().isEmpty());
}

QTEST_MAIN(NumerraWindowTest)
#include "numerra_window_test.moc"
