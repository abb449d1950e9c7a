#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;

namespace Platform {

// One running program per user and data folder. The first process holds a lock file and listens on a
// local socket beside it; a later one finds the lock taken, hands its arguments to the first over the
// socket and ends, so two processes never rewrite each other's files.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live (a private folder of the user's).
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The folder the program uses: $XDG_RUNTIME_DIR when there is one, else the local data folder.
    static QString DefaultFolder();

    // True when this process is now the first one (it then receives the later ones' arguments).
    bool TryBecomePrimary();
    // From a later process: hands the arguments to the first one; true when it took them.
    bool SendToPrimary(const QStringList &arguments, int timeoutMs = 5000);

Q_SIGNALS:
    // A later process started with these arguments.
    void activated(const QStringList &arguments);

private:
    void onConnection();

    QString m_lockPath;
    QString m_socketPath;
    int m_lockFd = -1;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace Platform
