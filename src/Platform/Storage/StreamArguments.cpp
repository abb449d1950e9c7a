/*
 * Turns bad stream arguments and use after closing into exceptions.
 */
#include "Platform/Storage/StreamArguments.h"

#include "Platform/Errors.h"

namespace Platform::Storage {

void StreamArguments::Check(const QByteArray *buffer, int offset, int count) {
    if (!buffer)
        throw ArgumentNullException(QStringLiteral("buffer is null."));
    if (offset < 0 || count < 0)
        throw ArgumentOutOfRangeException(QStringLiteral("offset or count is negative."));
    // Relies on the checks above for a set buffer and non-negative numbers. For 10 bytes, offset 8
    // with count 3 fails, while offset 10 with count 0 passes.
    if (qsizetype(offset) + count > buffer->size())
        throw ArgumentException(QStringLiteral("offset and count exceed the buffer."));
}

void StreamArguments::CheckOpen(bool open) {
    if (!open)
        throw ObjectDisposedException(QStringLiteral("Methods were called after the stream was closed."));
}

} // namespace Platform::Storage
