#include "Platform/Storage/ApplicationData.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "Platform/Errors.h"
#include "Platform/Storage/Posix.h"
#include "Platform/Storage/StorageFolder.h"

namespace Platform::Storage {

QString ApplicationData::LocalFolderPath() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!QDir().mkpath(path))
        Posix::Raise("ApplicationData::LocalFolder", QStringLiteral("Cannot create folder"), path, errno);
    return path;
}

std::shared_ptr<StorageFolder> ApplicationData::LocalFolder() {
    return StorageFolder::GetFolderFromPath(LocalFolderPath());
}

std::shared_ptr<StorageFolder> ApplicationData::TemporaryFolder() {
    static const char where[] = "ApplicationData::TemporaryFolder";
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The result is not checked here: if the cache folder is missing, the mkdir below fails and
    // reports it.
    QDir().mkpath(cache);
    const QString path = Posix::ChildPath(cache, QStringLiteral("temp"));
    const QByteArray name = QFile::encodeName(path);
    // An existing entry is the normal case after the first run; the checks below decide whether it
    // can be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        Posix::Raise(where, QStringLiteral("Cannot create folder"), path, errno);
    // Someone else's folder or a link in its place is not ours to put copies in.
    struct stat st;
    // lstat does not follow links, so a link to a directory fails the S_ISDIR test.
    if (::lstat(name.constData(), &st) != 0)
        Posix::Raise(where, QStringLiteral("Cannot open folder"), path, errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw IOException(QStringLiteral("%1 - \"%2\" is not a private folder of this user.")
                              .arg(QLatin1String(where), path));
    // A folder that already existed may have other permissions, for example 0755, and is set back
    // to 0700. The mask 07777 includes the set-id and sticky bits in the comparison.
    if ((st.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        Posix::Raise(where, QStringLiteral("Cannot protect folder"), path, errno);
    return StorageFolder::GetFolderFromPath(path);
}

void ApplicationData::ClearTemporaryFolder() {
    Posix::RemoveTree(TemporaryFolder()->Path(), {}, "ApplicationData::ClearTemporaryFolder");
}

} // namespace Platform::Storage
