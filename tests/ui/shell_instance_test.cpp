// Single instance: the running copy's answers, what a hostile or broken peer can do,
// a socket left by a crashed copy, and the hand-over between two real copies.

#include "session/display_key.h"
#include "shell/about.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace vantrix::shell;

namespace {
QByteArray Frame(char kind, const QByteArray& data) {
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(data.size() + 1), frame.data());
    return frame + kind + data;
}

// Sends raw bytes and waits, with the event loop running, for an answer or a hang-up.
QByteArray Exchange(const QString& name, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 2000))
        return "no connection";
    socket.write(bytes);
    QTest::qWaitFor(
        [&] {
            return socket.bytesAvailable() > 0 || socket.state() != QLocalSocket::ConnectedState;
        },
        3000);
    return socket.readAll();
}
} // namespace

class ShellInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void commandLineFileRules() {
        QTemporaryDir program, elsewhere;
        QFile(program.filePath("test.a85")).open(QIODevice::WriteOnly);
        QFile(elsewhere.filePath("here.a85")).open(QIODevice::WriteOnly);
        // (b): beside the program, started from another folder.
        QCOMPARE(ResolveCommandLineFile("test.a85", program.path(), elsewhere.path()),
                 QDir(program.path()).filePath("test.a85"));
        // (a) before everything else.
        const QString absolute = elsewhere.filePath("here.a85");
        QCOMPARE(ResolveCommandLineFile(absolute, program.path(), elsewhere.path()), absolute);
        // (c): the current directory as the last resort.
        QCOMPARE(ResolveCommandLineFile("here.a85", program.path(), elsewhere.path()),
                 QDir(elsewhere.path()).filePath("here.a85"));
        // A leading separator does not make (b) and (c) look at the root.
        QCOMPARE(QFileInfo(ResolveCommandLineFile("/test.a85", program.path(), elsewhere.path()))
                     .canonicalFilePath(),
                 QFileInfo(program.filePath("test.a85")).canonicalFilePath());
        QVERIFY(ResolveCommandLineFile("none.a85", program.path(), elsewhere.path()).isEmpty());
    }

    void answersProbeAndHandOverAndSurvivesBadPeers() {
        QTemporaryDir dir;
        const QString name = dir.filePath("instance");
        TSingleInstanceServer server;
        bool accepting = true;
        QStringList opened;
        server.Accepting = [&] { return accepting; };
        server.OpenFile = [&](const QString& path) { opened << path; };
        QVERIFY(server.Listen(name));

        QCOMPARE(Exchange(name, Frame('P', {})), QByteArray("1"));
        QCOMPARE(Exchange(name, Frame('O', QByteArray(100, 'a'))), QByteArray("1"));
        QCOMPARE(opened, QStringList{QString(100, 'a')}); // a 100-character path arrives whole

        // Debug mode: the probe and the hand-over answer 0 and nothing opens.
        accepting = false;
        QCOMPARE(Exchange(name, Frame('P', {})), QByteArray("0"));
        QCOMPARE(Exchange(name, Frame('O', "/x.asm")), QByteArray("0"));
        QCOMPARE(opened.size(), 1);
        accepting = true;

        // Oversized, malformed and unknown messages are dropped without an answer.
        QByteArray huge(4, '\0');
        qToBigEndian<quint32>(0x7FFFFFFF, huge.data());
        const QByteArray bad[] = {huge, QByteArray(4, '\0'), Frame('O', QByteArray("a\0b", 3)),
                                  Frame('X', "zz"), Frame('O', QByteArray(5000, 'p'))};
        for (const QByteArray& bytes : bad)
            QCOMPARE(Exchange(name, bytes), QByteArray());
        QCOMPARE(opened.size(), 1);
        // ... and the copy still serves.
        QCOMPARE(Exchange(name, Frame('P', {})), QByteArray("1"));
    }

    void aCopyOfAnotherUserIsNotTrusted() {
        QTemporaryDir dir;
        const QString name = dir.filePath("owner");
        TSingleInstanceServer server;
        int probes = 0;
        server.Found = [&] { ++probes; };
        QVERIFY(server.Listen(name));
        // Connecting needs no answer from the server, so this runs on one thread; the
        // hand-over between two copies of one user is the two-process test below.
        TSingleInstanceClient stranger(name, long(::getuid()) + 1);
        QVERIFY(!stranger.FindPreviousInstance());
        QTest::qWait(50);
        QCOMPARE(probes, 0); // nothing was sent to it
    }

    void aStaleSocketDoesNotStopANewCopy() {
        QTemporaryDir dir;
        const QString name = dir.filePath("stale");
        // A socket file nobody listens on, as a crashed copy leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(name);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFile::exists(name));
        TSingleInstanceServer server;
        QVERIFY(server.Listen(name));
        QCOMPARE(Exchange(name, Frame('P', {})), QByteArray("1"));
        // A second live server on the same name is refused.
        TSingleInstanceServer second;
        QVERIFY(!second.Listen(name));
    }

    void aBurstOfConnectionsNeverStopsTheServer() {
        QTemporaryDir dir;
        const QString name = dir.filePath("burst");
        TSingleInstanceServer server;
        QVERIFY(server.Listen(name));
        // Far more connections than the cap, all held open: the surplus is closed at once.
        std::vector<int> peers;
        const QByteArray path = QFile::encodeName(name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        for (int i = 0; i < 200; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::close(fd);
                QTest::qWait(5); // the backlog is full: let the server take some
                continue;
            }
            peers.push_back(fd);
            if (i % 20 == 0) QTest::qWait(5);
        }
        QTest::qWait(100);
        QVERIFY(server.OpenConnections() <= TSingleInstanceServer::MaxConnections);
        for (int fd : peers)
            ::close(fd);
        QVERIFY(QTest::qWaitFor([&] { return server.OpenConnections() == 0; }, 3000));
        QCOMPARE(Exchange(name, Frame('P', {})), QByteArray("1"));

        // Out of file handles while a connection arrives: listening stops, then starts again.
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        const int probe = ::socket(AF_UNIX, SOCK_STREAM, 0);
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(probe + 1); // no handle left for the server's accept
        QCOMPARE(::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        QVERIFY(QTest::qWaitFor([&] { return !server.Listening(); }, 500));
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        ::close(probe);
        QVERIFY(QTest::qWaitFor([&] { return server.Listening(); }, 5000));
        QCOMPARE(Exchange(name, Frame('P', {})), QByteArray("1"));
    }

    // The main window closed while the splash still shows: the program ends at once, and
    // until then a copy whose window is not shown takes no file.
    void closingTheWindowDuringTheSplashEndsTheProgram() {
        QTemporaryDir dir;
        const QString name = dir.filePath("splash");
        QPointer<TfrmSplash> splash = new TfrmSplash; // it deletes itself after its seconds
        splash->show();
        TfrmVantrix window;
        window.Settings.File.SetPath(dir.filePath("Vantrix.ini"));
        TSingleInstanceServer server;
        QStringList opened;
        const auto closed = ServeAndEndWithMainWindow(window, server);
        const auto open = server.OpenFile;
        server.OpenFile = [&](const QString& path) {
            opened << path;
            open(path);
        };
        QVERIFY(server.Listen(name));
        QCOMPARE(Exchange(name, Frame('P', {})), QByteArray("0")); // not shown yet
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(Exchange(name, Frame('P', {})), QByteArray("1"));

        QTimer::singleShot(0, &window, [&window] { window.close(); });
        // Only a failure waits for this: the loop would otherwise run on without a window.
        QTimer failed;
        failed.setSingleShot(true);
        connect(&failed, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        failed.start(60000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(closed());
        QVERIFY(!window.isVisible());
        QCOMPARE(Exchange(name, Frame('P', {})), QByteArray("0"));
        QCOMPARE(Exchange(name, Frame('O', "/x.asm")), QByteArray("0"));
        QVERIFY(opened.isEmpty());
        delete splash.data();
    }

    void theDisplayDecidesWhichCopiesAreAsked() {
        const QByteArray saved = qgetenv("DISPLAY");
        const auto token = [](const char* display) {
            qputenv("DISPLAY", display);
            return vantrix::session::DisplayKey();
        };
        QCOMPARE(token(":0"), token(":0.1")); // one display, two screens
        QVERIFY(token(":0") != token(":1"));
        QVERIFY(token("lab7:10.0") != token(":10"));
        qputenv("DISPLAY", saved);
    }

    // Two real copies: the second, started with an existing file, hands it over and ends;
    // every copy listens, so once the first has gone a later start still finds the next.
    void aSecondCopyHandsItsFileToTheFirst() {
        QTemporaryDir dir, sockets;
        const QString file = dir.filePath("hand.asm");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("NOP\n");
        f.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", sockets.path()); // the copies' own socket folder
        env.insert("TMPDIR", sockets.path());
        env.insert("DISPLAY", ":42");
        env.insert("QT_LOGGING_RULES", "vantrix.shell.info=true");
        const QDir folder(sockets.filePath("vantrix"));
        // Each copy reads and writes a settings file of the test's own.
        const QStringList settings{QStringLiteral("--settings"), dir.filePath("Vantrix.ini")};
        const auto start = [&](QProcess& copy, const QStringList& arguments) {
            copy.setProcessEnvironment(env);
            copy.setProcessChannelMode(QProcess::MergedChannels);
            copy.start(VANTRIX_EXE, settings + arguments);
            return copy.waitForStarted();
        };
        const auto listening = [&](int copies) {
            return QTest::qWaitFor([&] { return folder.entryList(QDir::System).size() == copies; },
                                   10000);
        };
        const auto opened = [&file](QProcess& copy, QByteArray& log) {
            return QTest::qWaitFor(
                [&] {
                    log += copy.readAll();
                    return log.contains("page opened:") && log.contains(file.toUtf8());
                },
                5000);
        };
        QProcess first, second;
        QVERIFY(start(first, {}));
        QVERIFY(listening(1));
        QVERIFY(start(second, {}));
        QVERIFY(listening(2));

        QProcess newcomer; // with a relative name: the copy gets the absolute path
        newcomer.setWorkingDirectory(dir.path());
        QVERIFY(start(newcomer, {QStringLiteral("hand.asm")}));
        QVERIFY(newcomer.waitForFinished(15000)); // it never opens a window of its own
        QCOMPARE(newcomer.exitCode(), 0);
        QByteArray firstLog, secondLog;
        QVERIFY(opened(first, firstLog)); // the oldest copy is asked first

        // The first copy dies without cleaning up: its socket is left behind.
        first.kill();
        first.waitForFinished();
        QProcess later;
        QVERIFY(start(later, {file}));
        QVERIFY(later.waitForFinished(15000));
        QCOMPARE(later.exitCode(), 0);
        QVERIFY(opened(second, secondLog));
        QVERIFY(listening(1)); // the stale socket was cleared away

        // A start on another display is not handed over: it runs as a copy of its own.
        env.insert("DISPLAY", ":43");
        QProcess elsewhere;
        QVERIFY(start(elsewhere, {file}));
        QVERIFY(!elsewhere.waitForFinished(3000));
        QByteArray elsewhereLog;
        QVERIFY(opened(elsewhere, elsewhereLog));
        elsewhere.kill();
        elsewhere.waitForFinished();
        second.kill();
        second.waitForFinished();
    }
};

QTEST_MAIN(ShellInstanceTest)
#include "shell_instance_test.moc"
