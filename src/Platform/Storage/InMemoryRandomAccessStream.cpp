/*
 * Implements a seekable stream over a growable byte array and a separate position. The position
 * may lie past the end: reading there gives 0 bytes, and writing there first fills the gap with
 * zeros. Seek, SetLength and Write each keep their results within kMaxLength, which the narrowing
 * conversions rely on.
 */
#include "Platform/Storage/InMemoryRandomAccessStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Platform/Errors.h"
#include "Platform/Storage/StreamArguments.h"

namespace Platform::Storage {

namespace {
// QByteArray holds at most this many bytes.
constexpr int64_t kMaxLength = std::numeric_limits<int>::max();
} // namespace

InMemoryRandomAccessStream::~InMemoryRandomAccessStream() {
    swallow([this] { Dispose(); });
}

int64_t InMemoryRandomAccessStream::Length() const {
    StreamArguments::CheckOpen(!m_disposed);
    return m_data.size();
}

int64_t InMemoryRandomAccessStream::Position() const {
    StreamArguments::CheckOpen(!m_disposed);
    return m_position;
}

void InMemoryRandomAccessStream::SetPosition(int64_t value) { Seek(value, Begin); }

void InMemoryRandomAccessStream::Flush() { StreamArguments::CheckOpen(!m_disposed); }

int64_t InMemoryRandomAccessStream::Seek(int64_t offset, int origin) {
    StreamArguments::CheckOpen(!m_disposed);
    // Real bases are never negative, so -1 can mark an unknown origin.
    int64_t base = origin == Begin ? 0 : origin == Current ? m_position : origin == End ? m_data.size() : -1;
    if (base < 0)
        throw ArgumentOutOfRangeException(QStringLiteral("origin is not a seek origin."));
    // The limits are compared without adding first, so a huge offset cannot overflow. With a base
    // of 10, offsets from -10 to kMaxLength - 10 pass and -11 is refused.
    if (offset < -base || offset > kMaxLength - base)
        throw ArgumentOutOfRangeException(QStringLiteral("The position is out of range."));
    m_position = base + offset;
    return m_position;
}

void InMemoryRandomAccessStream::SetLength(int64_t value) {
    StreamArguments::CheckOpen(!m_disposed);
    if (value < 0 || value > kMaxLength)
        throw ArgumentOutOfRangeException(QStringLiteral("value is out of range."));
    m_data.resize(qsizetype(value), '\0');
    // Shrinking pulls the position back to the new end: at position 8, a cut to 5 bytes leaves it
    // at 5. Growing leaves it where it was.
    m_position = std::min(m_position, value);
}

int InMemoryRandomAccessStream::Read(QByteArray *buffer, int offset, int count) {
    StreamArguments::Check(buffer, offset, count);
    StreamArguments::CheckOpen(!m_disposed);
    // Past the end the difference is negative and is raised to 0: with 4 bytes and position 10, -6
    // becomes 0, so nothing is copied and the position stays.
    int64_t available = std::max<int64_t>(0, m_data.size() - m_position);
    int n = int(std::min<int64_t>(count, available));
    if (n > 0)
        std::memcpy(buffer->data() + offset, m_data.constData() + m_position, size_t(n));
    m_position += n;
    return n;
}

void InMemoryRandomAccessStream::Write(const QByteArray *buffer, int offset, int count) {
    StreamArguments::Check(buffer, offset, count);
    StreamArguments::CheckOpen(!m_disposed);
    // Both values fit in 31 bits and the sum is taken in 64, so it cannot wrap around. The check
    // comes before any change, so a refused write leaves data and position as they were.
    if (m_position + count > kMaxLength)
        throw IOException(QStringLiteral("InMemoryRandomAccessStream::Write - The stream is full."));
    // With 4 bytes held, position 6 and count 3, the array grows to 9; bytes 4 and 5 are zero and
    // the new data fills 6 to 8. A write inside the existing data overwrites it without changing
    // the length.
    if (m_position + count > m_data.size())
        m_data.resize(qsizetype(m_position + count), '\0');
    std::memcpy(m_data.data() + m_position, buffer->constData() + offset, size_t(count));
    m_position += count;
}

} // namespace Platform::Storage
