#include "shell/single_instance.h"

#include <QLocalSocket>
#include <QRegularExpression>
#include <QTimer>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vantrix::shell {

namespace {
constexpr char ProbeRequest = 'P';
constexpr char OpenRequest = 'O';
constexpr int ConnectTimeoutMs = 1000;
constexpr int ProbeTimeoutMs = 3000;
// The running copy opens the page before it answers; give it time to load the file.
constexpr int HandOverTimeoutMs = 20000;
// A peer that starts a message and never finishes it is dropped.
constexpr int StalledPeerMs = 5000;

// Whether the process at the other end of a connected socket runs as `owner`.
bool PeerRunsAs(const QLocalSocket& socket, long owner) {
#if defined(Q_OS_LINUX)
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &length) != 0)
        return false;
    return long(credentials.uid) ==
           (owner == TSingleInstanceClient::CurrentUser ? long(::getuid()) : owner);
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(socket.socketDescriptor()), &uid, &gid) != 0) return false;
    return long(uid) == (owner == TSingleInstanceClient::CurrentUser ? long(::getuid()) : owner);
#else
    Q_UNUSED(socket);
    Q_UNUSED(owner);
    return true; // the pipe's access list already admits only this user
#endif
}

QByteArray Frame(char kind, const QByteArray& data) {
    QByteArray payload;
    payload.append(kind);
    payload.append(data);
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}
} // namespace

QString TSingleInstanceServer::DefaultName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    user.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
    return QStringLiteral("TfrmVantrix-") + (user.isEmpty() ? QStringLiteral("user") : user);
}

TSingleInstanceServer::TSingleInstanceServer(QObject* parent) : QObject(parent) {
    Server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&Server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = Server_.nextPendingConnection())
            Serve(socket);
    });
}

bool TSingleInstanceServer::Listen(const QString& name) {
    // Asked before listening: with access options the server is made aside and renamed
    // into place, which would take the name from a live copy without an error.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(ConnectTimeoutMs)) return false;
    // Nobody answers: whatever is left on the name belongs to a crashed copy.
    QLocalServer::removeServer(name);
    return Server_.listen(name);
}

QString TSingleInstanceServer::ServerName() const {
    return Server_.fullServerName();
}

void TSingleInstanceServer::Serve(QLocalSocket* socket) {
    auto* buffer = new QByteArray;
    auto* stall = new QTimer(socket);
    stall->setSingleShot(true);
    stall->start(StalledPeerMs);
    connect(stall, &QTimer::timeout, socket, &QLocalSocket::abort);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, socket, [buffer] { delete buffer; });
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer, stall] {
        buffer->append(socket->readAll());
        while (buffer->size() >= 4) {
            const quint32 size = qFromBigEndian<quint32>(buffer->constData());
            if (size == 0 || size > quint32(MaxMessage)) {
                socket->abort(); // malformed or oversized: dropped
                return;
            }
            if (quint32(buffer->size()) < 4 + size) return;
            const char kind = buffer->at(4);
            const QByteArray data = buffer->mid(5, int(size) - 1);
            buffer->remove(0, int(4 + size));
            stall->start(StalledPeerMs);
            const bool accepting = !Accepting || Accepting();
            if (kind == ProbeRequest && data.isEmpty()) {
                socket->write(accepting ? "1" : "0");
                socket->flush();
                if (accepting && Found) Found();
            } else if (kind == OpenRequest && !data.isEmpty() && !data.contains('\0')) {
                if (accepting && OpenFile) OpenFile(QString::fromUtf8(data));
                if (socket->state() == QLocalSocket::ConnectedState) {
                    socket->write(accepting ? "1" : "0");
                    socket->flush();
                }
            } else {
                socket->abort();
                return;
            }
        }
    });
}

TSingleInstanceClient::TSingleInstanceClient(const QString& name, long owner)
    : Name_(name), Owner_(owner), Socket_(new QLocalSocket) {}

TSingleInstanceClient::~TSingleInstanceClient() {
    Socket_->abort();
    delete Socket_;
}

bool TSingleInstanceClient::Exchange(char kind, const QByteArray& data, int timeoutMs) {
    const QByteArray frame = Frame(kind, data);
    if (frame.size() - 4 > TSingleInstanceServer::MaxMessage) return false;
    Socket_->write(frame);
    if (!Socket_->waitForBytesWritten(timeoutMs) && Socket_->bytesToWrite() > 0) return false;
    while (Socket_->bytesAvailable() < 1)
        if (!Socket_->waitForReadyRead(timeoutMs)) return false;
    char answer = 0;
    Socket_->getChar(&answer);
    return answer == '1';
}

bool TSingleInstanceClient::FindPreviousInstance() {
    Socket_->connectToServer(Name_);
    if (!Socket_->waitForConnected(ConnectTimeoutMs)) return false;
    if (!PeerRunsAs(*Socket_, Owner_)) {
        Socket_->abort();
        return false;
    }
    return Exchange(ProbeRequest, {}, ProbeTimeoutMs);
}

bool TSingleInstanceClient::HandOver(const QString& path) {
    if (Socket_->state() != QLocalSocket::ConnectedState) return false;
    return Exchange(OpenRequest, path.toUtf8(), HandOverTimeoutMs);
}

} // namespace vantrix::shell
