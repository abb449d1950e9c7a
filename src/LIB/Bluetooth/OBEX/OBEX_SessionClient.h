#pragma once

#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "LIB/Bluetooth/OBEX/OBEX_Packet.h"
#include "LIB/Bluetooth/OBEX/OBEX_Session.h"

#include <optional>

namespace Corvane::LIB::Bluetooth::OBEX {

// The client side of an OBEX session: one operation per request, each writing one request packet
// and reading one response packet while it blocks its caller. It keeps the Connection ID the peer
// gave and puts it first where a request needs it; response codes are judged by the caller, except
// the CONNECT fields.
//
// No request is longer than the peer's maximum packet length (255 until a CONNECT succeeds): one
// that would be is refused before anything is sent. A cancel of the token while a request is under
// way shuts the socket down, so the wait ends at once: the request raises the cancelled error and
// the session is closed, since the device may still answer a request nobody reads any more. An I/O
// failure, such as the time limit on a response, closes it for that reason too. A request made with
// a token cancelled already is sent and waited for as usual.
class OBEX_SessionClient : public OBEX_Session {
public:
    using OBEX_Session::OBEX_Session;

    // The maximum offered is kept within 255..65535 whatever the caller asks.
    std::shared_ptr<OBEX_Packet> connect(const Platform::CancellationToken &canc, uint16_t maxReceiveBufferSize,
                                         const OBEX_HeaderList &headers = {});
    std::shared_ptr<OBEX_Packet> disconnect(const Platform::CancellationToken &canc, const OBEX_HeaderList &headers = {});
    std::shared_ptr<OBEX_Packet> get(const Platform::CancellationToken &canc, bool first, const OBEX_HeaderList &headers = {});
    std::shared_ptr<OBEX_Packet> put(const Platform::CancellationToken &canc, bool first, bool last,
                                     const OBEX_HeaderList &headers = {});
    std::shared_ptr<OBEX_Packet> setpath(const Platform::CancellationToken &canc, bool backup_level, bool dont_create,
                                         const OBEX_HeaderList &headers = {});
    std::shared_ptr<OBEX_Packet> abort(const Platform::CancellationToken &canc, const OBEX_HeaderList &headers = {});

    // The Connection ID header the peer gave in its CONNECT response, if any.
    const std::optional<OBEX_Header> &connectionId() const noexcept { return cid; }
    // The longest request packet the peer takes: from its CONNECT response, 255 before one.
    uint16_t peerMaxPacket() const noexcept { return peer_max; }

private:
    void initialChecks(bool mustBeConnected, const char *operation) const;
    // Builds a request, refused (checkFits) when it is longer than the peer takes.
    std::shared_ptr<OBEX_Packet> initRequest(const char *operation, uint8_t opcode, std::shared_ptr<OBEX_Extra> extra,
                                             const OBEX_HeaderList &headers, bool withConnectionId) const;
    void writeRequest(const OBEX_Packet &packet, const Platform::CancellationToken &canc, const char *operation);
    // Refuses a request longer than the peer's maximum packet length.
    void checkFits(const OBEX_Packet &packet, const char *operation) const;
    // Runs one request's write and read while a cancel shuts the socket down (see above).
    template <typename F>
    auto onTheWire(const Platform::CancellationToken &canc, F &&step) -> decltype(step());
    template <typename F>
    auto closeOnLinkFailure(F &&step) -> decltype(step());
    std::shared_ptr<OBEX_Packet> exchange(const Platform::CancellationToken &canc, const char *operation, uint8_t opcode,
                                          std::shared_ptr<OBEX_Extra> extra, const OBEX_HeaderList &headers, bool withConnectionId);
    QString prefix(const char *operation) const;

    std::optional<OBEX_Header> cid;
    uint16_t peer_max = OBEX_Constants::OBEX_MIN_PACKET;
};

} // namespace Corvane::LIB::Bluetooth::OBEX
