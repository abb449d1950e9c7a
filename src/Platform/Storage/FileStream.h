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
    // A stream that writes a new file which appears as path only when the write commits (Flush, or
    // Dispose unless abandoned), its content on the device first: until then it has no name, so a
    // crash or an abandoned write leaves nothing under path. A name taken meanwhile makes the
    // commit fail, and what holds it stays as it was.
    static std::unique_ptr<FileStream> CreateOnCommit(const QString &path);
    ~FileStream() override;

    bool CanRead() const override { return m_fd >= 0; }
    bool CanSeek() const override { return m_fd >= 0; }
    bool CanWrite() const override { return m_fd >= 0 && m_writable; }
    int64_t Length() const override;
    int64_t Position() const override;
    void SetPosition(int64_t value) override;
    void Dispose() override;
    // Commits a write of CreateOnCommit; nothing to do for other streams.
    void Flush() override;
    // fdatasync: the written data is on the device (with the name a commit gave it).
    void Sync() override;
    int64_t Seek(int64_t offset, int origin) override;
    void SetLength(int64_t value) override;
    int Read(QByteArray *buffer, int offset, int count) override;
    void Write(const QByteArray *buffer, int offset, int count) override;

    FileStream(int fd, QString path, bool writable);

private:
    void checkOpen() const;
    void syncData();

    int m_fd;
    QString m_path;
    bool m_writable;
    bool m_pending = false; // a CreateOnCommit write not committed yet
    bool m_named = false;   // a CreateOnCommit write that got its name
    QString m_temporary;    // the pending file's temporary path, when it has one
};

} // namespace Platform::Storage
