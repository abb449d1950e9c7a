#pragma once

#include <cstdint>
#include <QByteArray>

namespace Platform {

// The abstract byte stream that file items hand out for reading and writing (file, OBEX and vCard
// streams implement it). Disposal is explicit and idempotent; implementations call Dispose() from
// their destructor and swallow its errors.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    virtual bool CanRead() const = 0;
    virtual bool CanSeek() const = 0;
    virtual bool CanWrite() const = 0;
    virtual int64_t Length() const = 0;
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t value) = 0;
    virtual void Dispose() = 0;
    virtual void Flush() = 0;
    virtual int64_t Seek(int64_t offset, int origin) = 0;
    virtual void SetLength(int64_t value) = 0;
    // Reads up to count bytes into buffer[offset..]; returns the count read, 0 at the end.
    virtual int Read(QByteArray *buffer, int offset, int count) = 0;
    virtual void Write(const QByteArray *buffer, int offset, int count) = 0;

    // Called by a writer's owner when the copy failed or was cancelled: disposal then discards the
    // partial object instead of committing it. Nothing happens on a read stream.
    virtual void Abandon() { m_abandoned = true; }
    bool IsAbandoned() const noexcept { return m_abandoned; }
    // After a Flush that committed the object: returns once the storage device itself holds it, so a
    // power cut cannot lose it (a move deletes its source only then). Nothing to do for streams whose
    // object does not live in a local file.
    virtual void Sync() {}

    enum SeekOrigin { Begin = 0, Current = 1, End = 2 };

private:
    bool m_abandoned = false;
};

} // namespace Platform
