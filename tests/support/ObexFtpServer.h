#pragma once

#include <QString>
#include <QtGlobal>
#include <sys/types.h>

namespace TestSupport {

// Debian's obexftpd serving a directory on 127.0.0.1 at a free port. It serves a single connection,
// so each test starts its own. Construction returns once the server listens (without connecting to
// it, which would use up that connection); destruction stops it by its process id.
class ObexFtpServer {
public:
    explicit ObexFtpServer(const QString &directory);
    ~ObexFtpServer();
    ObexFtpServer(const ObexFtpServer &) = delete;
    ObexFtpServer &operator=(const ObexFtpServer &) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    void stop();

    static bool available();

private:
    bool start(const QString &directory, quint16 port);
    static bool listensOn(quint16 port);

    pid_t m_pid = -1;
    quint16 m_port = 0;
};

} // namespace TestSupport
