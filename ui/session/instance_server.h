#pragma once
// The local socket a running copy of Vantrix or Numerra answers on, and the checks both sides
// make. Sockets live in a folder only their user can enter; still, every connection is
// checked to come from a process of this user before a byte is read or written.

#include <QLocalServer>
#include <QString>
#include <QTimer>

class QLocalSocket;

namespace vantrix::session {

// "vantrix" in the user's runtime folder, or "vantrix-<uid>" in the temporary folder; made
// for the user alone. Empty when no such folder can be had (the copy then runs alone,
// reachable by nobody).
QString InstanceFolder();

constexpr long CurrentUser = -1;

// Whether the process at the other end of a connected socket runs as `owner`.
bool PeerRunsAs(const QLocalSocket& socket, long owner = CurrentUser);

// Whether the file at path belongs to this process's user.
bool OwnedByMe(const QString& path);

// Connects to name and checks that a process of `owner` answers there; false (and the
// socket aborted) otherwise.
bool ConnectToCopy(QLocalSocket& socket, const QString& name, int timeoutMs,
                   long owner = CurrentUser);

// A local server for the user alone: it keeps at most `cap` connections open (a surplus one
// is closed at once, so a burst of connections never exhausts the process's open files),
// drops connections of other users, and watches its name: when listening stopped, or the
// socket file was removed or replaced by one nobody serves, it listens again.
class TInstanceServer : public QLocalServer {
    Q_OBJECT
public:
    static constexpr int WatchMs = 1000;

    explicit TInstanceServer(int cap, QObject* parent = nullptr);
    // Listens on name, watched from then on. A socket left behind by a crashed copy is
    // removed first; false when a live copy of this user already serves the name.
    bool Listen(const QString& name);
    int OpenConnections() const { return Open_; }
    // One round of the watch, as the timer runs it.
    void Watch();
    QLocalSocket* nextPendingConnection() override;

protected:
    void incomingConnection(quintptr descriptor) override;

private:
    bool ListenAgain();
    bool NameIsOurs() const;
    int Cap_;
    int Open_ = 0;
    QString Name_;
    // The socket file as this server made it, to notice it being replaced.
    quint64 Device_ = 0;
    quint64 Inode_ = 0;
    // A socket file another live copy put on the name.
    quint64 YieldedDevice_ = 0;
    quint64 YieldedInode_ = 0;
    QTimer Watchdog_;
};

} // namespace vantrix::session
