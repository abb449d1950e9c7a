#include "Platform/DataReader.h"

#include "Platform/Errors.h"

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {
// How much a load takes from the stream at once: a whole OBEX packet of the largest size in one call.
constexpr size_t READ_AHEAD = 64 * 1024;
} // namespace

DataReader::DataReader(std::shared_ptr<InputStream> stream) : m_stream(std::move(stream)) {
    if (!m_stream)
        throw ArgumentNullException(QStringLiteral("stream"));
}

uint32_t DataReader::LoadAsync(uint32_t count) {
    if (m_closed)
        throw ObjectDisposedException(QStringLiteral("DataReader::LoadAsync - The reader is closed."));
    if (count == 0)
        return 0;
    if (m_end == m_loaded) {
        // Move the unread bytes to the front so the buffer never grows beyond one read-ahead.
        if (m_start > 0) {
            if (m_end > m_start)
                std::memmove(m_buf.data(), m_buf.data() + m_start, m_end - m_start);
            m_loaded -= m_start;
            m_end -= m_start;
            m_start = 0;
        }
        const size_t want = std::max<size_t>(count, READ_AHEAD);
        if (size_t(m_buf.size()) < m_end + want)
            m_buf.resize(qsizetype(m_end + want)); // the new bytes are left uninitialised
        const size_t got = m_stream->Read(reinterpret_cast<uint8_t *>(m_buf.data()) + m_end, want);
        if (got == 0)
            return 0;
        m_end += got;
    }
    const size_t n = std::min<size_t>(count, m_end - m_loaded);
    m_loaded += n;
    return uint32_t(n);
}

const uint8_t *DataReader::take(size_t count) {
    if (m_loaded - m_start < count)
        throw ArgumentOutOfRangeException(
            QStringLiteral("DataReader - The operation attempted to access data outside the valid range."));
    const uint8_t *p = reinterpret_cast<const uint8_t *>(m_buf.constData()) + m_start;
    m_start += count;
    return p;
}

QByteArray DataReader::ReadBuffer(uint32_t length) {
    // Worth it only for large reads; the handed-over storage is replaced at the next load.
    constexpr uint32_t HAND_OVER_FROM = 4096;
    if (length >= HAND_OVER_FROM && m_loaded - m_start >= length && m_start + length == m_end) {
        QByteArray out = std::move(m_buf);
        m_buf = QByteArray();
        // Removing from the front only moves the array's start: nothing is copied.
        out.remove(0, qsizetype(m_start));
        out.truncate(qsizetype(length));
        m_start = m_loaded = m_end = 0;
        return out;
    }
    const uint8_t *p = take(length);
    return QByteArray(reinterpret_cast<const char *>(p), qsizetype(length));
}

uint8_t DataReader::ReadByte() { return *take(1); }

uint16_t DataReader::ReadUInt16() {
    const uint8_t *p = take(2);
    return uint16_t((p[0] << 8) | p[1]);
}

uint32_t DataReader::ReadUInt32() {
    const uint8_t *p = take(4);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void DataReader::ReadBytes(QByteArray &value) {
    const size_t n = size_t(value.size());
    const uint8_t *p = take(n);
    if (n != 0)
        std::memcpy(value.data(), p, n);
}

QString DataReader::ReadString(uint32_t codeUnitCount) {
    const uint8_t *p = take(size_t(codeUnitCount) * 2);
    QString s(qsizetype(codeUnitCount), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(s.data());
    for (uint32_t i = 0; i < codeUnitCount; ++i)
        d[i] = char16_t((p[2 * i] << 8) | p[2 * i + 1]);
    return s;
}

void DataReader::Close() {
    if (m_closed)
        return;
    m_closed = true;
    m_stream->Close();
}

} // namespace Platform
