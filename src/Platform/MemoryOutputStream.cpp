/*
 * Gathers written bytes by appending them to a growing array, and raises IOException for a write
 * after Close.
 */
#include "Platform/MemoryOutputStream.h"

#include "Platform/Errors.h"

namespace Platform {

void MemoryOutputStream::Write(const uint8_t *buffer, size_t count) {
    if (m_closed)
        throw IOException(QStringLiteral("MemoryOutputStream::Write - The stream is closed."));
    m_data.append(reinterpret_cast<const char *>(buffer), qsizetype(count));
}

} // namespace Platform
