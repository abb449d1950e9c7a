#pragma once

#include "Platform/StreamSocket.h"

#include <QByteArray>
#include <memory>

namespace TestSupport {

// A socket pair for hand-written exchanges: the code under test talks on client(); the test
// queues the peer's answers ahead with respond() and collects what the client sent with sent().
// Requests are written whole before their response is read, so after a call returns everything it
// sent is waiting at the far end.
class SocketWire {
public:
    SocketWire();

    const std::shared_ptr<Platform::StreamSocket> &client() const noexcept { return m_client; }
    // Queues the bytes given in hexadecimal (blanks allowed) as the peer's next answer.
    void respond(const QByteArray &hex);
    void respondBytes(const QByteArray &bytes);
    // Everything the client sent since the last call, without waiting.
    QByteArray sent();
    QByteArray sentHex() { return sent().toHex(); }
    // The peer goes away: the client sees the end of the stream (after any queued answers).
    void hangUp();

private:
    std::shared_ptr<Platform::StreamSocket> m_client;
    std::shared_ptr<Platform::StreamSocket> m_peer;
};

} // namespace TestSupport
