#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// A blocking source of bytes (a socket's receiving side, or bytes held in memory).
class InputStream {
public:
    virtual ~InputStream() = default;

    // Blocks until at least one byte is available and reads up to max bytes into buffer; returns the
    // count read, 0 when the stream has ended. Failures raise IOException.
    virtual size_t Read(uint8_t *buffer, size_t max) = 0;
    // Ends reading; a reader blocked in Read wakes up. Idempotent.
    virtual void Close() = 0;
};

} // namespace Platform
