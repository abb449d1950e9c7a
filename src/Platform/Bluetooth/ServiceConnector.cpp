/*
 * Chooses the transport by the identifier's kind and opens the socket, with an SDP lookup first
 * where needed.
 */
#include "Platform/Bluetooth/ServiceConnector.h"

#include "Platform/Bluetooth/SdpLookup.h"
#include "Platform/Errors.h"

namespace Platform::Bluetooth {

std::shared_ptr<StreamSocket> ServiceConnector::Connect(const ServiceIdentifier &id) {
    if (id.Text().isEmpty())
        throw ArgumentException(QStringLiteral("ServiceConnector::Connect - The service identifier is empty."));
    if (id.IsTcp())
        return StreamSocket::ConnectTcp(id.Host(), id.Port());
    // Port 0 means no channel was given; a given one skips the SDP query.
    const uint8_t channel = id.Port() ? uint8_t(id.Port()) : SdpLookup::RfcommChannel(id.Host(), id.ServiceId());
    return StreamSocket::ConnectRfcomm(id.Host(), channel);
}

} // namespace Platform::Bluetooth
