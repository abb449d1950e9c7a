#include "LIB/Bluetooth/OBEX/OBEX_SessionClient.h"

#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "LIB/Bluetooth/OBEX/OBEX_ExtraConnect.h"
#include "LIB/Bluetooth/OBEX/OBEX_ExtraSetpath.h"
#include "Platform/Errors.h"
#include "Platform/TypeName.h"

#include <algorithm>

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

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::initRequest(uint8_t opcode, std::shared_ptr<OBEX_Extra> extra,
                                                             const OBEX_HeaderList &headers, bool withConnectionId) const {
    auto packet = std::make_shared<OBEX_Packet>(opcode, std::move(extra));
    packet->list().reserve(headers.size() + 1);
    if (withConnectionId && cid)
        packet->list().push_back(cid);
    packet->list().insert(packet->list().end(), headers.begin(), headers.end());
    return packet;
}

void OBEX_SessionClient::writeRequest(const OBEX_Packet &packet, const Platform::CancellationToken &canc, const char *operation) {
    if (!packet.write(*dw, canc))
        throw Platform::Exception(prefix(operation) + QStringLiteral("Can't send request packet to remote side."));
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::exchange(const Platform::CancellationToken &canc, const char *operation,
                                                          uint8_t opcode, std::shared_ptr<OBEX_Extra> extra,
                                                          const OBEX_HeaderList &headers, bool withConnectionId) {
    initialChecks(true, operation);
    writeRequest(*initRequest(opcode, std::move(extra), headers, withConnectionId), canc, operation);
    return OBEX_Packet::read(*dr, canc, nullptr);
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::connect(const Platform::CancellationToken &canc, uint16_t maxReceiveBufferSize,
                                                         const OBEX_HeaderList &headers) {
    initialChecks(false, "connect");
    // No peer may be offered less than the smallest packet OBEX allows.
    const uint16_t offered = std::max<uint16_t>(maxReceiveBufferSize, OBEX_Constants::OBEX_MIN_PACKET);
    writeRequest(*initRequest(OBEX_Constants::REQ_CONNECT, std::make_shared<OBEX_ExtraConnect>(offered), headers, true), canc,
                 "connect");
    auto fields = std::make_shared<OBEX_ExtraConnect>();
    auto response = OBEX_Packet::read(*dr, canc, fields);
    // The fields are judged before the code: a refusal with bad fields reports the fields.
    if (fields->getVersion() != OBEX_Constants::OBEX_VERSION)
        throw Platform::Exception(prefix("connect") +
                                  QStringLiteral("Invalid OBEX version found on remote side (%1).").arg(OBEX_Constants::hex2(fields->getVersion())));
    if (fields->getMaxLen() <= OBEX_Constants::OBEX_MIN_PACKET)
        throw Platform::Exception(prefix("connect") +
                                  QStringLiteral("Server maximum receive buffer size too small (%1 bytes).").arg(fields->getMaxLen()));
    if (response->isSuccess()) {
        if (auto id = response->findHeaderByID({OBEX_Constants::HID_CONNECTION_ID}))
            cid = OBEX_Header(OBEX_Constants::HID_CONNECTION_ID, id->intValue());
    }
    setConnected(response->isSuccess());
    return response;
}

std::shared_ptr<OBEX_Packet> OBEX_SessionClient::disconnect(const Platform::CancellationToken &canc, const OBEX_HeaderList &headers) {
    initialChecks(true, "disconnect");
    writeRequest(*initRequest(OBEX_Constants::REQ_DISCONNECT, nullptr, headers, true), canc, "disconnect");
    // Once DISCONNECT is on its way the connection is over, whatever the answer.
    setConnected(false);
    cid.reset();
    return OBEX_Packet::read(*dr, canc, nullptr);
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
