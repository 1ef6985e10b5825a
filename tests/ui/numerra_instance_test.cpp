// Numerra's single-instance server under a burst of connections, after running out of file
// handles and after its socket file was removed or replaced: it keeps answering.

#include "calculator/single_instance.h"
#include "session/instance_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <vector>

using namespace numerra;

namespace {
// Connects to the named local server and returns the literal "no connection" if it is not
// connected within 2 s, so callers can compare against that text. Otherwise it writes the request,
// waits up to 3 s for the server to close the connection, and returns whatever arrived. The result
// of that wait is ignored, so a server that never closes yields only the bytes read by then.
QByteArray Ask(const QString& name, const QByteArray& request) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 2000))
        return "no connection";
    socket.write(request);
    (void)QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 3000);
    return socket.readAll();
}
} // namespace

class NumerraInstanceTest : public QObject {
    Q_OBJECT
private slots:
    // A copy on another display of the same user is another instance.
    void eachDisplayHasItsOwnCopy() {
        // The lambda changes the process environment, so the old DISPLAY is kept here and put back
        // at the end, where later tests rely on it.
        const QByteArray saved = qgetenv("DISPLAY");
        const auto name = [](const char* display) {
            qputenv("DISPLAY", display);
            return NumerraSocketName();
        };
        // In the user's private folder, beside Vantrix's sockets.
        QVERIFY(QFileInfo(name(":0")).fileName().startsWith(QStringLiteral("numerraClass")));
        QCOMPARE(QFileInfo(name(":0")).path(), vantrix::session::InstanceFolder());
        // Only the display number separates copies: ":0" and ":0.1" differ only in the screen
        // after the dot and give one name, while ":1" gives another.
        QCOMPARE(name(":0"), name(":0.1"));
        QVERIFY(name(":0") != name(":1"));
        qputenv("DISPLAY", saved);
    }

    // The watch runs once a second; here its rounds are run by hand.
    void aRemovedOrReplacedSocketIsServedAgain() {
        QTemporaryDir dir;
        const QString name = dir.filePath("watched");
        vantrix::session::TInstanceServer server(4);
        int served = 0;
        // One newConnection signal may stand for several queued connections, so the loop drains
        // all of them. Each gets "1\n" and is disconnected, which lets Ask's wait for the
        // unconnected state end at once.
        connect(&server, &QLocalServer::newConnection, &server, [&] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                ++served;
                socket->write("1\n");
                socket->disconnectFromServer();
            }
        });
        QVERIFY(server.Listen(name));
        // With the socket file still in place a watch round changes nothing, and the following Ask
        // shows the server still answers.
        server.Watch(); // nothing to do
        QCOMPARE(Ask(name, "probe\n"), QByteArray("1\n"));

        QVERIFY(QFile::remove(name));
        // With the file gone, a client cannot reach the still-listening server by name, so Ask
        // returns its "no connection" text. One watch round is then enough to make the name answer
        // again.
        QCOMPARE(Ask(name, "probe\n"), QByteArray("no connection"));
        server.Watch();
        QCOMPARE(Ask(name, "probe\n"), QByteArray("1\n"));

        // Replaced by a socket file nobody serves.
        QVERIFY(QFile::remove(name));
        // Binding and then closing a fresh socket leaves a socket file on the path with no
        // listener behind it, so the name exists but nobody accepts.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(name);
        // No terminator is copied. The zero-initialised address supplies it as long as the path is
        // shorter than sun_path.
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        server.Watch();
        QCOMPARE(Ask(name, "probe\n"), QByteArray("1\n"));

        // Replaced by another live server: the name is left to it.
        QVERIFY(QFile::remove(name));
        vantrix::session::TInstanceServer other(4);
        QVERIFY(other.Listen(name));
        // A second server now owns the path. After the watch round it must still be listening and
        // receive the next connection, while served stays at its old count, so the first server
        // did not take the name back.
        const int before = served;
        server.Watch();
        QVERIFY(other.isListening());
        QSignalSpy otherServes(&other, &QLocalServer::newConnection);
        QLocalSocket socket;
        socket.connectToServer(name);
        // The signal may already have fired before wait starts, so the count is checked first.
        QVERIFY(otherServes.count() > 0 || otherServes.wait(2000));
        QCOMPARE(served, before);
    }

    void burstsAndLackOfHandlesNeverStopTheServer() {
        // The process id in the name keeps simultaneous runs of this test apart.
        const QString name =
            QStringLiteral("numerraBurst%1").arg(QCoreApplication::applicationPid());
        TNumerraInstanceServer server;
        QVERIFY(server.Listen(name));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // ServerName is either an absolute path or a bare name. For a bare name, QLocalServer on
        // Unix places the socket in the temporary folder, so the raw path is built there.
        const QByteArray path = QFile::encodeName(server.ServerName().startsWith('/')
                                                      ? server.ServerName()
                                                      : QDir(QDir::tempPath()).filePath(name));
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Returns a connected descriptor or -1. A failed ::socket call passes its own -1 through
        // unchanged.
        const auto connectRaw = [&address] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd >= 0 &&
                ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::close(fd);
                return -1;
            }
            return fd;
        };

        // Many silent peers held open: the server keeps only a few of them.
        const auto openHandles = [] {
            // Counts the entries of /proc/self/fd, which works only on Linux. Any descriptor the
            // listing itself opens appears in both counts and cancels out in the difference.
            return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System).size());
        };
        const int before = openHandles();
        std::vector<int> peers;
        // 300 raw peers connect and never write. Every 20 connections the event loop runs for 5 ms
        // so the server can accept them meanwhile.
        for (int i = 0; i < 300; ++i) {
            const int fd = connectRaw();
            if (fd >= 0) peers.push_back(fd);
            if (i % 20 == 0) QTest::qWait(5);
        }
        QTest::qWait(100);
        // New handles minus the peers' own ends leaves the server-side ends still held. For
        // example, 320 new handles with 300 peers means 20 kept, the most allowed.
        const int kept = openHandles() - before - int(peers.size());
        QVERIFY2(kept <= 20, qPrintable(QString::number(kept)));
        for (int fd : peers)
            ::close(fd);
        // qWaitFor repeats Ask until a probe is answered or 5 s pass, so the server must recover
        // once the peers are gone.
        QVERIFY(QTest::qWaitFor([&] { return Ask(name, "probe\n") == "1\n"; }, 5000));

        // No handle left when a connection arrives: listening stops, then starts again.
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        const int probe = connectRaw();
        QVERIFY(probe >= 0);
        rlimit tight = saved;
        // With the soft limit at probe + 1, no descriptor numbered above probe can be created.
        // Accepting the pending probe connection can then fail for lack of a handle. After 300 ms
        // the old limit is restored, and the server must be listening again.
        tight.rlim_cur = rlim_t(probe + 1);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        QTest::qWait(300);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        ::close(probe);
        QVERIFY(QTest::qWaitFor([&] { return Ask(name, "probe\n") == "1\n"; }, 5000));
    }
};

QTEST_MAIN(NumerraInstanceTest)
#include "numerra_instance_test.moc"
