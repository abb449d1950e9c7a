#pragma once

#include "Platform/ByteStream.h"

#include <memory>

namespace Platform {

// A byte stream of one owner over a stream that is handed out shared (the OBEX clients' transfer
// streams): every call goes to the shared stream, and disposing this one disposes it.
class SharedByteStream final : public ByteStream {
public:
    // Null for a null stream.
    static std::unique_ptr<ByteStream> own(std::shared_ptr<ByteStream> stream);

    explicit SharedByteStream(std::shared_ptr<ByteStream> stream);
    ~SharedByteStream() override;

    bool CanRead() const override { return m_stream->CanRead(); }
    bool CanSeek() const override { return m_stream->CanSeek(); }
    bool CanWrite() const override { return m_stream->CanWrite(); }
    int64_t Length() const override { return m_stream->Length(); }
    int64_t Position() const override { return m_stream->Position(); }
    void SetPosition(int64_t value) override { m_stream->SetPosition(value); }
    void Dispose() override { m_stream->Dispose(); }
    void Flush() override { m_stream->Flush(); }
    void Sync() override { m_stream->Sync(); }
    int64_t Seek(int64_t offset, int origin) override { return m_stream->Seek(offset, origin); }
    void SetLength(int64_t value) override { m_stream->SetLength(value); }
    int Read(QByteArray *buffer, int offset, int count) override { return m_stream->Read(buffer, offset, count); }
    void Write(const QByteArray *buffer, int offset, int count) override { m_stream->Write(buffer, offset, count); }
    void Abandon() override;

private:
    std::shared_ptr<ByteStream> m_stream;
};

} // namespace Platform
