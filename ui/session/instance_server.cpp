#include "session/instance_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrix::session {

namespace {
constexpr int ConnectTimeoutMs = 1000;

#ifdef Q_OS_UNIX
bool DescriptorRunsAs(int descriptor, long owner) {
    const long wanted = owner == CurrentUser ? long(::getuid()) : owner;
#if defined(Q_OS_LINUX)
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return long(credentials.uid) == wanted;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(descriptor, &uid, &gid) != 0) return false;
    return long(uid) == wanted;
#endif
}

bool FileIdentity(const QString& path, quint64& device, quint64& inode) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
    device = quint64(status.st_dev);
    inode = quint64(status.st_ino);
    return true;
}
#endif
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

bool PeerRunsAs(const QLocalSocket& socket, long owner) {
#ifdef Q_OS_UNIX
    return DescriptorRunsAs(int(socket.socketDescriptor()), owner);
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

bool ConnectToCopy(QLocalSocket& socket, const QString& name, int timeoutMs, long owner) {
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    if (PeerRunsAs(socket, owner)) return true;
    socket.abort();
    return false;
}

TInstanceServer::TInstanceServer(int cap, QObject* parent) : QLocalServer(parent), Cap_(cap) {
    setSocketOptions(QLocalServer::UserAccessOption);
    Watchdog_.setInterval(WatchMs);
    connect(&Watchdog_, &QTimer::timeout, this, [this] { Watch(); });
}

bool TInstanceServer::Listen(const QString& name) {
    // Asked before listening: with access options the server is made aside and renamed
    // into place, which would take the name from a live copy without an error.
    QLocalSocket probe;
    if (ConnectToCopy(probe, name, ConnectTimeoutMs)) return false;
    // Nobody of this user answers: whatever is left on the name belongs to a crashed copy.
    QLocalServer::removeServer(name);
    Name_ = name;
    Watchdog_.start();
    return ListenAgain();
}

bool TInstanceServer::ListenAgain() {
    if (!listen(Name_)) return false;
#ifdef Q_OS_UNIX
    FileIdentity(fullServerName(), Device_, Inode_);
#endif
    return true;
}

bool TInstanceServer::NameIsOurs() const {
#ifdef Q_OS_UNIX
    quint64 device = 0, inode = 0;
    return FileIdentity(fullServerName(), device, inode) && device == Device_ && inode == Inode_;
#else
    return true;
#endif
}

void TInstanceServer::Watch() {
    // An accept that failed (no file handle left) ends listening; a socket file that was
    // removed or replaced leaves the copy unreachable. Either way: listen again.
    if (Name_.isEmpty() || (isListening() && NameIsOurs())) return;
#ifdef Q_OS_UNIX
    quint64 device = 0, inode = 0;
    const bool present = FileIdentity(fullServerName(), device, inode);
    // Another copy took the name: it is asked once, not at every round.
    if (present && device == YieldedDevice_ && inode == YieldedInode_) return;
#endif
    QLocalSocket probe;
    if (ConnectToCopy(probe, Name_, ConnectTimeoutMs)) {
#ifdef Q_OS_UNIX
        if (present) YieldedDevice_ = device, YieldedInode_ = inode;
#endif
        return;
    }
    close();
    QLocalServer::removeServer(Name_);
    ListenAgain();
}

void TInstanceServer::incomingConnection(quintptr descriptor) {
#ifdef Q_OS_UNIX
    if (Open_ >= Cap_ || !DescriptorRunsAs(int(descriptor), CurrentUser)) {
        ::close(int(descriptor));
        return;
    }
#endif
    ++Open_;
    QLocalServer::incomingConnection(descriptor);
}

QLocalSocket* TInstanceServer::nextPendingConnection() {
    // A connection counts from its arrival until it is destroyed.
    QLocalSocket* socket = QLocalServer::nextPendingConnection();
    if (socket) connect(socket, &QObject::destroyed, this, [this] { --Open_; });
    return socket;
}

} // namespace vantrix::session
