/*
 * Joins two connected sockets so a test can play the peer by hand: answers are written at one end
 * before the client asks, and the client's bytes are collected there afterwards.
 */
#include "support/SocketWire.h"

#include <cerrno>
#include <sys/socket.h>

namespace TestSupport {

SocketWire::SocketWire() {
    auto pair = Platform::StreamSocket::CreatePair();
    m_client = pair.first;
    m_peer = pair.second;
    // Room for everything a test queues or a client sends before anybody reads it.
    int size = 4 * 1024 * 1024;
    ::setsockopt(m_client->Descriptor(), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ::setsockopt(m_peer->Descriptor(), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

// Blanks are removed on a copy because replace changes its object; "A0 00 03" becomes three bytes.
void SocketWire::respond(const QByteArray &hex) { respondBytes(QByteArray::fromHex(QByteArray(hex).replace(' ', ""))); }

void SocketWire::respondBytes(const QByteArray &bytes) {
    m_peer->Send(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

QByteArray SocketWire::sent() {
    QByteArray out;
    char buf[65536];
    for (;;) {
        // MSG_DONTWAIT makes an empty socket return an error at once, which ends the loop with
        // what was gathered; end of stream ends it too.
        ssize_t n = ::recv(m_peer->Descriptor(), buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            out.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return out;
    }
}

void SocketWire::hangUp() { m_peer->ShutdownSend(); }

} // namespace TestSupport
