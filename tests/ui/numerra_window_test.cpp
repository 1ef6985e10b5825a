#include <memory>

#include <QAction>
#include <QApplication>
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

#include "core/calculator/calculator_commands.h"
#include "calculator/calculator_window.h"
#include "calculator/single_instance.h"

using namespace numerra;

namespace {

std::unique_ptr<QSettings> StoredSettings() {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                "Vantrix", "Numerra");
    settings->beginGroup("Numerra");
    return settings;
}

// Runs action while a modal dialog is expected to open; returns that dialog's object name
// and text, closing it.
QString RunAndCloseModal(const std::function<void()>& action) {
    QString seen;
    QTimer::singleShot(0, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->objectName() + ": " + box->text() + " " + box->informativeText();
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
    void settingsRoundTrip();
    void unreadableAndOffScreenSettingsFallBack();
    void helpWithoutAndWithTheHelpFile();
    void aboutBox();
    void instanceServerAnswersOnlyWellFormedRequests();
    void staleSocketDoesNotStopANewCopy();
    void secondStartHandsOverToTheRunningCopy();
    void keysModeNeedsNoDisplay_data();
    void keysModeNeedsNoDisplay();

private:
    QTemporaryDir FSettingsDir;
};

void NumerraWindowTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(FSettingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FSettingsDir.path());
}

void NumerraWindowTest::init() {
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
    QTest::newRow("keypad minus") << "9" << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << "9";
    QTest::newRow("Delete clears") << "123" << int(Qt::Key_Delete) << none << "0";
    QTest::newRow("Backspace") << "123" << int(Qt::Key_Backspace) << none << "12";
    QTest::newRow("Shift+8 multiplies") << "6*7=" << 0 << none << "2A";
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
    if (lastKey) QTest::keyClick(&w, Qt::Key(lastKey), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.DisplayText(), display);
}

void NumerraWindowTest::buttonsChangeTheDisplay() {
    TfrmCalculator w;
    w.show();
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
    QCOMPARE(edges(), QStringList({b, b, b, b, wh, wh, b, b}));
    button->setDown(true);
    QCOMPARE(edges(), QStringList({b, b, b, b, b, b, wh, wh}));
}

void NumerraWindowTest::modeSwitchShowsShiftButtonsAndCaptions() {
    TfrmCalculator w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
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
    QTest::keyClicks(&w, "FF ");
    QCOMPARE(w.DisplayText(), QString("255"));
    QCOMPARE(w.Indicator()->Base(), 10);
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(w.DisplayText(), QString("FF"));
    QTest::mouseClick(w.Indicator(), Qt::LeftButton);
    QCOMPARE(w.DisplayText(), QString("255"));
    QTest::mouseClick(w.Indicator(), Qt::LeftButton);
    QCOMPARE(w.Indicator()->Base(), 16);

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

void NumerraWindowTest::windowMenuEntries() {
    TfrmCalculator w;
    QCOMPARE(MenuEntries(w.WindowMenu()),
             QStringList({"&Switch Mode\tCtrl+S", "-", "&Always On Top\tCtrl+A", "-", "A&bout...",
                          "&Help\tF1", "-", "&Close\tEsc"}));
}

void NumerraWindowTest::settingsRoundTrip() {
    {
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
    auto stored = StoredSettings();
    QCOMPARE(stored->value("X POS").toInt(), 300);
    QCOMPARE(stored->value("Y POS").toInt(), 250);
    QCOMPARE(stored->value("ONTOP").toInt(), 1);
    QCOMPARE(stored->value("BASE").toInt(), 10);
    QCOMPARE(stored->value("NUMERRATYPE").toInt(), 1);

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
    QCOMPARE(StoredSettings()->value("X POS").toInt(), 310);
}

void NumerraWindowTest::unreadableAndOffScreenSettingsFallBack() {
    {
        auto stored = StoredSettings();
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

void NumerraWindowTest::helpWithoutAndWithTheHelpFile() {
    QTemporaryDir folder;
    TfrmCalculator w;
    w.SetHelpFolder(folder.path());
    QStringList opened;
    bool openerWorks = true;
    w.SetHelpOpener([&](const QString& path, int context) {
        opened << QString("%1@%2").arg(path).arg(context);
        return openerWorks;
    });
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QString seen = RunAndCloseModal([&] { QTest::keyClick(&w, Qt::Key_F1); });
    QVERIFY2(seen.startsWith("helpMissing: The help for Numerra is not available."),
             qPrintable(seen));
    QVERIFY(opened.isEmpty());

    QFile file(folder.filePath("ZANDORIX.HLP"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    seen = RunAndCloseModal([&] { w.WindowMenu()->actions().at(5)->trigger(); });
    QCOMPARE(seen, QString());
    QCOMPARE(opened, QStringList{folder.filePath("ZANDORIX.HLP") + "@1700"});

    // A viewer that cannot open the file leaves the user told, not nothing.
    openerWorks = false;
    seen = RunAndCloseModal([&] { w.ShowHelp(); });
    QVERIFY2(seen.startsWith("helpMissing:"), qPrintable(seen));
}

void NumerraWindowTest::aboutBox() {
    TfrmCalculator w;
    w.show();
    const QString seen = RunAndCloseModal([&] { w.WindowMenu()->actions().at(4)->trigger(); });
    QVERIFY2(seen.startsWith("about: Numerra " NUMERRA_VERSION), qPrintable(seen));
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
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(socket.readAll(), request.Answer);
        QCOMPARE(raised.count(), request.Raised);
    }
}

void NumerraWindowTest::staleSocketDoesNotStopANewCopy() {
#ifdef Q_OS_UNIX
    const QString name = QString("numerraStale%1").arg(QCoreApplication::applicationPid());
    const QByteArray path = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
    // A socket file whose owner is gone, as a crashed copy leaves it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(QString::fromLocal8Bit(path)));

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
    const QString user = QString("numerra-test-%1").arg(QCoreApplication::applicationPid());
    TNumerraInstanceServer server;
    QVERIFY(server.Listen("numerraClass" + user));
    TfrmCalculator w;
    connect(&server, &TNumerraInstanceServer::RaiseRequested, &w, &TfrmCalculator::BringToFront);
    w.showMinimized();
    QVERIFY(w.isMinimized());

    QTemporaryDir home;
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("USER", user);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path());
    second.setProcessEnvironment(env);
    second.start(NUMERRA_EXE, {});
    QVERIFY(second.waitForStarted());
    // The event loop must run meanwhile: this process is the running copy.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY(!w.isMinimized());
    QVERIFY(w.isVisible());
    if (second.state() != QProcess::NotRunning) second.kill();
}

void NumerraWindowTest::keysModeNeedsNoDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("logical and") << QStringList{"--keys", "{mode}F0&3C="} << 0
                                 << QByteArray("30\n");
    QTest::newRow("arithmetic mode ignores &")
        << QStringList{"--keys", "F0&3C="} << 0 << QByteArray("F03C\n");
    QTest::newRow("joined form") << QStringList{"--keys={dec}7/2=*2="} << 0 << QByteArray("7\n");
    QTest::newRow("every name") << QStringList{"--keys", "12{bs}{base}{hex}{dec}{mode}{clr}9"} << 0
                                << QByteArray("9\n");
    QTest::newRow("error text") << QStringList{"--keys", "7/0="} << 0 << QByteArray("div by 0\n");
    QTest::newRow("empty script") << QStringList{"--keys", ""} << 0 << QByteArray("0\n");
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
