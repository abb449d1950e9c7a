#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/uio.h>

namespace Platform {

// A blocking sink of bytes (a socket's sending side, or a buffer in memory).
class OutputStream {
public:
    virtual ~OutputStream() = default;

    // Blocks until every byte has been taken; failures raise IOException.
    virtual void Write(const uint8_t *buffer, size_t count) = 0;
    // Writes the pieces in order, as one Write of their concatenation would.
    virtual void WriteV(const iovec *pieces, size_t count) {
        for (size_t i = 0; i < count; ++i)
            Write(static_cast<const uint8_t *>(pieces[i].iov_base), pieces[i].iov_len);
    }
    // True when everything written so far has been handed on.
    virtual bool Flush() = 0;
    // Ends writing (the peer sees the end of the stream). Idempotent.
    virtual void Close() = 0;
};

} // namespace Platform
