#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// A blocking sink of bytes (a socket's sending side, or a buffer in memory).
class OutputStream {
public:
    virtual ~OutputStream() = default;

    // Blocks until every byte has been taken; failures raise IOException.
    virtual void Write(const uint8_t *buffer, size_t count) = 0;
    // True when everything written so far has been handed on.
    virtual bool Flush() = 0;
    // Ends writing (the peer sees the end of the stream). Idempotent.
    virtual void Close() = 0;
};

} // namespace Platform
