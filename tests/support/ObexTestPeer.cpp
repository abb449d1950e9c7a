/*
 * Serves OBEX clients on one background thread: run() obtains a connection, and serve() reads a
 * packet, records it, asks decide() for the answer and sends it, until either side ends the
 * connection. The test thread scripts and inspects the peer through members guarded by m_mutex,
 * and m_changed announces new requests and connection changes. Handlers and modes are called with
 * the mutex released, because it is not recursive and they may call back into the peer. All
 * blocking socket waits also watch a wake pipe, which is how stop() gets the thread to return
 * before the descriptors are closed.
 */
#include "support/ObexTestPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Setting the descriptor to -1 makes a second call harmless and keeps a reused number from being
// closed by mistake.
void closeFd(int *fd) {
    if (*fd >= 0) {
        ::shutdown(*fd, SHUT_RDWR); // wakes a client blocked on the other end
        ::close(*fd);
        *fd = -1;
    }
}

void fail(const char *what) { throw std::runtime_error(std::string("ObexTestPeer: ") + what + ": " + strerror(errno)); }

} // namespace

ObexTestPeer::ObexTestPeer(Transport transport) : m_transport(transport) {
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
        fail("pipe");
    if (transport == Transport::Tcp) {
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listenFd < 0)
            fail("socket");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, which getsockname then reads back. The socket
        // already listens when the constructor returns, so a client may connect before the thread
        // first accepts.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
            ::listen(m_listenFd, 4) != 0 ||
            ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            fail("listen");
        m_port = ntohs(addr.sin_port);
    } else {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            fail("socketpair");
        m_serverFd = pair[0];
        m_clientFd = pair[1];
    }
    // Started last, because the thread reads the descriptors and the transport without locking.
    m_thread = std::thread([this] { run(); });
}

ObexTestPeer::~ObexTestPeer() {
    stop();
    std::lock_guard lock(m_mutex);
    // Closes the client end only if nobody took it; after takeClientFd() the caller has to close
    // it.
    if (m_clientFd >= 0)
        ::close(std::exchange(m_clientFd, -1));
}

int ObexTestPeer::takeClientFd() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_clientFd, -1);
}

void ObexTestPeer::stop() {
    // m_stopped is not guarded by the mutex, so stop() must not be called from two threads at
    // once.
    if (m_stopped)
        return;
    m_stopped = true;
    const char byte = 1;
    // The wake pipe stays readable from now on, so every wait of the peer's thread returns.
    while (::write(m_wake[1], &byte, 1) < 0 && errno == EINTR) {
    }
    // The thread must be gone before its descriptors are closed, or it could poll or read a number
    // the system has handed out again.
    if (m_thread.joinable())
        m_thread.join();
    closeFd(&m_listenFd);
    closeFd(&m_serverFd);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    std::lock_guard lock(m_mutex);
    m_changed.notify_all();
}

void ObexTestPeer::enqueue(const ObexResponse &response) {
    std::lock_guard lock(m_mutex);
    m_script.push_back(response);
}

