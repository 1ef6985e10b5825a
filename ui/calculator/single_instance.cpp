#include "calculator/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "calculator/instance_protocol.h"

namespace numerra {

namespace {

// A peer that neither finishes its request nor leaves is cut off after this.
constexpr int PeerTimeoutMs = 3000;

QString UserName() {
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) return name;
    }
    return QStringLiteral("user");
}

} // namespace

QString NumerraSocketName() {
    QString user = UserName();
    for (QChar& c : user)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '_' && c != '-' && c != '.')
            c = '_';
    return QString::fromLatin1(NumerraSocketPrefix) + user;
}

bool HandOverToRunningCopy(const QString& name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(QByteArray(RequestRaise) + '\n');
    socket.waitForBytesWritten(timeoutMs);
    // The answer only confirms; a copy that accepted the connection is running either way.
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

TNumerraInstanceServer::TNumerraInstanceServer(QObject* parent)
    : QObject(parent), FServer(new QLocalServer(this)) {
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this,
            &TNumerraInstanceServer::AcceptConnections);
}

TNumerraInstanceServer::~TNumerraInstanceServer() = default;

bool TNumerraInstanceServer::Listen(const QString& name) {
    if (FServer->listen(name)) return true;
    if (FServer->serverError() != QAbstractSocket::AddressInUseError) return false;
    // Nobody answered on the name (the caller tried first), so the socket is stale.
    QLocalServer::removeServer(name);
    return FServer->listen(name);
}

QString TNumerraInstanceServer::ServerName() const {
    return FServer->serverName();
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
