#include "calculator/single_instance.h"

#include "session/display_key.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "core/calculator/instance_protocol.h"

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace numerra {

namespace {

// A peer that neither finishes its request nor leaves is cut off after this.
constexpr int PeerTimeoutMs = 3000;
// At most this many connections are open at once; a surplus one is closed at once, so a
// burst of connections never uses up the process's open files.
constexpr int MaxConnections = 16;
// How often the server checks that it still listens.
constexpr int WatchdogMs = 1000;

QString UserName() {
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) return name;
    }
    return QStringLiteral("user");
}

// The socket name lives in a folder every user can write to, so the other end of a
// connection is checked to be this user's process on both sides.
bool PeerIsSameUser(const QLocalSocket& socket) {
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &length) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

// The local server with its cap and its watchdog: an accept that fails (no file handle
// left) ends listening, and the server then listens again unless another copy took the
// name meanwhile.
class TCappedServer : public QLocalServer {
public:
    explicit TCappedServer(QObject* parent) : QLocalServer(parent) {
        FWatchdog.setInterval(WatchdogMs);
        QObject::connect(&FWatchdog, &QTimer::timeout, this, [this] { Watch(); });
    }
    bool ListenOn(const QString& name) {
        FName = name;
        FWatchdog.start();
        return listen(name);
    }
    QLocalSocket* nextPendingConnection() override {
        QLocalSocket* socket = QLocalServer::nextPendingConnection();
        if (socket) QObject::connect(socket, &QObject::destroyed, this, [this] { --FOpen; });
        return socket;
    }

protected:
    void incomingConnection(quintptr descriptor) override {
        if (FOpen >= MaxConnections) {
#ifdef Q_OS_UNIX
            ::close(int(descriptor));
#endif
            return;
        }
        ++FOpen;
        QLocalServer::incomingConnection(descriptor);
    }

private:
    void Watch() {
        if (isListening() || FName.isEmpty()) return;
        QLocalSocket probe;
        probe.connectToServer(FName);
        if (probe.waitForConnected(PeerTimeoutMs)) return;
        QLocalServer::removeServer(FName);
        listen(FName);
    }
    int FOpen = 0;
    QString FName;
    QTimer FWatchdog;
};

} // namespace

QString NumerraSocketName() {
    // Copies on other displays, as in a lab of shared accounts or a remote session, are
    // separate instances.
    return QString::fromStdString(NumerraSocketNameFor(UserName().toStdString())) +
           QLatin1Char('-') + vantrix::session::DisplayKey();
}

bool HandOverToRunningCopy(const QString& name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    if (!PeerIsSameUser(socket)) return false;
    socket.write(QByteArray(RequestRaise) + '\n');
    socket.waitForBytesWritten(timeoutMs);
    // The answer only confirms; a copy that accepted the connection is running either way.
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

TNumerraInstanceServer::TNumerraInstanceServer(QObject* parent)
    : QObject(parent), FServer(new TCappedServer(this)) {
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this,
            &TNumerraInstanceServer::AcceptConnections);
}

TNumerraInstanceServer::~TNumerraInstanceServer() = default;

bool TNumerraInstanceServer::Listen(const QString& name) {
    auto* server = static_cast<TCappedServer*>(FServer);
    if (server->ListenOn(name)) return true;
    if (server->serverError() != QAbstractSocket::AddressInUseError) return false;
    // Nobody answered on the name (the caller tried first), so the socket is stale.
    QLocalServer::removeServer(name);
    return server->listen(name);
}

QString TNumerraInstanceServer::ServerName() const {
    return FServer->serverName();
}

void TNumerraInstanceServer::AcceptConnections() {
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        if (!PeerIsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(MaxRequestLength);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        QTimer::singleShot(PeerTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0) ReadRequest(socket);
    }
}

void TNumerraInstanceServer::ReadRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        // A request longer than the limit is malformed.
        if (socket->bytesAvailable() >= qint64(MaxRequestLength)) socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(MaxRequestLength + 1).trimmed();
    if (line == RequestRaise) {
        emit RaiseRequested();
    } else if (line != RequestProbe) {
        socket->abort();
        return;
    }
    socket->write(QByteArray(AnswerDone) + '\n');
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace numerra
