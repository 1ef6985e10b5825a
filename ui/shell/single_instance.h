#pragma once
// One running copy per user takes the files that later starts are given. The running
// copy listens on a local socket only its user can reach; a newcomer probes it (answer
// 1 = takes files now, 0 = not available) and then hands over the path (answer 1 =
// taken). Each message is framed as a 4-byte big-endian length and a payload whose
// first byte says what it is; a peer may send at most MaxMessage bytes.

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

class QLocalSocket;

namespace vantrix::shell {

class TSingleInstanceServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxMessage = 4096;

    // Per-user name derived from the main window's class name.
    static QString DefaultName();

    explicit TSingleInstanceServer(QObject* parent = nullptr);

    // Starts serving; a socket left behind by a crashed copy is removed first.
    // False when another live copy already serves the name.
    bool Listen(const QString& name = DefaultName());
    QString ServerName() const;

    // Whether this copy takes files now (false in debug mode).
    std::function<bool()> Accepting;
    // A probe was answered 1: bring the window forward.
    std::function<void()> Found;
    // A path was handed over; called before the answer goes back.
    std::function<void(const QString&)> OpenFile;

private:
    void Serve(QLocalSocket* socket);
    QLocalServer Server_;
};

// The newcomer's side: blocking, with timeouts, no event loop needed. Only a copy run by
// the given user (by default this process's user) counts: a socket that another user put
// on the name never receives a path.
class TSingleInstanceClient {
public:
    static constexpr long CurrentUser = -1;
    explicit TSingleInstanceClient(const QString& name = TSingleInstanceServer::DefaultName(),
                                   long owner = CurrentUser);
    ~TSingleInstanceClient();
    // Connects and probes; true when a running copy answered 1.
    bool FindPreviousInstance();
    // Hands the path over on the probed connection; true when it was taken.
    bool HandOver(const QString& path);

private:
    bool Exchange(char kind, const QByteArray& data, int timeoutMs);
    QString Name_;
    long Owner_;
    QLocalSocket* Socket_;
};

} // namespace vantrix::shell
