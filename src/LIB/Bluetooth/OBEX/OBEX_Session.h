#pragma once

#include "Platform/DataReader.h"
#include "Platform/DataWriter.h"
#include "Platform/StreamSocket.h"

#include <chrono>
#include <memory>

namespace Corvane::LIB::Bluetooth::OBEX {

// One connected stream socket seen as an OBEX connection: the big-endian reader and writer over the
// socket's streams, and whether an OBEX connection is established. The socket itself belongs to the
// caller (the GOEP client), which closes it after the session. No lock: one thread at a time.
class OBEX_Session {
public:
    // How long a response may keep the session waiting without a single byte arriving. A phone that
    // asks its user to accept a push has this long to answer; every byte that arrives starts it anew.
    static constexpr std::chrono::milliseconds RESPONSE_TIMEOUT{60000};

    // A missing socket is an argument-null error. Sets the socket's receive time limit to
    // RESPONSE_TIMEOUT (a test may shorten it on the socket afterwards).
    explicit OBEX_Session(const std::shared_ptr<Platform::StreamSocket> &socket);
    virtual ~OBEX_Session();
    OBEX_Session(const OBEX_Session &) = delete;
    OBEX_Session &operator=(const OBEX_Session &) = delete;

    bool isConnected() const noexcept { return connected && !closed; }
    bool isClosed() const noexcept { return closed; }

    // Closes the reader and then the writer (and so the socket's two streams). Idempotent.
    void Dispose();

protected:
    virtual void Dispose(bool disposing);
    void setConnected(bool value) noexcept { connected = value; }

    bool connected = false;
    bool closed = false;
    // Kept to shut it down from another thread when a wait on the device is cancelled.
    std::shared_ptr<Platform::StreamSocket> sock;
    std::unique_ptr<Platform::DataReader> dr;
    std::unique_ptr<Platform::DataWriter> dw;
};

} // namespace Corvane::LIB::Bluetooth::OBEX
