/*
 * Collects big-endian output in memory and passes it to the stream as one gathered write. Small
 * values are appended to a tail array, large arrays are queued as pieces of their own, and the
 * order of the queue is the order of the bytes. Nothing is written before StoreAsync, and Close
 * drops what was not stored.
 */
#include "Platform/DataWriter.h"

#include "Platform/Errors.h"

namespace Platform {

namespace {
// Arrays from this size on are passed by reference rather than copied.
constexpr qsizetype SHARE_FROM = 1024;
} // namespace

DataWriter::DataWriter(std::shared_ptr<OutputStream> stream) : m_stream(std::move(stream)) {
    if (!m_stream)
        throw ArgumentNullException(QStringLiteral("stream"));
}

void DataWriter::checkOpen() const {
    if (m_closed)
        throw ObjectDisposedException(QStringLiteral("DataWriter - The writer is closed."));
}

QByteArray &DataWriter::tail() {
    checkOpen();
    // After a store or a shared array a new tail is begun, since appending to a shared array would
    // make Qt copy it.
    if (!m_tailOwned) {
        m_pieces.emplace_back();
        m_pieces.back().reserve(64);
        m_tailOwned = true;
    }
    return m_pieces.back();
}

void DataWriter::appendBigEndian(uint64_t value, int bytes) {
    QByteArray &t = tail();
    // The highest byte goes first: 0x1234 in two bytes is appended as 12, then 34.
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        t.append(char(uint8_t(value >> shift)));
}

void DataWriter::WriteByte(uint8_t value) { appendBigEndian(value, 1); }

void DataWriter::WriteUInt16(uint16_t value) { appendBigEndian(value, 2); }

void DataWriter::WriteUInt32(uint32_t value) { appendBigEndian(value, 4); }

void DataWriter::WriteUInt64(uint64_t value) { appendBigEndian(value, 8); }

void DataWriter::WriteBytes(const QByteArray &value) {
    if (value.size() < SHARE_FROM) {
        tail().append(value);
        return;
    }
    checkOpen();
    // Queues a reference to the caller's data. If the caller changes its array later, Qt detaches
    // it and the queued bytes stay as they were.
    m_pieces.push_back(value);
    m_tailOwned = false;
}

uint32_t DataWriter::WriteString(const QString &value) {
    QByteArray &t = tail();
    const char16_t *p = reinterpret_cast<const char16_t *>(value.utf16());
    t.reserve(t.size() + value.size() * 2);
    for (qsizetype i = 0; i < value.size(); ++i) {
        t.append(char(uint8_t(p[i] >> 8)));
        t.append(char(uint8_t(p[i])));
    }
    // Counts bytes, not code units: three units give 6.
    return uint32_t(value.size() * 2);
}

uint32_t DataWriter::StoreAsync() {
    checkOpen();
    // Whatever happens, the bytes are gone from the writer: a failed store never resends them later.
    std::vector<QByteArray> pieces;
    pieces.swap(m_pieces);
    m_tailOwned = false;
    std::vector<iovec> iov;
    iov.reserve(pieces.size());
    size_t total = 0;
    for (const QByteArray &p : pieces) {
        if (p.isEmpty())
            continue;
        // The entries point into pieces, which must live until WriteV returns.
        iov.push_back({const_cast<char *>(p.constData()), size_t(p.size())});
        total += size_t(p.size());
    }
    if (!iov.empty())
        m_stream->WriteV(iov.data(), iov.size());
    return uint32_t(total);
}

bool DataWriter::FlushAsync() {
    checkOpen();
    return m_stream->Flush();
}

void DataWriter::Close() {
    if (m_closed)
        return;
    // Set before the stream is closed, so a second call returns at once even if that close throws.
    m_closed = true;
    m_pieces.clear();
    m_stream->Close();
}

} // namespace Platform
