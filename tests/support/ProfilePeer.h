#pragma once

#include "Platform/CancellationToken.h"
#include "Platform/StreamSocket.h"
#include "support/ObexTestPeer.h"

#include <memory>

namespace TestSupport {

// A test peer serving one mode on loopback and a profile client of type Client on a socket to it.
// Directed sessions get Connection ID 0x2A, so requests that carry it start CB 00 00 00 2A.
template <typename Client>
struct ProfilePeer {
    static constexpr quint32 ConnectionId = 0x2A;

    ObexTestPeer peer;
    std::shared_ptr<Client> client;

    explicit ProfilePeer(std::shared_ptr<ObexPeerMode> mode, quint16 peerMaxPacket = 0xFFFF) {
        peer.setMode(std::move(mode));
        peer.setConnectionId(ConnectionId);
        peer.setMaxPacket(peerMaxPacket);
        client = std::make_shared<Client>(Platform::StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), peer.port()));
    }

    // The raw bytes of every request recorded from index `from` on.
    QList<QByteArray> rawRequests(int from = 0) const {
        QList<QByteArray> out;
        const QList<ObexRequest> all = peer.requests();
        for (qsizetype i = from; i < all.size(); ++i)
            out.append(all[i].raw);
        return out;
    }
};

} // namespace TestSupport
