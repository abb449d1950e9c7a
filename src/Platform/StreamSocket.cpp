/*
 * Wraps a connected stream descriptor, reached over TCP, RFCOMM, a local pair or by adoption, in a
 * shared object with blocking reads and writes. Its input and output streams forward to the socket
 * and share ownership of it. Closing is split in two: Close marks the socket and shuts down the
 * connection, which wakes blocked calls, and the descriptor itself is released only in the
 * destructor. Failures surface as exceptions carrying the system's error text.
 */
#include "Platform/StreamSocket.h"

#include "Platform/Errors.h"

#include <algorithm>
#include <arpa/inet.h>
#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

QString systemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

[[noreturn]] void raise(const char *operation, int err) {
    throw IOException(QStringLiteral("StreamSocket::%1 - %2").arg(QLatin1String(operation), systemText(err)));
}

void setNoDelay(int fd) {
    int one = 1;
    // Each OBEX packet is one request or response the other side waits for: send it at once.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Keeps the contract of connect, 0 or -1 with errno set, so callers need not know whether the call
// was interrupted.
int connectWithRetry(int fd, const sockaddr *addr, socklen_t len) {
    int rc = ::connect(fd, addr, len);
    if (rc == 0 || errno != EINTR)
        return rc;
    // An interrupted connect goes on in the background; wait for its outcome instead of restarting it.
    for (;;) {
        fd_set wr;
        FD_ZERO(&wr);
        FD_SET(fd, &wr);
        // The socket becomes writable when the attempt has ended, whether it succeeded or failed.
        int s = ::select(fd + 1, nullptr, &wr, nullptr, nullptr);
        if (s < 0 && errno == EINTR)
            continue;
        if (s < 0)
            return -1;
        // Writable alone does not mean connected; SO_ERROR tells the outcome, and it is copied to
        // errno for the caller.
        int err = 0;
        socklen_t el = sizeof err;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el);
        if (err != 0) {
            errno = err;
            return -1;
        }
        return 0;
    }
}

// Holding the socket by shared_ptr keeps its descriptor valid for as long as the stream exists.
// Closing this stream ends the receiving direction only, so the output stream can go on.
class SocketInputStream : public InputStream {
public:
    explicit SocketInputStream(std::shared_ptr<StreamSocket> s) : m_socket(std::move(s)) {}
    size_t Read(uint8_t *buffer, size_t max) override { return m_socket->Receive(buffer, max); }
    void Close() override { m_socket->ShutdownReceive(); }

private:
    std::shared_ptr<StreamSocket> m_socket;
};

// Counterpart for sending: Close shuts the sending side, which the peer sees as end of stream,
// while replies can still be read.
class SocketOutputStream : public OutputStream {
public:
    explicit SocketOutputStream(std::shared_ptr<StreamSocket> s) : m_socket(std::move(s)) {}
    void Write(const uint8_t *buffer, size_t count) override { m_socket->Send(buffer, count); }
    void WriteV(const iovec *pieces, size_t count) override { m_socket->SendV(pieces, count); }
    // Nothing is held back: Send returns once the kernel has every byte.
    bool Flush() override { return !m_socket->IsClosed(); }
    void Close() override { m_socket->ShutdownSend(); }

private:
    std::shared_ptr<StreamSocket> m_socket;
};

} // namespace

StreamSocket::StreamSocket(int fd) : m_fd(fd) {}

// Runs once the last owner, streams included, has let go, so no call can still be using the
// descriptor. This is the only place where an owned descriptor is closed.
StreamSocket::~StreamSocket() {
    swallow([this] { Close(); });
    ::close(m_fd);
}

std::shared_ptr<StreamSocket> StreamSocket::ConnectTcp(const QString &host, uint16_t port) {
    addrinfo hints{};
    // Asks for IPv4 and IPv6 addresses alike; the loop below tries them in the order the resolver
    // returned them.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    const QByteArray h = host.toUtf8();
    const QByteArray p = QByteArray::number(port);
    int gai = ::getaddrinfo(h.constData(), p.constData(), &hints, &res);
    if (gai != 0)
        throw IOException(QStringLiteral("StreamSocket::ConnectTcp - %1").arg(QString::fromLocal8Bit(gai_strerror(gai))));
    // The error reported if no address gets as far as setting one of its own.
    int lastErr = ECONNREFUSED;
    // The first address that connects wins. A failure is remembered and the next one tried, so the
    // caller sees only the error of the last attempt.
    for (addrinfo *ai = res; ai; ai = ai->ai_next) {
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            lastErr = errno;
            continue;
        }
        if (connectWithRetry(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
            ::freeaddrinfo(res);
            setNoDelay(fd);
            std::shared_ptr<StreamSocket> s(new StreamSocket(fd));
            s->takeRemoteName();
            return s;
        }
        // Saved before close, which may overwrite errno.
        lastErr = errno;
        ::close(fd);
    }
    ::freeaddrinfo(res);
    raise("ConnectTcp", lastErr);
}

