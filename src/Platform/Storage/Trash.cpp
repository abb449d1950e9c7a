#include "Platform/Storage/Trash.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include "Platform/Storage/Posix.h"

namespace Platform::Storage {

namespace {

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// The mount point of the file system the entries of folder lie on.
QString mountOf(const QString &folder) { return QStorageInfo(folder).rootPath(); }

// A folder of the user's own: made (0700) when missing, then a real folder, not a link, owned by
// the user. A trash that someone else could have prepared must not receive the user's files.
bool ownFolder(const QString &path) {
    const QByteArray name = encoded(path);
    ::mkdir(name.constData(), 0700);
    struct stat st;
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The trash for an item in folder, with the folder its info files' paths are relative to (empty:
// absolute paths); an empty trash when there is none that a rename reaches.
struct Place {
    QString trash;
    QString topdir;
};

Place placeFor(const QString &folder) {
    const QString mount = mountOf(folder);
    if (mount.isEmpty())
        return {};
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty() && QDir().mkpath(dataHome)) {
        const QString home = Posix::ChildPath(dataHome, QStringLiteral("Trash"));
        ::mkdir(encoded(home).constData(), 0700);
        if (mountOf(dataHome) == mount) {
            // The home trash may be a link to a folder; anything but a folder is no trash.
            struct stat st;
            if (::stat(encoded(home).constData(), &st) == 0 && S_ISDIR(st.st_mode) && mountOf(home) == mount)
                return {home, {}};
            return {};
        }
    }
    // An item on another volume: the volume's shared trash when its administrator made one (a
    // sticky folder, not a link), else one of the user's own at the volume's top.
    const QString uid = QString::number(::getuid());
    const QString shared = Posix::ChildPath(mount, QStringLiteral(".Trash"));
    struct stat st;
    if (::lstat(encoded(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = Posix::ChildPath(shared, uid);
        if (ownFolder(mine))
            return {mine, mount};
    }
    const QString mine = Posix::ChildPath(mount, QStringLiteral(".Trash-") + uid);
    if (ownFolder(mine))
        return {mine, mount};
    return {};
}

// A name for the trashed item short enough for its info file's name ("name.trashinfo").
QString trashName(const QString &name, int n) {
    QString base = name;
    while (encoded(base).size() > 200)
        base.chop(1);
    return n == 1 ? base : QStringLiteral("%1.%2").arg(base).arg(n);
}

// The info file's text: where the item was (percent-encoded bytes) and when it was deleted. In a
// volume's trash the place is relative to the volume's top, so that it holds wherever the volume
// is mounted next.
QByteArray infoText(const QString &path, const QString &topdir) {
    QString shown = path;
    if (!topdir.isEmpty()) {
        const QString real =
            Posix::ChildPath(QFileInfo(Posix::ParentPath(path)).canonicalFilePath(), Posix::FileName(path));
        const QString top = topdir.endsWith(u'/') ? topdir : topdir + u'/';
        if (real.startsWith(top))
            shown = real.mid(top.size());
    }
    return "[Trash Info]\nPath=" + encoded(shown).toPercentEncoding("/") +
           "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
           "\n";
}

} // namespace

bool Trash::MoveToTrash(const QString &path) {
    const Place place = placeFor(Posix::ParentPath(path));
    if (place.trash.isEmpty())
        return false;
    const QString files = Posix::ChildPath(place.trash, QStringLiteral("files"));
    const QString info = Posix::ChildPath(place.trash, QStringLiteral("info"));
    ::mkdir(encoded(files).constData(), 0700);
    ::mkdir(encoded(info).constData(), 0700);
    const QByteArray text = infoText(path, place.topdir);
    const QString name = Posix::FileName(path);
    for (int n = 1; n < 10000; ++n) {
        const QString taken = trashName(name, n);
        // The info file first, made exclusively: it reserves the name in the trash.
        const QByteArray infoFile = encoded(Posix::ChildPath(info, taken + QStringLiteral(".trashinfo")));
        const int fd = ::open(infoFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        ::close(fd);
        const int error = written ? Posix::TryRenameNoReplace(path, Posix::ChildPath(files, taken)) : EIO;
        if (error == 0)
            return true;
        ::unlink(infoFile.constData());
        // A leftover without its info file holds this name; anything else means this trash cannot take it.
        if (error != EEXIST)
            return false;
    }
    return false;
}

} // namespace Platform::Storage