void ObexTestPeer::setHandler(Handler handler) {
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void ObexTestPeer::setMode(std::shared_ptr<ObexPeerMode> mode) {
    std::lock_guard lock(m_mutex);
    m_mode = std::move(mode);
}

void ObexTestPeer::setMaxPacket(quint16 maxPacket) {
    std::lock_guard lock(m_mutex);
    m_maxPacket = maxPacket;
}

void ObexTestPeer::setConnectionId(quint32 connectionId) {
    std::lock_guard lock(m_mutex);
    m_connectionId = connectionId;
}

void ObexTestPeer::failNext(quint8 code, std::optional<quint8> opcode) {
    std::lock_guard lock(m_mutex);
    // There is one slot, so a second call replaces a failure still pending. With an opcode given,
    // it waits while other requests are answered as usual.
    m_failNext = std::make_pair(code, opcode);
}

void ObexTestPeer::closeAfterResponses(int n) {
    std::lock_guard lock(m_mutex);
    m_closeCountdown = n;
}

void ObexTestPeer::setByteByByte(bool on, int pauseMicroseconds) {
    std::lock_guard lock(m_mutex);
    m_byteByByte = on;
    m_pauseMicroseconds = pauseMicroseconds;
}

QList<ObexRequest> ObexTestPeer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

ObexRequest ObexTestPeer::request(int index) const {
    std::lock_guard lock(m_mutex);
    // The index is a position in the current list, and one out of range gives a default request.
    // After clearRequests() it no longer equals the request's own index field, which keeps
    // counting.
    return m_requests.value(index);
}

int ObexTestPeer::requestCount() const {
    std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

void ObexTestPeer::clearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

int ObexTestPeer::connectionCount() const {
    std::lock_guard lock(m_mutex);
    return m_connections;
}

int ObexTestPeer::closedConnectionCount() const {
    std::lock_guard lock(m_mutex);
    return m_closedConnections;
}

template <typename Pred>
bool ObexTestPeer::waitUntil(int timeoutMs, Pred pred) const {
    std::unique_lock lock(m_mutex);
    // The predicate runs with m_mutex held, so it must read the members directly and not through
    // the locking accessors. On a timeout the result is whatever the predicate says last.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
}

bool ObexTestPeer::waitForRequests(int count, int timeoutMs) const {
    return waitUntil(timeoutMs, [&] { return m_requests.size() >= count; });
}

bool ObexTestPeer::waitForClosedConnections(int count, int timeoutMs) const {
    return waitUntil(timeoutMs, [&] { return m_closedConnections >= count; });
}

// Blocks until fd is ready for events; false when the peer is being stopped or fd failed.
bool ObexTestPeer::waitFor(int fd, short events) {
    pollfd fds[2] = {{fd, events, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        // The wake pipe is checked first, so stopping wins even when the client has sent more
        // data.
        if (n < 0 || (fds[1].revents & POLLIN))
            return false;
        // A hang-up or error counts as ready, so that the following recv or send reports it to the
        // caller.
        if (fds[0].revents & (events | POLLHUP | POLLERR))
            return true;
    }
}

bool ObexTestPeer::readFully(int fd, char *data, int size) {
    int done = 0;
    while (done < size) {
        if (!waitFor(fd, POLLIN))
            return false;
        const ssize_t n = ::recv(fd, data + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the client closed its end. Bytes read so far are given up, so a packet broken
        // off halfway is never recorded.
        if (n <= 0)
            return false;
        done += int(n);
    }
    return true;
}

bool ObexTestPeer::writeAll(int fd, const char *data, int size) {
    int done = 0;
    while (done < size) {
        if (!waitFor(fd, POLLOUT))
            return false;
        // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and by
        // default kill the whole test process.
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += int(n);
    }
    return true;
}

void ObexTestPeer::run() {
    if (m_transport == Transport::SocketPair) {
        // The thread ends after this one connection, while the TCP loop below goes on until
        // stop(). Further TCP clients wait in the listen queue meanwhile.
        serve(m_serverFd);
        return;
    }
    for (;;) {
        if (!waitFor(m_listenFd, POLLIN))
            return;
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Turns off Nagle's algorithm, which could otherwise gather the single-byte writes of
        // setByteByByte into larger segments.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        serve(fd);
        closeFd(&fd);
    }
}

void ObexTestPeer::serve(int fd) {
    ObexPeerSession session;
    std::shared_ptr<ObexPeerMode> mode;
    {
        std::lock_guard lock(m_mutex);
        session.connection = m_connections++;
        session.serverMaxPacket = m_maxPacket;
        session.connectionId = m_connectionId;
        // The copied pointer keeps the mode alive through the call below, even if the test sets
        // another one meanwhile.
        mode = m_mode;
        m_changed.notify_all();
    }
    if (mode)
        mode->connectionOpened(session);
    for (;;) {
        // Every packet starts with its opcode and a big-endian length that includes these 3 bytes:
        // a length of 26 leaves 23 to read. A length below 3 reads nothing more and is left to the
        // decoder.
        QByteArray raw(3, '\0');
        if (!readFully(fd, raw.data(), 3))
            break;
        const int length = ObexWire::be16(raw.constData() + 1);
        if (length > 3) {
            raw.resize(length);
            if (!readFully(fd, raw.data() + 3, length - 3))
                break;
        }
        ObexRequest request;
        request.connection = session.connection;
        request.raw = raw;
        request.wellFormed = ObexWire::decodeRequest(raw, &request.packet, &request.error);
        // Keeps the opcode of a malformed packet, so a failNext() for that opcode still matches
        // it.
        if (!request.wellFormed)
            request.packet.opcode = quint8(raw[0]);
        // The client's limit follows the version and flags bytes, and holds for later requests
        // until another CONNECT.
        if (request.wellFormed && request.opcode() == Obex::Connect)
            session.clientMaxPacket = ObexWire::be16(request.packet.extra.constData() + 2);
        {
            std::lock_guard lock(m_mutex);
            // Recording comes before answering, so waitForRequests() can return while the response
            // is still to be sent. The offered values are read again here, which lets a change by
            // the test take effect in mid-connection.
            request.index = m_requestIndex++;
            m_requests.append(request);
            session.serverMaxPacket = m_maxPacket;
            session.connectionId = m_connectionId;
            m_changed.notify_all();
        }
        bool closeNow = false;
        const ObexResponse response = decide(request, session, &closeNow);
        if (closeNow || response.hangUp)
            break;
        if (response.silent) {
            // Whatever else the client sends goes unread, until it closes its end.
            char sink[4096];
            ssize_t n = 0;
            while (waitFor(fd, POLLIN) && ((n = ::recv(fd, sink, sizeof sink, 0)) > 0 || (n < 0 && errno == EINTR))) {
            }
            break;
        }
        QByteArray bytes = response.encode();
        // A limit beyond the packet's size cuts nothing, but the connection still closes after
        // sending.
        if (response.sendOnly >= 0)
            bytes.truncate(response.sendOnly);
        bool byteByByte;
        int pause;
        {
            std::lock_guard lock(m_mutex);
            byteByByte = m_byteByByte;
            pause = m_pauseMicroseconds;
        }
        bool sent = true;
        if (byteByByte) {
            for (qsizetype i = 0; sent && i < bytes.size(); ++i) {
                sent = writeAll(fd, bytes.constData() + i, 1);
                if (pause > 0)
                    ::usleep(useconds_t(pause));
            }
        } else {
            sent = writeAll(fd, bytes.constData(), int(bytes.size()));
        }
        if (!sent || response.sendOnly >= 0 || response.closeAfter)
            break;
    }
    // Only shut down, not closed: stop() closes this descriptor after the join. Over TCP
    // m_serverFd stays -1, so this never matches and run() does the closing.
    if (fd == m_serverFd) {
        // The socketpair connection is served once; closing our end tells the client it is over.
        ::shutdown(fd, SHUT_RDWR);
    }
    std::lock_guard lock(m_mutex);
    ++m_closedConnections;
    m_changed.notify_all();
}

ObexResponse ObexTestPeer::decide(const ObexRequest &request, const ObexPeerSession &session, bool *closeNow) {
    Handler handler;
    std::shared_ptr<ObexPeerMode> mode;
    std::optional<ObexResponse> answer;
    {
        std::lock_guard lock(m_mutex);
        // After closeAfterResponses(2) two requests count down to 1 and 0, and the third closes
        // the connection. The counter then returns to -1, so later connections are answered
        // normally. A pending failure or scripted response is not used up by the closing request.
        if (m_closeCountdown == 0) {
            m_closeCountdown = -1;
            *closeNow = true;
            return {};
        }
        if (m_closeCountdown > 0)
            --m_closeCountdown;
        handler = m_handler;
        mode = m_mode;
        if (m_failNext && (!m_failNext->second || *m_failNext->second == request.opcode())) {
            const quint8 code = m_failNext->first;
            m_failNext.reset();
            // A CONNECT response carries version, flags and maximum packet length even when it
            // refuses, so a bare code would not have the layout a client expects.
            answer = request.opcode() == Obex::Connect ? ObexResponse::connect(code, session.serverMaxPacket)
                                                       : ObexResponse::make(code);
        } else if (!m_script.empty()) {
            answer = m_script.front();
            m_script.pop_front();
        }
    }
    // The handler and the mode run unlocked, so they may call the peer's accessors.
    if (!answer && handler)
        answer = handler(request, session);
    if (answer) {
        // The mode hears of the answer before it is sent, so its state is settled when the
        // client's next request arrives.
        if (mode)
            mode->answeredElsewhere(request, *answer);
        return *answer;
    }
    if (mode)
        return mode->answer(request, session);
    // Reached only without a mode, and when a handler, if set, returned no answer.
    switch (request.opcode()) {
    case Obex::Connect:
        return ObexResponse::connect(Obex::Success, session.serverMaxPacket);
    case Obex::Disconnect:
    case Obex::Abort:
        return ObexResponse::make(Obex::Success);
    default:
        return ObexResponse::make(Obex::NotImplemented);
    }
}

} // namespace TestSupport
