#include "calculator/single_instance.h"

#include "session/display_key.h"
#include "session/instance_server.h"

#include <QDir>
#include <QLocalSocket>
#include <QTimer>

#include "core/calculator/instance_protocol.h"

namespace numerra {

namespace {

// A peer that neither finishes its request nor leaves is cut off after this.
constexpr int PeerTimeoutMs = 3000;
// At most this many connections are open at once.
constexpr int MaxConnections = 16;

} // namespace

QString NumerraSocketName() {
    // Copies on other displays, as in a lab of shared accounts or a remote session, are
    // separate instances.
    const QString name =
        QLatin1String(NumerraSocketPrefix) + QLatin1Char('-') + vantrix::session::DisplayKey();
    const QString folder = vantrix::session::InstanceFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

bool HandOverToRunningCopy(const QString& name, int timeoutMs) {
    if (name.isEmpty()) return false;
    QLocalSocket socket;
    if (!vantrix::session::ConnectToCopy(socket, name, timeoutMs)) return false;
    socket.write(QByteArray(RequestRaise) + '\n');
    socket.waitForBytesWritten(timeoutMs);
    // The answer only confirms; a copy that accepted the connection is running either way.
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

TNumerraInstanceServer::TNumerraInstanceServer(QObject* parent)
    : QObject(parent), FServer(new vantrix::session::TInstanceServer(MaxConnections, this)) {
    connect(FServer, &QLocalServer::newConnection, this,
            &TNumerraInstanceServer::AcceptConnections);
}

TNumerraInstanceServer::~TNumerraInstanceServer() = default;

bool TNumerraInstanceServer::Listen(const QString& name) {
    return !name.isEmpty() && FServer->Listen(name);
}

QString TNumerraInstanceServer::ServerName() const {
    return FServer->fullServerName();
}

void TNumerraInstanceServer::AcceptConnections() {
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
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