std::shared_ptr<StreamSocket> StreamSocket::ConnectRfcomm(const QString &address, uint8_t channel) {
    const QByteArray a = address.toLatin1();
    sockaddr_rc addr{};
    addr.rc_family = AF_BLUETOOTH;
    addr.rc_channel = channel;
    // Checks the text form before a socket is made, so a malformed address raises
    // ArgumentException and leaves nothing to clean up.
    if (bachk(a.constData()) < 0 || str2ba(a.constData(), &addr.rc_bdaddr) < 0)
        throw ArgumentException(QStringLiteral("StreamSocket::ConnectRfcomm - Invalid device address: %1.").arg(address));
    int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (fd < 0)
        raise("ConnectRfcomm", errno);
    if (connectWithRetry(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        // Kept aside because close may change errno before it is raised.
        int err = errno;
        ::close(fd);
        raise("ConnectRfcomm", err);
    }
    std::shared_ptr<StreamSocket> s(new StreamSocket(fd));
    s->takeRemoteName();
    return s;
}

// Two ends joined within the machine: what one sends, the other receives. takeRemoteName is not
// called, so neither end gets a remote host or port from here.
std::pair<std::shared_ptr<StreamSocket>, std::shared_ptr<StreamSocket>> StreamSocket::CreatePair() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        raise("CreatePair", errno);
    return {std::shared_ptr<StreamSocket>(new StreamSocket(fds[0])), std::shared_ptr<StreamSocket>(new StreamSocket(fds[1]))};
}

// From here on the socket owns fd and closes it in its destructor; the caller must not close it as
// well.
std::shared_ptr<StreamSocket> StreamSocket::Adopt(int fd) {
    if (fd < 0)
        throw ArgumentException(QStringLiteral("StreamSocket::Adopt - Invalid descriptor."));
    // The result of setting the option is not checked, so a descriptor that is not TCP is taken
    // just the same.
    setNoDelay(fd);
    std::shared_ptr<StreamSocket> s(new StreamSocket(fd));
    s->takeRemoteName();
    return s;
}

