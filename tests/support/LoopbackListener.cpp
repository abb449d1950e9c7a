/*
 * Opens a loopback TCP socket, lets the kernel choose its port and accepts connections on it. A
 * failed setup leaves the port at 0, which callers can test.
 */
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

LoopbackListener::LoopbackListener() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The zeroed address asks for port 0, meaning any free one; getsockname then reads back the
    // port chosen.
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(m_fd, 4) == 0 &&
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        m_port = ntohs(a.sin_port);
}

LoopbackListener::~LoopbackListener() { ::close(m_fd); }

int LoopbackListener::accept() {
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

// The temporary closes its socket once the port is read, so another process may take the port
// before the caller binds it.
uint16_t LoopbackListener::freePort() { return LoopbackListener().port(); }

} // namespace TestSupport
