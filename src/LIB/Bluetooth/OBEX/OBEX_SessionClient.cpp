#include "LIB/Bluetooth/OBEX/OBEX_SessionClient.h"

#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "LIB/Bluetooth/OBEX/OBEX_ExtraConnect.h"
#include "LIB/Bluetooth/OBEX/OBEX_ExtraSetpath.h"
#include "Platform/Errors.h"
#include "Platform/TypeName.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace Corvane::LIB::Bluetooth::OBEX {

QString OBEX_SessionClient::prefix(const char *operation) const {
    return QStringLiteral("%1::%2 - ").arg(Platform::shortTypeName(typeid(*this)), QLatin1String(operation));
}

void OBEX_SessionClient::initialChecks(bool mustBeConnected, const char *operation) const {
    if (closed)
        throw Platform::ObjectDisposedException(prefix(operation) + QStringLiteral("OBEX session is disposed."));
    if (mustBeConnected && !isConnected())
        throw Platform::InvalidOperationException(prefix(operation) + QStringLiteral("OBEX session not connected."));
    if (!mustBeConnected && isConnected())
        throw Platform::InvalidOperationException(prefix(operation) + QStringLiteral("OBEX session already established."));
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::initRequest(const char *operation, uint8_t opcode, std::shared_ptr<OBEX_Extra> extra,
                                                             const OBEX_HeaderList &headers, bool withConnectionId) const {
    auto packet = std::make_shared<OBEX_Packet>(opcode, std::move(extra));
    packet->list().reserve(headers.size() + 1);
    if (withConnectionId && cid)
        packet->list().push_back(cid);
    packet->list().insert(packet->list().end(), headers.begin(), headers.end());
    checkFits(*packet, operation);
    return packet;
}

void OBEX_SessionClient::writeRequest(const OBEX_Packet &packet, const Platform::CancellationToken &canc, const char *operation) {
    if (!packet.write(*dw, canc))
        throw Platform::Exception(prefix(operation) + QStringLiteral("Can't send request packet to remote side."));
}

void OBEX_SessionClient::checkFits(const OBEX_Packet &packet, const char *operation) const {
    // A device may drop the connection or misread a packet longer than it said it takes; what does
    // not fit (a long name or type) is better refused here, with nothing sent.
    const uint32_t size = packet.size();
    if (size > peer_max)
        throw Platform::Exception(prefix(operation) +
                                  QStringLiteral("Request packet of %1 bytes is longer than the device's maximum packet length of %2 bytes.")
                                      .arg(size)
                                      .arg(peer_max));
}

template <typename F>
auto OBEX_SessionClient::onTheWire(const Platform::CancellationToken &canc, F &&step) -> decltype(step()) {
    // A request made after the cancel goes out as before: callers use that to end a cancelled
    // transfer (ABORT) or to start what must start regardless; the time limit bounds its wait.
    if (canc.IsCancellationRequested())
        return closeOnLinkFailure(step);
    std::atomic<bool> shutDown{false};
    std::optional<decltype(step())> result;
    std::exception_ptr failure;
    {
        // The blocked read or write ends as soon as its socket is shut down. The registration ends
        // before anything here is released, waiting for a callback that is running.
        auto registration = canc.Register([socket = sock, &shutDown] {
            shutDown = true;
            socket->Close();
        });
        try {
            result.emplace(step());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (shutDown) {
        Dispose();
        canc.ThrowIfCancellationRequested();
    }
    if (failure)
        return closeOnLinkFailure([&]() -> decltype(step()) { std::rethrow_exception(failure); });
    return std::move(*result);
}

template <typename F>
auto OBEX_SessionClient::closeOnLinkFailure(F &&step) -> decltype(step()) {
    try {
        return step();
    } catch (const Platform::IOException &) {
        // The link failed or the device went silent: an answer that came late would be taken for the
        // answer to the next request.
        Dispose();
        throw;
    }
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::exchange(const Platform::CancellationToken &canc, const char *operation,
                                                          uint8_t opcode, std::shared_ptr<OBEX_Extra> extra,
                                                          const OBEX_HeaderList &headers, bool withConnectionId) {
    initialChecks(true, operation);
    const auto request = initRequest(operation, opcode, std::move(extra), headers, withConnectionId);
    return onTheWire(canc, [&] {
        writeRequest(*request, canc, operation);
        return OBEX_Packet::read(*dr, canc, nullptr);
    });
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::connect(const Platform::CancellationToken &canc, uint16_t maxReceiveBufferSize,
                                                         const OBEX_HeaderList &headers) {
    initialChecks(false, "connect");
    // No peer may be offered less than the smallest packet OBEX allows.
    const uint16_t offered = std::max<uint16_t>(maxReceiveBufferSize, OBEX_Constants::OBEX_MIN_PACKET);
    const auto request = initRequest("connect", OBEX_Constants::REQ_CONNECT, std::make_shared<OBEX_ExtraConnect>(offered), headers, true);
    auto fields = std::make_shared<OBEX_ExtraConnect>();
    auto response = onTheWire(canc, [&] {
        writeRequest(*request, canc, "connect");
        return OBEX_Packet::read(*dr, canc, fields);
    });
    // The fields are judged before the code: a refusal with bad fields reports the fields.
    if (fields->getVersion() != OBEX_Constants::OBEX_VERSION)
        throw Platform::Exception(prefix("connect") +
                                  QStringLiteral("Invalid OBEX version found on remote side (%1).").arg(OBEX_Constants::hex2(fields->getVersion())));
    // 255 is the smallest packet OBEX allows, and so a maximum a device may give.
    if (fields->getMaxLen() < OBEX_Constants::OBEX_MIN_PACKET)
        throw Platform::Exception(prefix("connect") +
                                  QStringLiteral("Server maximum receive buffer size too small (%1 bytes).").arg(fields->getMaxLen()));
    if (response->isSuccess()) {
        if (auto id = response->findHeaderByID({OBEX_Constants::HID_CONNECTION_ID}))
            cid = OBEX_Header(OBEX_Constants::HID_CONNECTION_ID, id->intValue());
        peer_max = fields->getMaxLen();
    }
    setConnected(response->isSuccess());
    return response;
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::disconnect(const Platform::CancellationToken &canc, const OBEX_HeaderList &headers) {
    initialChecks(true, "disconnect");
    const auto request = initRequest("disconnect", OBEX_Constants::REQ_DISCONNECT, nullptr, headers, true);
    return onTheWire(canc, [&] {
        writeRequest(*request, canc, "disconnect");
        // Once DISCONNECT is on its way the connection is over, whatever the answer.
        setConnected(false);
        cid.reset();
        peer_max = OBEX_Constants::OBEX_MIN_PACKET;
        return OBEX_Packet::read(*dr, canc, nullptr);
    });
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::get(const Platform::CancellationToken &canc, bool first, const OBEX_HeaderList &headers) {
    return exchange(canc, "get", OBEX_Constants::REQ_GET_FINAL, nullptr, headers, first);
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::put(const Platform::CancellationToken &canc, bool first, bool last,
                                                     const OBEX_HeaderList &headers) {
    return exchange(canc, "put", last ? OBEX_Constants::REQ_PUT_FINAL : OBEX_Constants::REQ_PUT, nullptr, headers, first);
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::setpath(const Platform::CancellationToken &canc, bool backup_level, bool dont_create,
                                                         const OBEX_HeaderList &headers) {
    return exchange(canc, "setpath", OBEX_Constants::REQ_SETPATH, std::make_shared<OBEX_ExtraSetpath>(backup_level, dont_create),
                    headers, true);
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::abort(const Platform::CancellationToken &canc, const OBEX_HeaderList &headers) {
    return exchange(canc, "abort", OBEX_Constants::REQ_ABORT, nullptr, headers, true);
}

} // namespace Corvane::LIB::Bluetooth::OBEX
