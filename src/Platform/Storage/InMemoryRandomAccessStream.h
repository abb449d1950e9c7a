/*
 * Holds a byte array, a position and a disposed flag behind the ByteStream interface. Disposal
 * only sets the flag, which turns the three Can answers false; the bytes are kept, so Data still
 * hands them out afterwards.
 */
#pragma once

#include <QByteArray>

#include "Platform/ByteStream.h"

namespace Platform::Storage {

// A seekable byte stream over bytes held in memory (a vCard being collected or handed out).
class InMemoryRandomAccessStream : public ByteStream {
public:
    InMemoryRandomAccessStream() = default;
    explicit InMemoryRandomAccessStream(QByteArray data) : m_data(std::move(data)) {}
    ~InMemoryRandomAccessStream() override;

    // Refers to the stream's own bytes: the reference must not outlive the stream, and a caller
    // that needs them longer copies the QByteArray.
    const QByteArray &Data() const { return m_data; }

    bool CanRead() const override { return !m_disposed; }
    bool CanSeek() const override { return !m_disposed; }
    bool CanWrite() const override { return !m_disposed; }
    int64_t Length() const override;
    int64_t Position() const override;
    void SetPosition(int64_t value) override;
    void Dispose() override { m_disposed = true; }
    void Flush() override;
    int64_t Seek(int64_t offset, int origin) override;
    void SetLength(int64_t value) override;
    int Read(QByteArray *buffer, int offset, int count) override;
    void Write(const QByteArray *buffer, int offset, int count) override;

private:
    QByteArray m_data;
    int64_t m_position = 0;
    bool m_disposed = false;
};

} // namespace Platform::Storage
