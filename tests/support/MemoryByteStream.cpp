/*
 * Serves a byte array as a forward-only stream, counting reads and optionally limiting their size.
 * Read advances the position until the data ends; disposal makes further reads throw. Seeking,
 * length queries and writing raise NotImplementedException.
 */
#include "support/MemoryByteStream.h"

#include "Platform/Errors.h"

#include <algorithm>

namespace TestSupport {

namespace {
[[noreturn]] void notSupported() {
    throw Platform::NotImplementedException(QStringLiteral("MemoryByteStream - Specified method is not supported."));
}
} // namespace

MemoryByteStream::MemoryByteStream(QByteArray data, int chunkLimit)
    : m_data(std::move(data)), m_chunkLimit(chunkLimit) {}

MemoryByteStream::~MemoryByteStream() {
    // Dispose runs inside swallow because an exception must not leave a destructor.
    Platform::swallow([this] { Dispose(); });
}

int64_t MemoryByteStream::Length() const { notSupported(); }
int64_t MemoryByteStream::Position() const { return m_pos; }
void MemoryByteStream::SetPosition(int64_t) { notSupported(); }
int64_t MemoryByteStream::Seek(int64_t, int) { notSupported(); }
void MemoryByteStream::SetLength(int64_t) { notSupported(); }
void MemoryByteStream::Write(const QByteArray *, int, int) { notSupported(); }

int MemoryByteStream::Read(QByteArray *buffer, int offset, int count) {
    if (m_disposed)
        throw Platform::ObjectDisposedException(QStringLiteral("Methods were called after the stream was closed."));
    if (!buffer)
        throw Platform::ArgumentNullException(QStringLiteral("buffer"));
    // The sum is made in qsizetype, so a large offset and count cannot wrap past the check.
    if (offset < 0 || count < 0 || qsizetype(offset) + count > buffer->size())
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("offset or count is outside the buffer."));
    ++m_readCalls;
    // At the end n is 0, which signals the end of data. Ten bytes with a limit of 4 arrive as 4,
    // 4, 2, then 0.
    qsizetype n = std::min<qsizetype>(count, m_data.size() - m_pos);
    if (m_chunkLimit > 0)
        n = std::min<qsizetype>(n, m_chunkLimit);
    std::copy_n(m_data.constData() + m_pos, n, buffer->data() + offset);
    m_pos += n;
    return int(n);
}

} // namespace TestSupport
