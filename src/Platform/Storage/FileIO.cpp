/*
 * Reads and writes whole files as UTF-8 text and moves damaged files out of the way, leaving the
 * disk work to the Posix helpers. Cancellation is checked once, before the disk is touched; a read
 * or write that has begun runs to its end or fails.
 */
#include "Platform/Storage/FileIO.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QFile>

#include "Platform/Errors.h"
#include "Platform/Storage/Posix.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFolder.h"

namespace Platform::Storage {

QString FileIO::ReadText(const std::shared_ptr<StorageFile> &file, const CancellationToken &canc) {
    if (!file)
        throw ArgumentNullException(QStringLiteral("file"));
    canc.ThrowIfCancellationRequested();
    QByteArray data = Posix::ReadRegularFile(file->Path(), "FileIO::ReadText");
    // The mark is three bytes in UTF-8 and is cut off before decoding, so that it does not become
    // part of the text.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    return QString::fromUtf8(data);
}

void FileIO::WriteText(const std::shared_ptr<StorageFile> &file, const QString &text, const CancellationToken &canc) {
    if (!file)
        throw ArgumentNullException(QStringLiteral("file"));
    canc.ThrowIfCancellationRequested();
    // The path is split because the atomic write takes the folder and the name separately.
    const QString path = file->Path();
    Posix::WriteAtomically(Posix::ParentPath(path), Posix::FileName(path), text.toUtf8(), true, "FileIO::WriteText");
}

void FileIO::WriteText(const std::shared_ptr<StorageFolder> &folder, const QString &name, const QString &text,
                       const CancellationToken &canc) {
    if (!folder)
        throw ArgumentNullException(QStringLiteral("folder"));
    canc.ThrowIfCancellationRequested();
    Posix::WriteAtomically(folder->Path(), name, text.toUtf8(), true, "FileIO::WriteText");
}

QString FileIO::SetAside(const std::shared_ptr<StorageFile> &file, const QString &mark) {
    if (!file)
        throw ArgumentNullException(QStringLiteral("file"));
    const QString path = file->Path();
    const QString folder = Posix::ParentPath(path);
    // For "settings.json" and the mark "corrupt" this gives "settings.json.corrupt-" followed by
    // 17 digits, down to the millisecond.
    const QString stem = Posix::FileName(path) + QLatin1Char('.') + mark + QLatin1Char('-') +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    const auto taken = [&](const QString &name) {
        // lstat makes a dangling link count as taken. Any lstat error counts as free, which leaves
        // the decision to the rename.
        struct stat st;
        return ::lstat(QFile::encodeName(Posix::ChildPath(folder, name)).constData(), &st) == 0;
    };
    QString name = stem;
    // Candidates are the plain stem, then the stem with "-2", "-3" and so on.
    for (int n = 2; taken(name); ++n)
        name = stem + QLatin1Char('-') + QString::number(n);
    // A name taken between the look and the rename makes the rename fail rather than replace it.
    Posix::RenameNoReplace(path, Posix::ChildPath(folder, name), "FileIO::SetAside");
    return name;
}

} // namespace Platform::Storage
