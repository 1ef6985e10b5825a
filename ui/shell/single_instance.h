#pragma once
// A later start hands its file to a copy that already runs, for the same user on the same
// display. Every copy listens on a local socket of its own in the user's private instance
// folder; a newcomer asks the copies of its display in turn, oldest first: a probe (answer
// 1 = takes files now, 0 = not available, as in debug mode), then the path (answer 1 =
// taken). Each message is framed as a 4-byte big-endian length and a payload whose first
// byte says what it is; a peer may send at most MaxMessage bytes.

#include "session/instance_server.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalSocket;

namespace vantrix::shell {

// The sockets of the running copies of this user on this display, oldest first.
QStringList RunningCopies();

class TSingleInstanceServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxMessage = 4096;
    static constexpr int MaxConnections = 16;

    explicit TSingleInstanceServer(QObject* parent = nullptr);

    // Starts serving on this copy's own name in the instance folder.
    bool Listen();
    // Starts serving on `name`; a socket left behind by a crashed copy is removed first.
    // False when another live copy already serves the name.
    bool Listen(const QString& name);
    QString ServerName() const;
    int OpenConnections() const { return Server_.OpenConnections(); }
    bool Listening() const { return Server_.isListening(); }

    // Whether this copy takes files now (false in debug mode).
    std::function<bool()> Accepting;
    // A probe was answered 1: bring the window forward.
    std::function<void()> Found;
    // A path was handed over; called before the answer goes back.
    std::function<void(const QString&)> OpenFile;

private:
    void Serve(QLocalSocket* socket);
    session::TInstanceServer Server_;
};

// The newcomer's side: blocking, with timeouts, no event loop needed. Only a copy run by
// the given user (by default this process's user) counts: a socket that another user put
// on a name never receives a path.
class TSingleInstanceClient {
public:
    static constexpr long CurrentUser = session::CurrentUser;
    explicit TSingleInstanceClient(const QStringList& names = RunningCopies(),
                                   long owner = CurrentUser);
    explicit TSingleInstanceClient(const QString& name, long owner = CurrentUser);
    ~TSingleInstanceClient();
    // Probes the copies not asked yet, in turn; true at the first that takes files now
    // (its connection stays open for HandOver). A socket nobody listens on is removed.
    bool FindPreviousInstance();
    // Hands the path over to the copy found; true when it was taken. When it was not
    // (the copy entered debug mode meanwhile), FindPreviousInstance goes on with the next.
    bool HandOver(const QString& path);

private:
    bool Exchange(char kind, const QByteArray& data, int timeoutMs);
    QStringList Names_;
    qsizetype Next_ = 0;
    long Owner_;
    QLocalSocket* Socket_;
};

} // namespace vantrix::shell
