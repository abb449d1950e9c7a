/*
 * Shared parts of the client's streams: the length taken from the running transfer, the refusal of
 * unsupported calls, and the argument checks.
 */
#include "LIB/Bluetooth/Client/ClientStream.h"

#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/Errors.h"

namespace Corvane::LIB::Bluetooth::Client {

int64_t ClientStream::Length() const { return int64_t(client->transferInfo().len); }

void ClientStream::notImplemented() {
    throw Platform::NotImplementedException(QStringLiteral("The method or operation is not implemented."));
}

void ClientStream::checkArguments(bool is_disposed, const QByteArray *buffer, int offset, int count) {
    if (is_disposed)
        throw Platform::ObjectDisposedException(QStringLiteral("Methods were called after the stream was closed."));
    // Has to come before the size check, which dereferences buffer.
    if (!buffer)
        throw Platform::ArgumentNullException(QStringLiteral("buffer is null."));
    if (offset < 0 || count < 0)
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("offset or count is negative."));
    // Summed in 64 bits, since two large ints could overflow. With a 10-byte buffer and offset 4,
    // count 6 passes and count 7 throws.
    if (int64_t(offset) + int64_t(count) > int64_t(buffer->size()))
        throw Platform::ArgumentException(QStringLiteral("The sum of offset and count is larger than the buffer length."));
}

} // namespace Corvane::LIB::Bluetooth::Client
