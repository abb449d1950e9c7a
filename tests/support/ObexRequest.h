#pragma once

#include "support/ObexWire.h"

namespace TestSupport {

// One request packet as the test peer received it, kept for the test to inspect.
struct ObexRequest {
    int index = 0;         // position among all requests the peer received
    int connection = 0;    // which accepted connection it came on (0 = the first)
    QByteArray raw;        // the packet byte for byte
    ObexPacket packet;     // opcode, extra fields and headers (headers empty when malformed)
    bool wellFormed = true;
    QString error;         // why the packet did not decode, when it did not

    quint8 opcode() const { return packet.opcode; }
    const ObexHeader *find(quint8 id) const { return packet.find(id); }
    // The application-parameter triplets (empty without the header or when they do not decode).
    QList<ObexAppParam> appParams() const;
};

} // namespace TestSupport
