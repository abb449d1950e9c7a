#include "Platform/Storage/FileIO.h"

#include "Platform/Errors.h"
#include "Platform/Storage/Posix.h"
#include "Platform/Storage/StorageFile.h"

namespace Platform::Storage {

QString FileIO::ReadText(const std::shared_ptr<StorageFile> &file, const CancellationToken &canc) {
    if (!file)
        throw ArgumentNullException(QStringLiteral("file"));
    canc.ThrowIfCancellationRequested();
    QByteArray data = Posix::ReadRegularFile(file->Path(), "FileIO::ReadText");
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    return QString::fromUtf8(data);
}

void FileIO::WriteText(const std::shared_ptr<StorageFile> &file, const QString &text, const CancellationToken &canc) {
    if (!file)
        throw ArgumentNullException(QStringLiteral("file"));
    canc.ThrowIfCancellationRequested();
    const QString path = file->Path();
    Posix::WriteAtomically(Posix::ParentPath(path), Posix::FileName(path), text.toUtf8(), true, "FileIO::WriteText");
}

} // namespace Platform::Storage
