#pragma once

#include <memory>
#include <QString>

#include "Platform/ByteStream.h"
#include "Platform/Storage/StorageTypes.h"

namespace Platform::Storage {

// A seekable byte stream over one open regular file. A read-write stream that was abandoned
// removes its file when disposed: what it holds is a partial copy.
class FileStream : public ByteStream {
public:
    static std::unique_ptr<FileStream> Open(const QString &path, FileAccessMode mode);
    ~FileStream() override;

    bool CanRead() const override { return m_fd >= 0; }
    bool CanSeek() const override { return m_fd >= 0; }
    bool CanWrite() const override { return m_fd >= 0 && m_writable; }
    int64_t Length() const override;
    int64_t Position() const override;
    void SetPosition(int64_t value) override;
    void Dispose() override;
    void Flush() override;
    // fdatasync: the written data is on the device.
    void Sync() override;
    int64_t Seek(int64_t offset, int origin) override;
    void SetLength(int64_t value) override;
    int Read(QByteArray *buffer, int offset, int count) override;
    void Write(const QByteArray *buffer, int offset, int count) override;

    FileStream(int fd, QString path, bool writable);

private:
    void checkOpen() const;

    int m_fd;
    QString m_path;
    bool m_writable;
};

} // namespace Platform::Storage
