#pragma once

#include "support/ObexRequest.h"
#include "support/ObexResponse.h"

namespace TestSupport {

// What the peer knows about the connection it serves, handed to the mode with every request.
struct ObexPeerSession {
    int connection = 0;             // index of the accepted connection
    quint16 clientMaxPacket = 255;  // from the client's last CONNECT (255 before one)
    quint16 serverMaxPacket = 0xFFFF; // what the peer offers in its CONNECT response
    quint32 connectionId = 1;       // the Connection ID a directed CONNECT is given
};

// A behaviour the peer serves (Folder Browsing, Phone Book Access, Object Push, or a test's own).
// Called on the peer's thread only, one request at a time.
class ObexPeerMode {
public:
    virtual ~ObexPeerMode() = default;
    // A new transport connection starts: forget the session state of the last one.
    virtual void connectionOpened(const ObexPeerSession &session) {}
    virtual ObexResponse answer(const ObexRequest &request, const ObexPeerSession &session) = 0;
    // The peer answered this request itself (failNext, the script or the handler), so the mode
    // can keep its session state true to what the client saw.
    virtual void answeredElsewhere(const ObexRequest &request, const ObexResponse &response) {}
};

} // namespace TestSupport
