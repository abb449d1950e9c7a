/*
 * Finds a non-folder entry by path and opens streams on it, with a flag set at construction
 * choosing between opening the path itself and writing a file that is made on commit.
 */
#include "Platform/Storage/StorageFile.h"

#include <cerrno>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "Platform/Storage/FileStream.h"
#include "Platform/Storage/Posix.h"

namespace Platform::Storage {

StorageFile::StorageFile(QString path, QString root, bool onCommit)
    : StorageItem(std::move(path), std::move(root)), m_onCommit(onCommit) {}

std::shared_ptr<StorageFile> StorageFile::GetFileFromPath(const QString &path, const CancellationToken &canc) {
    static const char where[] = "StorageFile::GetFileFromPath";
    canc.ThrowIfCancellationRequested();
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    struct stat st;
    // lstat does not follow links, so a link to a folder passes the folder test below, and a link
    // that leads nowhere is still found.
    if (::lstat(QFile::encodeName(clean).constData(), &st) != 0)
        Posix::Raise(where, QStringLiteral("Cannot find file"), clean, errno);
    if (S_ISDIR(st.st_mode))
        Posix::Raise(where, QStringLiteral("Cannot find file"), clean, EISDIR);
    return std::make_shared<StorageFile>(clean, clean);
}

std::unique_ptr<FileStream> StorageFile::Open(FileAccessMode mode, const CancellationToken &canc) {
    canc.ThrowIfCancellationRequested();
    // Read ignores m_onCommit and goes to the path itself.
    if (m_onCommit && mode == FileAccessMode::ReadWrite)
        return FileStream::CreateOnCommit(Path());
    return FileStream::Open(Path(), mode);
}

} // namespace Platform::Storage
