#pragma once

#include "support/ObexPeerMode.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QString>

namespace TestSupport {

// A scriptable OBEX server for tests. It serves one connection at a time on its own thread with
// blocking POSIX I/O, records every request packet, and answers each one, in this order of
// precedence: a pending failNext(), the next scripted response, the handler, the mode, a default
// (CONNECT, DISCONNECT and ABORT succeed; anything else is NOT IMPLEMENTED). An answer may also be
// a misbehaviour: a cut packet, a hang-up, or silence (ObexResponse::silence()).
//
// Over TCP it listens on 127.0.0.1 at an ephemeral port and accepts connection after connection;
// over a socketpair the test takes the client end and the peer serves that one connection.
// Every accessor may be called from the test thread while the peer runs.
class ObexTestPeer {
public:
    enum class Transport { Tcp, SocketPair };
    using Handler = std::function<std::optional<ObexResponse>(const ObexRequest &, const ObexPeerSession &)>;

    explicit ObexTestPeer(Transport transport = Transport::Tcp);
    ~ObexTestPeer();
    ObexTestPeer(const ObexTestPeer &) = delete;
    ObexTestPeer &operator=(const ObexTestPeer &) = delete;

    // TCP: the port on 127.0.0.1 (0 over a socketpair).
    quint16 port() const { return m_port; }
    // TCP: the identifier the program connects by to the peer's service with that short UUID
    // ("1106" folder browsing, "1105" object push, "112F" phone book).
    QString identifier(const QString &shortId = QStringLiteral("1106")) const {
        return QStringLiteral("obex-tcp://127.0.0.1:%1/%2").arg(m_port).arg(shortId);
    }
    // Socketpair: the client end, now owned by the caller (-1 over TCP or when taken already).
    int takeClientFd();
    // Closes the connection, stops the thread and waits for it; idempotent, never hangs.
    void stop();

    // Script.
    void enqueue(const ObexResponse &response);
    void setHandler(Handler handler);
    // Set the mode before the client connects: it is told of each new connection as it starts.
    void setMode(std::shared_ptr<ObexPeerMode> mode);
    void setMaxPacket(quint16 maxPacket);      // offered by modes and the default CONNECT answer
    void setConnectionId(quint32 connectionId); // given by modes on a directed CONNECT

    // Misbehaviour on purpose.
    // The next request (of that opcode, when given) is answered with code and nothing else.
    void failNext(quint8 code, std::optional<quint8> opcode = std::nullopt);
    // After n more responses, the next request is recorded and the connection closed unanswered.
    void closeAfterResponses(int n);
    // Sends every response one byte per write, pausing between bytes.
    void setByteByByte(bool on, int pauseMicroseconds = 200);

    // Record.
    QList<ObexRequest> requests() const;
    ObexRequest request(int index) const;
    int requestCount() const;
    void clearRequests();
    bool waitForRequests(int count, int timeoutMs = 5000) const;
    int connectionCount() const;       // connections accepted so far
    int closedConnectionCount() const; // connections ended so far (either side)
    bool waitForClosedConnections(int count, int timeoutMs = 5000) const;

private:
    void run();
    void serve(int fd);
    ObexResponse decide(const ObexRequest &request, const ObexPeerSession &session, bool *closeNow);
    bool readFully(int fd, char *data, int size);
    bool writeAll(int fd, const char *data, int size);
    bool waitFor(int fd, short events);
    template <typename Pred>
    bool waitUntil(int timeoutMs, Pred pred) const;

    Transport m_transport;
    quint16 m_port = 0;
    int m_listenFd = -1;
    int m_serverFd = -1; // socketpair: the peer's end
    int m_clientFd = -1; // socketpair: the client's end until taken
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    bool m_stopped = false;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<ObexResponse> m_script;
    Handler m_handler;
    std::shared_ptr<ObexPeerMode> m_mode;
    quint16 m_maxPacket = 0xFFFF;
    quint32 m_connectionId = 1;
    std::optional<std::pair<quint8, std::optional<quint8>>> m_failNext;
    int m_closeCountdown = -1;
    bool m_byteByByte = false;
    int m_pauseMicroseconds = 0;
    QList<ObexRequest> m_requests;
    int m_requestIndex = 0;
    int m_connections = 0;
    int m_closedConnections = 0;
};

} // namespace TestSupport
