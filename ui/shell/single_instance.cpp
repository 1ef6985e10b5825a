/*
 * Lets a newly started copy hand its file to a copy already running. The server side accepts
 * connections on this copy's socket and gives each one its own buffer and stall timer. It cuts
 * incoming bytes into framed messages and answers probes and paths through the Accepting, Found
 * and OpenFile callbacks. The client side walks the socket names in order. For each name it
 * connects, checks the peer's user and probes; only after FindPreviousInstance returned true does
 * HandOver send the path on that same connection. Both sides build frames and names from the
 * shared constants here.
 */
#include "shell/single_instance.h"

#include "session/display_key.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

namespace vantrix::shell {

namespace {
// Kind bytes, the first payload byte: a probe has no data after it, an open request has the path
// in UTF-8.
constexpr char ProbeRequest = 'P';
constexpr char OpenRequest = 'O';
constexpr int ConnectTimeoutMs = 1000;
constexpr int ProbeTimeoutMs = 3000;
// The running copy opens the page before it answers; give it time to load the file.
constexpr int HandOverTimeoutMs = 20000;
// A peer that starts a message and never finishes it is dropped.
constexpr int StalledPeerMs = 5000;
// Each socket name is this prefix, the display key, a dash and the process id; RunningCopies and
// Listen must build it the same way.
const QString SocketPrefix = QStringLiteral("TfrmVantrix-");

// The length counts the kind byte but not the 4 length bytes: kind 'O' with the 4-byte path "/a.s"
// gives length 5 and 9 bytes in all.
QByteArray Frame(char kind, const QByteArray& data) {
    QByteArray payload;
    payload.append(kind);
    payload.append(data);
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}
} // namespace

// Sorts the matching socket files by modification time, and Reversed turns that into oldest first;
// this process's own name is left out, and without an instance folder the list is empty.
QStringList RunningCopies() {
    const QString folder = session::InstanceFolder();
    if (folder.isEmpty()) return {};
    const QDir dir(folder);
    const QString own = SocketPrefix + session::DisplayKey() + QLatin1Char('-') +
                        QString::number(QCoreApplication::applicationPid());
    QStringList names;
    // System is needed because socket files are not regular files.
    for (const QString& entry :
         dir.entryList({SocketPrefix + session::DisplayKey() + QStringLiteral("-*")},
                       QDir::System | QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed))
        if (entry != own) names << dir.filePath(entry);
    return names;
}

// ---- server -------------------------------------------------------------------------------

TSingleInstanceServer::TSingleInstanceServer(QObject* parent)
    : QObject(parent), Server_(MaxConnections) {
    // One newConnection signal can stand for several connections, so all pending ones are drained.
    connect(&Server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = Server_.nextPendingConnection())
            Serve(socket);
    });
}

bool TSingleInstanceServer::Listen() {
    const QString folder = session::InstanceFolder();
    if (folder.isEmpty()) return false;
    return Listen(QDir(folder).filePath(SocketPrefix + session::DisplayKey() + QLatin1Char('-') +
                                        QString::number(QCoreApplication::applicationPid())));
}

bool TSingleInstanceServer::Listen(const QString& name) {
    return Server_.Listen(name);
}

QString TSingleInstanceServer::ServerName() const {
    return Server_.fullServerName();
}

// The buffer is freed when the socket is destroyed and the timer is its child, so both go with it;
// the socket deletes itself on disconnect.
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
            // A zero length has no kind byte, and an oversized one is refused before any of it is
            // buffered.
            if (size == 0 || size > quint32(MaxMessage)) {
                socket->abort(); // malformed or oversized: dropped
                return;
            }
            // Half a frame: keep what came and wait for the next readyRead.
            if (quint32(buffer->size()) < 4 + size) return;
            const char kind = buffer->at(4);
            // With size 5, the kind is byte 4 and the data is bytes 5 to 8; remove then drops all
            // 9 bytes, and the loop goes on with any frame behind them.
            const QByteArray data = buffer->mid(5, int(size) - 1);
            buffer->remove(0, int(4 + size));
            stall->start(StalledPeerMs);
            // Without an Accepting callback every request is accepted.
            const bool accepting = !Accepting || Accepting();
            if (kind == ProbeRequest && data.isEmpty()) {
                socket->write(accepting ? "1" : "0");
                socket->flush();
                if (accepting && Found) Found();
            } else if (kind == OpenRequest && !data.isEmpty() && !data.contains('\0')) {
                if (accepting && OpenFile) OpenFile(QString::fromUtf8(data));
                // OpenFile runs first and may take long while the file loads, so the peer may have
                // gone; the answer goes only to a socket still connected.
                if (socket->state() == QLocalSocket::ConnectedState) {
                    socket->write(accepting ? "1" : "0");
                    socket->flush();
                }
            } else {
                // An unknown kind, a probe with data, or an empty path or one holding a NUL byte
                // ends the connection unanswered.
                socket->abort();
                return;
            }
        }
    });
}

// The socket has no parent; the destructor aborts and deletes it.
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
    // Refused before sending, since the server would drop a payload above MaxMessage.
    if (frame.size() - 4 > TSingleInstanceServer::MaxMessage) return false;
    Socket_->write(frame);
    // A timed-out write still counts when nothing is left to write.
    if (!Socket_->waitForBytesWritten(timeoutMs) && Socket_->bytesToWrite() > 0) return false;
    // Each wait may take up to timeoutMs; the loop ends at the first answer byte, and only '1'
    // means yes.
    while (Socket_->bytesAvailable() < 1)
        if (!Socket_->waitForReadyRead(timeoutMs)) return false;
    char answer = 0;
    Socket_->getChar(&answer);
    return answer == '1';
}

// Resumes at Next_, so a call after a refused HandOver tries the following names rather than
// asking the same copy again.
bool TSingleInstanceClient::FindPreviousInstance() {
    while (Next_ < Names_.size()) {
        const QString name = Names_.at(Next_++);
        Socket_->abort();
        Socket_->connectToServer(name);
        if (!Socket_->waitForConnected(ConnectTimeoutMs)) {
            // Nobody listens: a socket left by a copy that crashed.
            const auto error = Socket_->error();
            // Only a refused or missing server counts as left over. The file is removed only when
            // asking for the current user and only when that user owns it; a timeout leaves it in
            // place.
            if ((error == QLocalSocket::ConnectionRefusedError ||
                 error == QLocalSocket::ServerNotFoundError) &&
                Owner_ == CurrentUser && session::OwnedByMe(name))
                QFile::remove(name);
            continue;
        }
        if (!session::PeerRunsAs(*Socket_, Owner_)) {
            Socket_->abort();
            continue;
        }
        // An answer of '0' or none moves on to the next name; on '1' the connection stays open for
        // HandOver.
        if (Exchange(ProbeRequest, {}, ProbeTimeoutMs)) return true;
    }
    // No copy took it; with the socket closed, HandOver returns false.
    Socket_->abort();
    return false;
}

bool TSingleInstanceClient::HandOver(const QString& path) {
    if (Socket_->state() != QLocalSocket::ConnectedState) return false;
    return Exchange(OpenRequest, path.toUtf8(), HandOverTimeoutMs);
}

} // namespace vantrix::shell
