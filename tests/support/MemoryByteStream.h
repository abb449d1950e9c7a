#pragma once

#include "Platform/ByteStream.h"

#include <QByteArray>

namespace TestSupport {

// A read-only Platform::ByteStream over bytes in memory. A chunk limit makes every Read bring at most
// that many bytes, the way an OBEX GET delivers an object one packet body at a time.
class MemoryByteStream : public Platform::ByteStream {
public:
    explicit MemoryByteStream(QByteArray data, int chunkLimit = 0);
    ~MemoryByteStream() override;

    bool CanRead() const override { return !m_disposed; }
    bool CanSeek() const override { return false; }
    bool CanWrite() const override { return false; }
    int64_t Length() const override;
    int64_t Position() const override;
    void SetPosition(int64_t value) override;
    void Dispose() override { m_disposed = true; }
    void Flush() override {}
    int64_t Seek(int64_t offset, int origin) override;
    void SetLength(int64_t value) override;
    int Read(QByteArray *buffer, int offset, int count) override;
    void Write(const QByteArray *buffer, int offset, int count) override;

    int ReadCalls() const noexcept { return m_readCalls; }
    bool AtEnd() const noexcept { return m_pos >= m_data.size(); }
    bool IsDisposed() const noexcept { return m_disposed; }

private:
    QByteArray m_data;
    qsizetype m_pos = 0;
    int m_chunkLimit;
    int m_readCalls = 0;
    bool m_disposed = false;
};

} // namespace TestSupport
