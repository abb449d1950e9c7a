#pragma once

#include "Platform/DataReader.h"
#include "Platform/DataWriter.h"
#include "Platform/StreamSocket.h"

#include <memory>

namespace Corvane::LIB::Bluetooth::OBEX {

// One connected stream socket seen as an OBEX connection: the big-endian reader and writer over the
// socket's streams, and whether an OBEX connection is established. The socket itself belongs to the
// caller (the GOEP client), which closes it after the session. No lock: one thread at a time.
class OBEX_Session {
public:
    // A missing socket is an argument-null error.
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
    std::unique_ptr<Platform::DataReader> dr;
    std::unique_ptr<Platform::DataWriter> dw;
};

} // namespace Corvane::LIB::Bluetooth::OBEX
