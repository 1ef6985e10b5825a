#pragma once
// One Numerra per user and display: the running copy answers on a local socket in the
// user's private instance folder; a second start hands over to it (the window comes to the
// front) and ends.

#include <QObject>
#include <QString>

class QLocalSocket;

namespace vantrix::session {
class TInstanceServer;
}

namespace numerra {

// NumerraSocketPrefix, "-" and the display's key, in the user's instance folder.
QString NumerraSocketName();

// Asks a running copy listening on name to come to the front. True when a copy of this
// user answered the connection, so this start should end.
bool HandOverToRunningCopy(const QString& name, int timeoutMs = 2000);

class TNumerraInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit TNumerraInstanceServer(QObject* parent = nullptr);
    ~TNumerraInstanceServer() override;

    // Listens on name, for the current user only. A socket left behind by a copy that
    // crashed is removed first.
    bool Listen(const QString& name);
    QString ServerName() const;

signals:
    void RaiseRequested();

private:
    void AcceptConnections();
    void ReadRequest(QLocalSocket* socket);

    vantrix::session::TInstanceServer* FServer;
};

} // namespace numerra
