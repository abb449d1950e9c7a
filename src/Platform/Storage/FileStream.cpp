/*
 * Puts a stream interface over one POSIX descriptor and lets the kernel keep the position, so
 * reads, writes and seeks share a single offset. A stream starts either on an existing file or on
 * a pending one that does not have its final name yet. Flush syncs the pending content and then
 * names it, and Dispose runs Flush itself unless the write was abandoned. A descriptor of -1 marks
 * the closed state, which checkOpen refuses before an operation touches the file.
 */
#include "Platform/Storage/FileStream.h"

#include <cerrno>
#include <exception>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "Platform/Errors.h"
#include "Platform/Storage/Posix.h"
#include "Platform/Storage/StreamArguments.h"

namespace Platform::Storage {

std::unique_ptr<FileStream> FileStream::Open(const QString &path, FileAccessMode mode) {
    const bool writable = mode == FileAccessMode::ReadWrite;
    // Neither set of flags holds O_CREAT, so a missing path raises here instead of creating an
    // empty file.
    int fd = Posix::OpenRegular(path, writable ? O_RDWR : O_RDONLY, "StorageFile::Open");
    return std::make_unique<FileStream>(fd, path, writable);
}

std::unique_ptr<FileStream> FileStream::CreateOnCommit(const QString &path) {
    const Posix::PendingFile file =
        Posix::CreatePending(Posix::ParentPath(path), Posix::FileName(path), false, "StorageFile::Open");
    auto stream = std::make_unique<FileStream>(file.fd, path, true);
    // Without this mark Flush would do nothing and Dispose would merely close the descriptor, so
    // an unnamed file would vanish with its content.
    stream->m_pending = true;
    stream->m_temporary = file.temporary;
    return stream;
}

FileStream::FileStream(int fd, QString path, bool writable) : m_fd(fd), m_path(std::move(path)), m_writable(writable) {}

FileStream::~FileStream() {
    // Dispose can rethrow a failed commit, and an exception leaving a destructor ends the program.
    // Callers who must learn of that failure call Flush or Dispose first.
    swallow([this] { Dispose(); });
}

void FileStream::checkOpen() const { StreamArguments::CheckOpen(m_fd >= 0); }

int64_t FileStream::Length() const {
    checkOpen();
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        Posix::Raise("FileStream::Length", QStringLiteral("Cannot read the size of"), m_path, errno);
    return st.st_size;
}

int64_t FileStream::Position() const {
    checkOpen();
    off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    if (at < 0)
        Posix::Raise("FileStream::Position", QStringLiteral("Cannot seek in"), m_path, errno);
    return at;
}

void FileStream::SetPosition(int64_t value) { Seek(value, Begin); }

int64_t FileStream::Seek(int64_t offset, int origin) {
    checkOpen();
    // -1 stands for an origin that is none of the three, so it is refused before lseek sees it.
    int whence = origin == Begin ? SEEK_SET : origin == Current ? SEEK_CUR : origin == End ? SEEK_END : -1;
    if (whence < 0)
        throw ArgumentOutOfRangeException(QStringLiteral("origin is not a seek origin."));
    // In a file of 100 bytes, offset -10 from End gives 90. A place past the end is accepted and
    // leaves the length alone; one before the start raises.
    off_t at = ::lseek(m_fd, off_t(offset), whence);
    if (at < 0)
        Posix::Raise("FileStream::Seek", QStringLiteral("Cannot seek in"), m_path, errno);
    return at;
}

void FileStream::SetLength(int64_t value) {
    checkOpen();
    if (!m_writable)
        throw NotImplementedException(QStringLiteral("The stream is read-only."));
    if (value < 0)
        throw ArgumentOutOfRangeException(QStringLiteral("value is negative."));
    // Growing fills the new part with zero bytes. The position does not move, even when the file
    // now ends before it.
    if (::ftruncate(m_fd, off_t(value)) != 0)
        Posix::Raise("FileStream::SetLength", QStringLiteral("Cannot resize"), m_path, errno);
}

int FileStream::Read(QByteArray *buffer, int offset, int count) {
    StreamArguments::Check(buffer, offset, count);
    checkOpen();
    if (count == 0)
        return 0;
    for (;;) {
        ssize_t n = ::read(m_fd, buffer->data() + offset, size_t(count));
        // A short read is returned as it is: with 10 bytes left and a count of 64 the result is
        // 10, and the next call gives 0 for the end.
        if (n >= 0)
            return int(n);
        if (errno != EINTR)
            Posix::Raise("FileStream::Read", QStringLiteral("Cannot read"), m_path, errno);
    }
}

void FileStream::Write(const QByteArray *buffer, int offset, int count) {
    StreamArguments::Check(buffer, offset, count);
    checkOpen();
    if (!m_writable)
        throw NotImplementedException(QStringLiteral("The stream is read-only."));
    Posix::WriteAll(m_fd, buffer->constData() + offset, count, m_path, "FileStream::Write");
}

void FileStream::Flush() {
    checkOpen();
    // Every Write goes straight to the file: only a pending write has something left to do.
    if (!m_pending)
        return;
    // The content on the device before the name: the name never stands for a part of it.
    syncData();
    Posix::NamePending({m_fd, m_temporary}, m_path, false, "FileStream::Flush");
    // Reached only when naming succeeded. After a failure the stream stays pending, so a later
    // Flush tries again and Dispose can still drop the file.
    m_pending = false;
    m_named = true;
}

void FileStream::syncData() {
    while (::fdatasync(m_fd) != 0)
        if (errno != EINTR)
            Posix::Raise("FileStream::Sync", QStringLiteral("Cannot write to the disk"), m_path, errno);
}

void FileStream::Sync() {
    checkOpen();
    if (!m_writable)
        return;
    syncData();
    // A file that was merely opened had its name before, and a pending one has none to keep yet.
    if (!m_named)
        return;
    // The new name itself lives in the folder.
    const QByteArray parent = QFile::encodeName(Posix::ParentPath(m_path));
    const int folder = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        if (folder >= 0)
            ::close(folder);
        Posix::Raise("FileStream::Sync", QStringLiteral("Cannot write to the disk"), m_path, error);
    }
    ::close(folder);
}

void FileStream::Dispose() {
    if (m_fd < 0)
        return;
    // Disposing completes a write that nobody abandoned; if the commit fails, the file goes.
    std::exception_ptr failure;
    if (m_pending && !IsAbandoned()) {
        try {
            Flush();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Flush had to run before this, as it needs an open descriptor. From here a second Dispose,
    // such as the destructor's, returns at once and cannot close a number that has since been
    // reused.
    const int fd = std::exchange(m_fd, -1);
    // Still pending means that the write was abandoned or its commit failed.
    if (m_pending) {
        Posix::DropPending({fd, m_temporary});
    } else {
        ::close(fd);
        if (m_writable && IsAbandoned())
            ::unlink(QFile::encodeName(m_path).constData());
    }
    // Raised last, so that a failed commit still releases the descriptor and the temporary file.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Platform::Storage
