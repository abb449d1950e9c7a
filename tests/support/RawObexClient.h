#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace TestSupport {

// A bare socket client for tests of the peer itself: sends bytes and reads whole packets, with a
// time limit, so a test never hangs on a peer that does not answer.
class RawObexClient {
public:
    // Connects to 127.0.0.1:port.
    explicit RawObexClient(quint16 port);
    // Takes over an already connected descriptor (a socketpair end).
    static RawObexClient adopt(int fd);
    RawObexClient(RawObexClient &&other) noexcept;
    ~RawObexClient();

    bool isOpen() const { return m_fd >= 0; }
    bool send(const QByteArray &bytes);
    // One packet (by its length field); empty on end of stream or timeout. *partial gets what came.
    QByteArray readPacket(int timeoutMs = 5000, QByteArray *partial = nullptr);
    // Sends a request and reads its response.
    QByteArray exchange(const QByteArray &request, int timeoutMs = 5000);
    // True when the peer closed the connection (end of stream) within the time limit.
    bool waitForClose(int timeoutMs = 5000);
    void close();

private:
    RawObexClient() = default;
    bool readSome(QByteArray *into, int want, int timeoutMs);
    int m_fd = -1;
};

} // namespace TestSupport
