#pragma once

#include "Platform/Bluetooth/RfcommServiceId.h"

#include <QString>
#include <cstdint>

namespace Platform::Bluetooth {

// Asks a remote device's SDP server on which RFCOMM channel it offers a service. Blocking (a
// page of the device can take seconds): call it from a thread-pool thread.
class SdpLookup {
public:
    // The RFCOMM channel (1-30) of service on the device at address ("AA:BB:CC:DD:EE:FF").
    // Raises ArgumentException for a malformed address and IOException naming the device, the
    // service and the reason when the device cannot be asked or offers no RFCOMM channel for it.
    static uint8_t RfcommChannel(const QString &address, const RfcommServiceId &service);
};

} // namespace Platform::Bluetooth
