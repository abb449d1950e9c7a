#include "support/ObexFtpServer.h"

#include "support/LoopbackListener.h"

#include <QByteArray>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace TestSupport {

namespace {
const char *const PROGRAM = "/usr/bin/obexftpd";
}

bool ObexFtpServer::available() { return ::access(PROGRAM, X_OK) == 0; }

ObexFtpServer::ObexFtpServer(const QString &directory) {
    // The free port is found by a bind that is then released; another process may take it in the
    // meantime, so a start that never listens is retried on a new port.
    for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
        const quint16 port = LoopbackListener::freePort();
        if (port != 0 && start(directory, port))
            m_port = port;
    }
}

ObexFtpServer::~ObexFtpServer() { stop(); }

// Whether some socket listens on the port, read from the kernel's tables (a connect would be
// served as the server's one connection).
bool ObexFtpServer::listensOn(quint16 port) {
    const QByteArray needle = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> cols = line.simplified().split(' ');
            if (cols.size() > 3 && cols[1].endsWith(needle) && cols[3] == "0A")
                return true;
        }
    }
    return false;
}

bool ObexFtpServer::start(const QString &directory, quint16 port) {
    const QByteArray dir = directory.toLocal8Bit();
    const QByteArray where = "127.0.0.1:" + QByteArray::number(port);
    // -c must come before -n: the options are acted on in order.
    char *argv[] = {const_cast<char *>(PROGRAM), const_cast<char *>("-c"), const_cast<char *>(dir.constData()),
                    const_cast<char *>("-n"), const_cast<char *>(where.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, PROGRAM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    m_pid = pid;
    for (int i = 0; i < 300; ++i) {
        if (listensOn(port))
            return true;
        int status;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        QThread::msleep(10);
    }
    stop();
    return false;
}

void ObexFtpServer::stop() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        QThread::msleep(5);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace TestSupport
