#include "shell/single_instance.h"

#include "session/display_key.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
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
// How often a server checks that it still listens.
constexpr int WatchdogMs = 1000;
const QString SocketPrefix = QStringLiteral("TfrmVantrix-");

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

bool OwnedByMe(const QString& path) {
    const QFileInfo info(path);
#ifdef Q_OS_UNIX
    return info.exists() && info.ownerId() == uint(::getuid());
#else
    return info.exists();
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

QString InstanceFolder() {
#ifdef Q_OS_UNIX
    const uid_t uid = ::getuid();
    const auto ownedFolder = [uid](const QByteArray& path, bool privateOnly) {
        struct stat status {};
        return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
               status.st_uid == uid && (!privateOnly || (status.st_mode & 077) == 0);
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && ownedFolder(QFile::encodeName(runtime), true)
                               ? runtime + QStringLiteral("/vantrix")
                               : QDir::tempPath() + QStringLiteral("/vantrix-%1").arg(uid);
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
    // Ours alone: a folder someone else made, or a link planted in its place, is not used.
    if (!ownedFolder(path, false)) return {};
    if (!ownedFolder(path, true) && ::chmod(path.constData(), 0700) != 0) return {};
    return folder;
#else
    const QString folder = QDir::tempPath() + QStringLiteral("/vantrix");
    return QDir().mkpath(folder) ? folder : QString();
#endif
}

QStringList RunningCopies() {
    const QString folder = InstanceFolder();
    if (folder.isEmpty()) return {};
    const QDir dir(folder);
    const QString own = SocketPrefix + session::DisplayKey() + QLatin1Char('-') +
                        QString::number(QCoreApplication::applicationPid());
    QStringList names;
    for (const QString& entry :
         dir.entryList({SocketPrefix + session::DisplayKey() + QStringLiteral("-*")},
                       QDir::System | QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed))
        if (entry != own) names << dir.filePath(entry);
    return names;
}

// ---- capped server ------------------------------------------------------------------------

TCappedLocalServer::TCappedLocalServer(int cap, QObject* parent) : QLocalServer(parent), Cap_(cap) {
    Watchdog_.setInterval(WatchdogMs);
    connect(&Watchdog_, &QTimer::timeout, this, [this] { Watch(); });
}

bool TCappedLocalServer::ListenOn(const QString& name) {
    Name_ = name;
    Watchdog_.start();
    return listen(name);
}

void TCappedLocalServer::Watch() {
    // An accept that failed (no file handle left) ends listening for good: start again.
    if (isListening() || Name_.isEmpty()) return;
    QLocalSocket probe;
    probe.connectToServer(Name_);
    if (probe.waitForConnected(ConnectTimeoutMs)) return; // someone else serves the name now
    QLocalServer::removeServer(Name_);
    listen(Name_);
}

void TCappedLocalServer::incomingConnection(quintptr descriptor) {
    if (Open_ >= Cap_) {
#ifdef Q_OS_UNIX
        ::close(int(descriptor));
#endif
        return;
    }
    ++Open_;
    QLocalServer::incomingConnection(descriptor);
}

QLocalSocket* TCappedLocalServer::nextPendingConnection() {
    // A connection counts from its arrival until it is destroyed.
    QLocalSocket* socket = QLocalServer::nextPendingConnection();
    if (socket) connect(socket, &QObject::destroyed, this, [this] { --Open_; });
    return socket;
}

// ---- server -------------------------------------------------------------------------------

TSingleInstanceServer::TSingleInstanceServer(QObject* parent)
    : QObject(parent), Server_(MaxConnections) {
    Server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&Server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = Server_.nextPendingConnection())
            Serve(socket);
    });
}

bool TSingleInstanceServer::Listen() {
    const QString folder = InstanceFolder();
    if (folder.isEmpty()) return false;
    return Listen(QDir(folder).filePath(SocketPrefix + session::DisplayKey() + QLatin1Char('-') +
                                        QString::number(QCoreApplication::applicationPid())));
}

bool TSingleInstanceServer::Listen(const QString& name) {
    // Asked before listening: with access options the server is made aside and renamed
    // into place, which would take the name from a live copy without an error.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(ConnectTimeoutMs)) return false;
    // Nobody answers: whatever is left on the name belongs to a crashed copy.
    QLocalServer::removeServer(name);
    return Server_.ListenOn(name);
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

TSingleInstanceClient::TSingleInstanceClient(const QStringList& names, long owner)
    : Names_(names), Owner_(owner), Socket_(new QLocalSocket) {}

TSingleInstanceClient::TSingleInstanceClient(const QString& name, long owner)
    : TSingleInstanceClient(QStringList{name}, owner) {}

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
    while (Next_ < Names_.size()) {
        const QString name = Names_.at(Next_++);
        Socket_->abort();
        Socket_->connectToServer(name);
        if (!Socket_->waitForConnected(ConnectTimeoutMs)) {
            // Nobody listens: a socket left by a copy that crashed.
            const auto error = Socket_->error();
            if ((error == QLocalSocket::ConnectionRefusedError ||
                 error == QLocalSocket::ServerNotFoundError) &&
                Owner_ == CurrentUser && OwnedByMe(name))
                QFile::remove(name);
            continue;
        }
        if (!PeerRunsAs(*Socket_, Owner_)) {
            Socket_->abort();
            continue;
        }
        if (Exchange(ProbeRequest, {}, ProbeTimeoutMs)) return true;
    }
    Socket_->abort();
    return false;
}

bool TSingleInstanceClient::HandOver(const QString& path) {
    if (Socket_->state() != QLocalSocket::ConnectedState) return false;
    return Exchange(OpenRequest, path.toUtf8(), HandOverTimeoutMs);
}

} // namespace vantrix::shell
