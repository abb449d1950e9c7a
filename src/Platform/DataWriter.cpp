#include "Platform/DataWriter.h"

#include "Platform/Errors.h"

namespace Platform {

DataWriter::DataWriter(std::shared_ptr<OutputStream> stream) : m_stream(std::move(stream)) {
    if (!m_stream)
        throw ArgumentNullException(QStringLiteral("stream"));
}

void DataWriter::checkOpen() const {
    if (m_closed)
        throw ObjectDisposedException(QStringLiteral("DataWriter - The writer is closed."));
}

void DataWriter::WriteByte(uint8_t value) {
    checkOpen();
    m_buf.push_back(value);
}

void DataWriter::WriteUInt16(uint16_t value) {
    checkOpen();
    m_buf.push_back(uint8_t(value >> 8));
    m_buf.push_back(uint8_t(value));
}

void DataWriter::WriteUInt32(uint32_t value) {
    checkOpen();
    for (int shift = 24; shift >= 0; shift -= 8)
        m_buf.push_back(uint8_t(value >> shift));
}

void DataWriter::WriteUInt64(uint64_t value) {
    checkOpen();
    for (int shift = 56; shift >= 0; shift -= 8)
        m_buf.push_back(uint8_t(value >> shift));
}

void DataWriter::WriteBytes(const QByteArray &value) {
    checkOpen();
    const auto *p = reinterpret_cast<const uint8_t *>(value.constData());
    m_buf.insert(m_buf.end(), p, p + value.size());
}

uint32_t DataWriter::WriteString(const QString &value) {
    checkOpen();
    const char16_t *p = reinterpret_cast<const char16_t *>(value.utf16());
    m_buf.reserve(m_buf.size() + size_t(value.size()) * 2);
    for (qsizetype i = 0; i < value.size(); ++i) {
        m_buf.push_back(uint8_t(p[i] >> 8));
        m_buf.push_back(uint8_t(p[i]));
    }
    return uint32_t(value.size() * 2);
}

uint32_t DataWriter::StoreAsync() {
    checkOpen();
    const size_t n = m_buf.size();
    // Whatever happens, the bytes are gone from the writer: a failed store never resends them later.
    std::vector<uint8_t> out;
    out.swap(m_buf);
    m_stream->Write(out.data(), n);
    out.clear();
    m_buf.swap(out); // keep the capacity for the next packet
    return uint32_t(n);
}

bool DataWriter::FlushAsync() {
    checkOpen();
    return m_stream->Flush();
}

void DataWriter::Close() {
    if (m_closed)
        return;
    m_closed = true;
    m_buf.clear();
    m_stream->Close();
}

} // namespace Platform
