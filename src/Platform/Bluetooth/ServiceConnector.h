#pragma once

#include "Platform/Bluetooth/ServiceIdentifier.h"
#include "Platform/StreamSocket.h"

#include <memory>

namespace Platform::Bluetooth {

// Opens the stream an OBEX client talks over, from a service identifier. Blocking: call it from
// a thread-pool thread.
class ServiceConnector {
public:
    // TCP: a connection to host and port. RFCOMM: a connection to the device on the identifier's
    // channel, or on the channel its SDP server gives for the service. Raises IOException with the
    // socket's or SDP's reason (ArgumentException for an empty identifier).
    static std::shared_ptr<StreamSocket> Connect(const ServiceIdentifier &id);
};

} // namespace Platform::Bluetooth
