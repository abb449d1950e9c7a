/*
 * Elects one primary process with an exclusive file lock and carries later processes' arguments to
 * it over a local socket. TryBecomePrimary is called first; when it returns false, SendToPrimary
 * sends one line of JSON and waits for "ok". The lock alone decides who is first, and its
 * descriptor stays open for the object's lifetime because closing it gives the lock up.
 */
#include "Platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

namespace {

// The later process waits this long for the first one's acknowledgement.
constexpr int ACK_TIMEOUT_MS = 3000;

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent) : QObject(parent) {
    QDir().mkpath(folder);
    // One name per data folder, so separate homes (tests, other users) never meet.
    const QByteArray tag = QCryptographicHash::hash(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toUtf8(), QCryptographicHash::Sha1)
                               .toHex()
                               .left(12);
    m_lockPath = folder + QStringLiteral("/ostrel-") + QString::fromLatin1(tag) + QStringLiteral(".lock");
    m_socketPath = folder + QStringLiteral("/ostrel-") + QString::fromLatin1(tag) + QStringLiteral(".sock");
}

// The socket is removed while the lock is still held. In the other order a new primary could start
// listening in between and lose its fresh socket. The lock file itself stays on disk.
SingleInstance::~SingleInstance() {
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_socketPath);
    }
    if (m_lockFd >= 0) ::close(m_lockFd);
}

QString SingleInstance::DefaultFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()) return QString::fromLocal8Bit(runtime);
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

bool SingleInstance::TryBecomePrimary() {
    // A repeated call must not reach flock: a second descriptor of the same file would conflict
    // with the lock this process already holds.
    if (m_server) return true;
    const QByteArray path = QFile::encodeName(m_lockPath);
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after this process has ended.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true; // no lock can be had: run rather than refuse to start
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    // The lock is ours, so a socket left by a process that died is stale.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    m_server->listen(m_socketPath);
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line stays buffered in the socket until a later readyRead completes it.
            if (!socket->canReadLine()) return;
            const QJsonDocument doc = QJsonDocument::fromJson(socket->readLine());
            QStringList arguments;
            for (const auto &v : doc.array()) arguments << v.toString();
            // The acknowledgement goes out before the signal is emitted, so slow receivers do not
            // use up the sender's waiting time.
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT activated(arguments);
        });
    }
}

// timeoutMs limits when a new attempt may begin, not the whole call. With 5000, an attempt begun
// at 4990 ms may spend 500 ms connecting and another 3000 ms waiting for the answer, ending near
// 8.5 seconds.
bool SingleInstance::SendToPrimary(const QStringList &arguments, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The first process may still be starting its listener: try again for a while.
    while (clock.elapsed() < timeoutMs) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(500)) {
            // Compact JSON has no raw line breaks, since those inside strings are escaped, so the
            // added one marks the end of the message.
            socket.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + "\n");
            socket.flush();
            if (socket.waitForReadyRead(ACK_TIMEOUT_MS) && socket.readLine().startsWith("ok")) return true;
            // Once connected there is no second attempt: the primary may have taken the arguments
            // already, and sending again could deliver them twice.
            return false;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace Platform
