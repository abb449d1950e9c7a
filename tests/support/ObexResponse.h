#pragma once

#include "support/ObexWire.h"

namespace TestSupport {

// One answer of the test peer: a response packet, or a deliberate misbehaviour.
struct ObexResponse {
    quint8 code = Obex::Success;
    QByteArray extra;                  // CONNECT response fields, when answering CONNECT
    QList<ObexHeader> headers;
    std::optional<QByteArray> rawBytes; // sent as they are instead of the encoding
    int sendOnly = -1;                  // >= 0: send only that many bytes of the packet, then close
    bool closeAfter = false;            // close the connection once the packet is sent
    bool hangUp = false;                // send nothing and close the connection
    bool silent = false;                // send nothing, ever: wait until the client goes away

    static ObexResponse make(quint8 code, const QList<ObexHeader> &headers = {});
    // A CONNECT response with version, flags and the peer's maximum packet length.
    static ObexResponse connect(quint8 code, quint16 maxPacket, const QList<ObexHeader> &headers = {},
                                quint8 version = Obex::Version, quint8 flags = 0);
    static ObexResponse raw(const QByteArray &bytes);
    // The packet cut after keep bytes, then the connection closes (the client must not hang).
    static ObexResponse truncated(ObexResponse response, int keep);
    // A packet whose last header claims more bytes than the packet length leaves it.
    static ObexResponse headerLongerThanPacket(quint8 code = Obex::Success);
    // Closes the connection without answering.
    static ObexResponse closeConnection();
    // Never answers, and keeps the connection open until the client closes it (or the peer stops):
    // a device that went quiet.
    static ObexResponse silence();

    // The bytes the peer puts on the wire (all of them, before any cut).
    QByteArray encode() const;
};

} // namespace TestSupport
