/*
 * Talks to a peer over a plain TCP or adopted socket with blocking calls, using poll to bound the
 * waits for input. The descriptor is the whole state: -1 means closed, and sending and reading
 * then fail at once. Packets are read in two steps, first the header that holds the length and
 * then the rest.
 */
#include "support/RawObexClient.h"

#include "support/ObexWire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace TestSupport {

RawObexClient::RawObexClient(quint16 port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    // A failed connect closes the descriptor, so isOpen reports the failure.
    if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
        close();
}

RawObexClient RawObexClient::adopt(int fd) {
    RawObexClient client;
    client.m_fd = fd;
    return client;
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
RawObexClient::RawObexClient(RawObexClient &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

RawObexClient::~RawObexClient() { close(); }

void RawObexClient::close() {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

bool RawObexClient::send(const QByteArray &bytes) {
    qsizetype done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the test program. A partial send advances done and the loop sends the
        // rest.
        const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += n;
    }
    return m_fd >= 0;
}

// Appends until *into holds want bytes; false on end of stream, error or timeout.
bool RawObexClient::readSome(QByteArray *into, int want, int timeoutMs) {
    // want is the total size of *into, not the number of bytes to add. The timeout starts anew for
    // each poll, so it limits silence rather than the whole read.
    while (m_fd >= 0 && into->size() < want) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buf[4096];
        // Asking for no more than the missing bytes leaves the start of a following packet in the
        // socket for the next read.
        const ssize_t n = ::recv(m_fd, buf, std::min<size_t>(sizeof buf, size_t(want - into->size())), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        into->append(buf, n);
    }
    return m_fd >= 0;
}

QByteArray RawObexClient::readPacket(int timeoutMs, QByteArray *partial) {
    QByteArray packet;
    bool ok = readSome(&packet, 3, timeoutMs);
    // The length field counts the three header bytes too: with 00 0A in it, want is 10 and seven
    // more bytes are read.
    if (ok)
        ok = readSome(&packet, ObexWire::be16(packet.constData() + 1), timeoutMs);
    if (partial)
        *partial = packet;
    return ok ? packet : QByteArray();
}

QByteArray RawObexClient::exchange(const QByteArray &request, int timeoutMs) {
    return send(request) ? readPacket(timeoutMs) : QByteArray();
}

bool RawObexClient::waitForClose(int timeoutMs) {
    // Reading past anything still buffered: end of stream makes readSome fail before the timeout.
    pollfd p{m_fd, POLLIN, 0};
    while (m_fd >= 0 && ::poll(&p, 1, timeoutMs) > 0) {
        // Data that arrives before the close is thrown away, so packets still needed must be read
        // first. A receive error other than an interruption counts as closed too.
        char buf[4096];
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EINTR))
            return true;
    }
    return false;
}

} // namespace TestSupport
