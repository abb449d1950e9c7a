#include "Platform/Storage/KnownFolders.h"

#include <algorithm>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "Platform/Storage/Posix.h"
#include "Platform/Storage/StorageFolder.h"

namespace Platform::Storage {

namespace {

// A library that cannot be had now (its folder on a drive not mounted, a file in its place) still
// names its folder, as the platform's libraries always exist: using it fails then, with the
// storage's error, instead of every local pane failing to be made.
std::shared_ptr<StorageFolder> library(QStandardPaths::StandardLocation location) {
    const QString path = QDir::cleanPath(QStandardPaths::writableLocation(location));
    QDir().mkpath(path);
    return StorageFolder::FromPath(path, path);
}

QString userName() {
    if (const passwd *pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// mountinfo escapes blanks, tabs, newlines and backslashes as three octal digits.
QString unescapeMountPath(const QByteArray &field) {
    QByteArray raw;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                raw.append(char(code));
                i += 3;
                continue;
            }
        }
        raw.append(field[i]);
    }
    return QFile::decodeName(raw);
}

} // namespace

std::shared_ptr<StorageFolder> KnownFolders::PicturesLibrary() { return library(QStandardPaths::PicturesLocation); }
std::shared_ptr<StorageFolder> KnownFolders::MusicLibrary() { return library(QStandardPaths::MusicLocation); }
std::shared_ptr<StorageFolder> KnownFolders::VideosLibrary() { return library(QStandardPaths::MoviesLocation); }
std::shared_ptr<StorageFolder> KnownFolders::RemovableDevices() { return StorageFolder::RemovableDevices(); }

QStringList KnownFolders::RemovableBases() {
    const QString custom = qEnvironmentVariable("OSTREL_REMOVABLE_BASES");
    QStringList bases;
    if (!custom.isEmpty()) {
        bases = custom.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    } else {
        const QString user = userName();
        bases = {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
    }
    for (QString &base : bases)
        base = QDir::cleanPath(QDir(base).absolutePath());
    return bases;
}

QStringList KnownFolders::RemovableVolumePaths() {
    const QStringList bases = RemovableBases();
    QStringList volumes;
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return volumes;
    // "id parent major:minor root mount-point options ...": the fifth field is the mount point.
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QString point = unescapeMountPath(fields[4]);
        if (bases.contains(Posix::ParentPath(point)) && !volumes.contains(point))
            volumes.append(point);
    }
    std::sort(volumes.begin(), volumes.end(), [](const QString &a, const QString &b) {
        return Posix::FileName(a).compare(Posix::FileName(b), Qt::CaseInsensitive) < 0;
    });
    return volumes;
}

} // namespace Platform::Storage
