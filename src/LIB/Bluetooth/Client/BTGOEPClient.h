#pragma once

#include "LIB/Bluetooth/Client/TransferInfo.h"
#include "LIB/Bluetooth/Client/TransferMode.h"
#include "LIB/Bluetooth/OBEX/OBEX_SessionClient.h"
#include "Platform/ByteStream.h"
#include "Platform/CancellationToken.h"
#include "Platform/StreamSocket.h"

#include <memory>

namespace Corvane::LIB::Bluetooth::Client {

// An OBEX client bound to one connected stream socket, the base of the profile clients. It owns the
// socket and the session, connects with the profile's Target, and runs at most one multi-packet
// transfer at a time, exposed as a read stream (GET) or a write stream (PUT). No lock and no thread
// of its own: the client and its stream are used by one thread at a time.
//
// Clients are held by std::shared_ptr: an open stream keeps its client alive.
class BTGOEPClient : public std::enable_shared_from_this<BTGOEPClient> {
public:
    // Creates the session over the socket; a missing socket is the session's argument-null error.
    explicit BTGOEPClient(std::shared_ptr<Platform::StreamSocket> socket);
    // Disposes the client without sending DISCONNECT. A profile client that overrides
    // Dispose(bool) disposes itself in its own destructor.
    virtual ~BTGOEPClient();
    BTGOEPClient(const BTGOEPClient &) = delete;
    BTGOEPClient &operator=(const BTGOEPClient &) = delete;

    // CONNECT offering BTSettings::max_receive_buffer_size as read now.
    void connect(const Platform::CancellationToken &canc);
    void connect(const Platform::CancellationToken &canc, uint16_t max_receive_buffer_size);
    // DISCONNECT; its response code is not judged.
    void disconnect(const Platform::CancellationToken &canc);

    // Starts a GET of the object info describes (no Length header); the stream gives its body.
    std::shared_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &canc, const TransferInfo &info,
                                                      const OBEX::OBEX_HeaderList &extraHeaders = {});
    // Starts a PUT of the object info describes (with Length when it is known and fits 32 bits).
    // The stream commits the object when it ends normally, and aborts it when cancelled or abandoned.
    std::shared_ptr<Platform::ByteStream> openToWrite(const Platform::CancellationToken &canc, const TransferInfo &info,
                                                      const OBEX::OBEX_HeaderList &extraHeaders = {});

    bool isConnected() const noexcept { return !closed && obex->isConnected(); }
    // Also true once the session closed itself: after a cancelled wait on the device or a failed link.
    bool isClosed() const noexcept { return closed || obex->isClosed(); }
    // Closed, or the device hung up: the connection can serve nothing any more.
    bool isBroken() const noexcept { return isClosed() || sock->IsRemoteClosed(); }
    const std::shared_ptr<Platform::StreamSocket> &socket() const noexcept { return sock; }
    OBEX::OBEX_SessionClient *session() const noexcept { return obex.get(); }
    bool transferDone() const noexcept { return xfer_done; }
    TransferMode transferMode() const noexcept { return xfer_mode; }
    TransferInfo transferInfo() const { return xfer_info; }
    // The peer's maximum packet length: 255 until a CONNECT succeeds and again after a disconnect.
    uint16_t maxLen() const noexcept { return obex->peerMaxPacket(); }

    // Closes the session, then the socket. No DISCONNECT is sent. Idempotent.
    void Dispose();

    // For the streams and the profile clients.
    // The next body part of the running GET.
    QByteArray getNextBuffer(const Platform::CancellationToken &canc);
    // Sends the next body part of the running PUT (End-of-Body when last); gives whether it is done.
    bool putNextBuffer(const Platform::CancellationToken &canc, bool last, const std::optional<QByteArray> &buffer);
    // Sends ABORT when a transfer runs (or always, when force); never raises; the transfer is over.
    void abort(const Platform::CancellationToken &canc, bool force);
    void checkTransferDone(const char *methodName) const;
    void checkTransferRunning(TransferMode mode, const char *methodName) const;
    // A missing response is a null-reference error, a code other than Continue and Success a
    // general error naming the code.
    void checkResponse(const std::shared_ptr<OBEX::OBEX_Packet> &res, const char *methodName) const;
    // A Target header of getTarget(), or none.
    std::optional<OBEX::OBEX_Header> getTargetHeader();

protected:
    // Takes the peer's maximum packet length from the CONNECT fields.
    virtual void onConnected(const std::shared_ptr<OBEX::OBEX_Packet> &response);
    // Ends any transfer state and forgets the peer's maximum.
    virtual void onDisconnected(const std::shared_ptr<OBEX::OBEX_Packet> &response);
    // The 16 bytes of the profile's Target, or none for a CONNECT without Target.
    virtual std::optional<QByteArray> getTarget() = 0;
    virtual void Dispose(bool disposing);

    // "{class}::{method} - ": the start of this client's messages.
    QString prefix(const char *methodName) const;
    void initXferInfo(const std::optional<QString> &name, uint64_t len, const std::optional<QByteArray> &type);

private:
    OBEX::OBEX_HeaderList convXferInfo(const TransferInfo &info, bool add_len) const;
    void readXferInfo(const OBEX::OBEX_HeaderList &headers);
    // The body parts of a GET response, counted; a GET the device ended with fewer bytes than its
    // Length header announced is an error.
    QByteArray processBody(const OBEX::OBEX_Packet &packet, const char *methodName);
    // Runs one request of a running transfer: any failure ends the transfer, since the peer has
    // either ended the operation itself or can no longer be reached.
    template <typename F>
    std::shared_ptr<OBEX::OBEX_Packet> transferStep(F &&request, const char *methodName);

    bool closed = false;
    std::shared_ptr<Platform::StreamSocket> sock;
    std::unique_ptr<OBEX::OBEX_SessionClient> obex;
    bool xfer_done = true;
    TransferMode xfer_mode = TransferMode::NONE;
    TransferInfo xfer_info;
    bool len_announced = false; // the device gave a Length header for the running or last GET
};

} // namespace Corvane::LIB::Bluetooth::Client