// Best effort: if the peer cannot be determined or is of another family, host and port keep their
// values and nothing is raised.
void StreamSocket::takeRemoteName() {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (::getpeername(m_fd, reinterpret_cast<sockaddr *>(&ss), &len) != 0)
        return;
    if (ss.ss_family == AF_INET || ss.ss_family == AF_INET6) {
        char host[NI_MAXHOST];
        char serv[NI_MAXSERV];
        // The numeric flags avoid a name lookup, which could block, and give the address and port
        // as digits.
        if (::getnameinfo(reinterpret_cast<sockaddr *>(&ss), len, host, sizeof host, serv, sizeof serv,
                          NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            m_remoteHost = QString::fromLatin1(host);
            m_remotePort = QString::fromLatin1(serv);
        }
    } else if (ss.ss_family == AF_BLUETOOTH) {
        const auto *rc = reinterpret_cast<const sockaddr_rc *>(&ss);
        // Room for six hex pairs, five colons and the terminating zero: 12 + 5 + 1 = 18.
        char text[18];
        ba2str(&rc->rc_bdaddr, text);
        m_remoteHost = QString::fromLatin1(text);
        m_remotePort = QString::number(rc->rc_channel);
    }
}

// shared_from_this needs the socket to be held by a shared_ptr already, as it is by each factory
// here.
std::shared_ptr<InputStream> StreamSocket::InputStream() {
    return std::make_shared<SocketInputStream>(shared_from_this());
}

std::shared_ptr<OutputStream> StreamSocket::OutputStream() {
    return std::make_shared<SocketOutputStream>(shared_from_this());
}

void StreamSocket::checkOpen(const char *operation) const {
    if (m_closed.load())
        throw IOException(QStringLiteral("StreamSocket::%1 - The socket is closed.").arg(QLatin1String(operation)));
}

// Returns as soon as some bytes are there, often fewer than max. 0 means the end of the stream,
// unless max itself was 0.
size_t StreamSocket::Receive(uint8_t *buffer, size_t max) {
    checkOpen("Receive");
    if (max == 0)
        return 0;
    const std::chrono::milliseconds limit = ReceiveTimeout();
    // Fixed once, so interrupted or fruitless waits use up the same limit rather than starting it
    // again. It is not consulted while a receive without a limit blocks.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Without a limit the receive itself blocks; with one, it only takes what has arrived and
        // poll() does the waiting, so bytes already there cost no extra call.
        ssize_t n = ::recv(m_fd, buffer, max, limit.count() > 0 ? MSG_DONTWAIT : 0);
        if (n >= 0)
            return size_t(n);
        if (errno == EINTR)
            continue;
        // A socket shut down under a blocked reader ends its stream rather than failing it.
        if (m_closed.load())
            return 0;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            raise("Receive", errno);
        // Rounded up, so that 0.4 ms left still waits 1 ms; rounding down would give 0 and report
        // the timeout too early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{m_fd, POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&p, 1, int(std::min<int64_t>(left.count(), INT32_MAX))) : 0;
        if (ready < 0 && errno != EINTR)
            raise("Receive", errno);
        // An interrupted poll gives -1 and a ready socket a positive number; both go round to recv
        // again. The text shows whole seconds where it can: a limit of 30000 reads "30 s", one of
        // 1500 reads "1500 ms".
        if (ready == 0)
            throw IOException(QStringLiteral("StreamSocket::Receive - Nothing arrived from the remote side for %1.")
                                  .arg(limit.count() % 1000 == 0 ? QStringLiteral("%1 s").arg(limit.count() / 1000)
                                                                 : QStringLiteral("%1 ms").arg(limit.count())));
    }
}

void StreamSocket::Send(const uint8_t *buffer, size_t count) {
    checkOpen("Send");
    while (count > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error, where the default
        // SIGPIPE would end the process.
        ssize_t n = ::send(m_fd, buffer, count, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raise("Send", errno);
        }
        // send may take only part of the data, so the loop goes on with the rest until nothing is
        // left.
        buffer += n;
        count -= size_t(n);
    }
}

void StreamSocket::SendV(const iovec *pieces, size_t count) {
    checkOpen("Send");
    // A copy of the piece list, since the loop moves its pointers and lengths; the bytes
    // themselves are not copied.
    std::vector<iovec> left(pieces, pieces + count);
    size_t first = 0;
    while (first < left.size()) {
        msghdr msg{};
        msg.msg_iov = left.data() + first;
        msg.msg_iovlen = left.size() - first;
        ssize_t n = ::sendmsg(m_fd, &msg, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raise("Send", errno);
        }
        // Skip what a short write took, piece by piece.
        size_t done = size_t(n);
        // With pieces of 5 and 100 bytes and 30 sent, the first is skipped, leaving done = 25, and
        // the second resumes at byte 25 with 75 to go. The >= also steps over empty pieces, which
        // would otherwise never be finished.
        while (first < left.size() && done >= left[first].iov_len)
            done -= left[first++].iov_len;
        if (first < left.size()) {
            left[first].iov_base = static_cast<char *>(left[first].iov_base) + done;
            left[first].iov_len -= done;
        }
    }
}

void StreamSocket::ShutdownReceive() { ::shutdown(m_fd, SHUT_RD); }

void StreamSocket::ShutdownSend() { ::shutdown(m_fd, SHUT_WR); }

bool StreamSocket::IsRemoteClosed() const noexcept {
    if (m_closed.load())
        return true;
    pollfd p{m_fd, short(POLLIN | POLLRDHUP), 0};
    // A timeout of 0 only looks at the present state and never waits; no event or a failed poll
    // counts as not closed.
    if (::poll(&p, 1, 0) <= 0)
        return false;
    // POLLIN alone is not a sign of closing, so unread data on a live connection gives false.
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The exchange lets just one caller do the shutdown; repeated calls do nothing. The flag is set
// first, so a reader woken by the shutdown finds it and reports the end of the stream. The
// descriptor stays open, as its number could otherwise be reused while another thread is still in
// a call on it.
void StreamSocket::Close() {
    if (m_closed.exchange(true))
        return;
    ::shutdown(m_fd, SHUT_RDWR);
}

} // namespace Platform
