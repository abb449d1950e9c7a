/*
 * Does the file work through POSIX calls and turns their error numbers into exceptions that name
 * the operation and the path. New content travels through a pending file: CreatePending makes it,
 * WriteAll fills it, NamePending gives it its final name, and DropPending discards it after a
 * failure. The pending descriptor belongs to the caller, and naming leaves it open. ReadFolder
 * leaves out the names IsTemporaryName recognises, so that test and TemporaryName must change
 * together.
 */
#include "Platform/Storage/Posix.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>

#include "Platform/Errors.h"

namespace Platform::Storage {

namespace {

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// A readable form of a refused name: NUL and other control characters made visible.
QString visibleName(const QString &name) {
    QString shown;
    for (QChar c : name) {
        // A newline becomes the four characters \x0a, so it cannot split the message into two
        // lines.
        if (c.unicode() < 0x20)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// Owns a descriptor and closes it when the scope ends, also when Raise throws. Copying is deleted
// because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Deletes one entry of an open parent folder, calling itself for the children first, since only an
// empty folder can be removed. The system calls use parent and name; path serves the messages.
// Each level of nesting keeps one folder open. Cancellation or an error stops the walk part way,
// and what is already deleted stays deleted.
void removeEntry(int parent, const QByteArray &name, const QString &path, const CancellationToken &canc,
                 const char *where) {
    canc.ThrowIfCancellationRequested();
    struct stat st;
    // Looks at a link itself, so a link to a folder counts as no folder and is unlinked below with
    // its target untouched.
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        Posix::Raise(where, QStringLiteral("Cannot delete"), path, errno);
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(parent, name.constData(), 0) != 0)
            Posix::Raise(where, QStringLiteral("Cannot delete"), path, errno);
        return;
    }
    // O_NOFOLLOW makes this fail if a link has taken the folder's place since the look above,
    // which keeps the walk inside the tree.
    int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        Posix::Raise(where, QStringLiteral("Cannot open folder"), path, errno);
    // On success the descriptor belongs to dir and closedir closes it; only the failure branch
    // closes it directly.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        int error = errno;
        ::close(fd);
        Posix::Raise(where, QStringLiteral("Cannot open folder"), path, error);
    }
    // Names first, then removal: removing while reading may skip entries.
    QList<QByteArray> names;
    errno = 0;
    while (dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    }
    try {
        for (const QByteArray &child : names)
            removeEntry(::dirfd(dir), child, path + QLatin1Char('/') + QFile::decodeName(child), canc, where);
    } catch (...) {
        ::closedir(dir);
        throw;
    }
    ::closedir(dir);
    // Raises when something was added to the folder after its names were read, since it is then
    // not empty.
    if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0)
        Posix::Raise(where, QStringLiteral("Cannot delete"), path, errno);
}

} // namespace

bool Posix::IsValidName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

void Posix::CheckName(const QString &name, const char *where) {
    if (!IsValidName(name))
        throw ArgumentException(QStringLiteral("%1 - \"%2\" is not a valid name for a file or folder.")
                                    .arg(QLatin1String(where), visibleName(name)));
}

QString Posix::ChildPath(const QString &folder, const QString &name) {
    // Keeps the root from giving a double slash: "/" and "a" make "/a".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString Posix::FileName(const QString &path) {
    if (path == QLatin1String("/"))
        return path;
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole text.
    // "/x/a.txt" gives "a.txt", and a path ending in a slash gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString Posix::ParentPath(const QString &path) {
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A slash at 0 belongs to the root, so "/a" gives "/" and not an empty text. A path with no
    // slash gives "/" too, so the result means something for absolute paths only.
    if (slash <= 0)
        return QStringLiteral("/");
    return path.left(slash);
}

void Posix::Raise(const char *where, const QString &what, const QString &path, int error) {
    // Kept apart from the other errors so that callers can tell a cancellation from a failure.
    if (error == ECANCELED)
        throw OperationCanceledException(QStringLiteral("The operation was canceled."));
    throw IOException(QStringLiteral("%1 - %2 \"%3\": %4.")
                          .arg(QLatin1String(where), what, path, QString::fromLocal8Bit(std::strerror(error))));
}

int Posix::OpenRegular(const QString &path, int flags, const char *where) {
    const QByteArray name = encoded(path);
    struct stat st;
    // Looked at before opening: opening a device node may act on the device, a FIFO may block.
    if (::stat(name.constData(), &st) != 0)
        Raise(where, QStringLiteral("Cannot open"), path, errno);
    if (!S_ISREG(st.st_mode))
        throw IOException(QStringLiteral("%1 - Cannot open \"%2\": it is not a regular file.")
                              .arg(QLatin1String(where), path));
    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the entry's place, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    Fd fd(::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        Raise(where, QStringLiteral("Cannot open"), path, errno);
    // The entry may have been swapped between the look and the open.
    if (::fstat(fd.get(), &st) != 0)
        Raise(where, QStringLiteral("Cannot open"), path, errno);
    if (!S_ISREG(st.st_mode))
        throw IOException(QStringLiteral("%1 - Cannot open \"%2\": it is not a regular file.")
                              .arg(QLatin1String(where), path));
    // O_NONBLOCK was needed only for the open. The other status flags are read first so that
    // clearing this one keeps them.
    int fl = ::fcntl(fd.get(), F_GETFL);
    if (fl >= 0)
        ::fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK);
    // Hands the descriptor to the caller; returning get() would let the destructor close it.
    return fd.release();
}

QByteArray Posix::ReadRegularFile(const QString &path, const char *where) {
    Fd fd(OpenRegular(path, O_RDONLY, where));
    QByteArray data;
    char chunk[65536];
    for (;;) {
        // Reads to the end instead of relying on a size taken beforehand, as the file may change
        // meanwhile. A file of 100000 bytes may come as 65536 and 34464 bytes, and then 0 ends the
        // loop.
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Raise(where, QStringLiteral("Cannot read"), path, errno);
        }
        if (n == 0)
            break;
        data.append(chunk, n);
    }
    return data;
}

void Posix::WriteAll(int fd, const char *data, qint64 size, const QString &path, const char *where) {
    while (size > 0) {
        // write may take fewer bytes than offered: if 60 of 100 are taken, the next turn offers
        // the remaining 40. A size of 0 writes nothing.
        ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Raise(where, QStringLiteral("Cannot write"), path, errno);
        }
        data += n;
        size -= n;
    }
}

QString Posix::TemporaryName(const QString &name) {
    // Cutting the name leaves room for the additions: 200 plain letters give 1 + 64 + 1 + 16 + 4 =
    // 86 characters. Padding with zeros keeps the number at the 16 digits that IsTemporaryName
    // expects.
    return QStringLiteral(".%1.%2.tmp")
        .arg(name.left(64))
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

bool Posix::IsTemporaryName(const QString &name) {
    // "." name "." 16 lower-case hexadecimal digits ".tmp", the name at least one character.
    constexpr qsizetype tail = 1 + 16 + 4;
    // The tail is 21 characters long, so the shortest match has 23: the leading dot, one character
    // of the name and the tail.
    if (name.size() < 2 + tail || !name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(".tmp")))
        return false;
    // With 23 characters this is index 2, the digits lie at 3 to 18 and ".tmp" starts at 19.
    const qsizetype dot = name.size() - tail;
    if (name[dot] != QLatin1Char('.'))
        return false;
    for (qsizetype i = dot + 1; i <= dot + 16; ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

Posix::PendingFile Posix::CreatePending(const QString &folder, const QString &name, bool replacing, const char *where) {
    const QString target = ChildPath(folder, name);
    // An unnamed file gets its name through a link, which cannot take over an existing name. A
    // file meant to replace another therefore starts under a temporary name that rename can move
    // over the target.
    if (!replacing) {
        // The umask narrows 0666, as for any new file. O_EXCL must stay out here: together with
        // O_TMPFILE it would forbid linking the file to a name later.
        const int fd = ::open(encoded(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {fd};
        // EISDIR: a kernel without unnamed files.
        if (errno != EOPNOTSUPP && errno != EISDIR)
            Raise(where, QStringLiteral("Cannot create"), target, errno);
    }
    for (int attempt = 0;; ++attempt) {
        const QString temporary = ChildPath(folder, TemporaryName(name));
        // O_EXCL refuses a name that exists, and the loop then draws another.
        const int fd = ::open(encoded(temporary).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {fd, temporary};
        // Attempts count from 0 and a taken name raises once the count passes 16, so at most 18
        // names are tried. Other errors raise at once.
        if (errno != EEXIST || attempt > 16)
            Raise(where, QStringLiteral("Cannot create"), target, errno);
    }
}

void Posix::NamePending(const PendingFile &file, const QString &target, bool replace, const char *where) {
    // The temporary path decides the method: a file that has one is renamed, an unnamed one is
    // linked.
    if (!file.temporary.isEmpty()) {
        if (!replace)
            RenameNoReplace(file.temporary, target, where);
        else if (::rename(encoded(file.temporary).constData(), encoded(target).constData()) != 0)
            Raise(where, QStringLiteral("Cannot replace"), target, errno);
        return;
    }
    // A link never replaces what holds the name.
    const QByteArray to = encoded(target);
    // An unnamed file has no path of its own, but this entry leads to it. AT_SYMLINK_FOLLOW makes
    // linkat link the file behind the entry and not the entry itself.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return;
    // Kept before access can change errno. ENOENT may also mean that the target's folder is gone,
    // so the second way is tried only when /proc/self/fd itself cannot be reached.
    int error = errno;
    // Without /proc, through the descriptor itself (which the kernel may grant only to the privileged).
    if (error == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        if (::linkat(file.fd, "", AT_FDCWD, to.constData(), AT_EMPTY_PATH) == 0)
            return;
        error = errno;
    }
    Raise(where, QStringLiteral("Cannot create"), target, error);
}

void Posix::DropPending(const PendingFile &file) {
    // For an unnamed file this is enough: with no name and no open descriptor left, the system
    // frees its content.
    if (file.fd >= 0)
        ::close(file.fd);
    if (!file.temporary.isEmpty())
        ::unlink(encoded(file.temporary).constData());
}

void Posix::WriteAtomically(const QString &folder, const QString &name, const QByteArray &data, bool replace,
                            const char *where) {
    // Comes before the name is joined to the folder, so a name with a slash cannot lead to another
    // place.
    CheckName(name, where);
    const QString target = ChildPath(folder, name);
    const PendingFile file = CreatePending(folder, name, replace, where);
    try {
        WriteAll(file.fd, data.constData(), data.size(), target, where);
        // Must precede the naming, or a crash could leave the final name on a file whose content
        // never reached the disk.
        if (::fsync(file.fd) != 0)
            Raise(where, QStringLiteral("Cannot write"), target, errno);
        NamePending(file, target, replace, where);
    } catch (...) {
        // Naming is the last step that can raise, so the target still holds what it held before
        // the call.
        DropPending(file);
        throw;
    }
    ::close(file.fd);
}

void Posix::RenameNoReplace(const QString &from, const QString &to, const char *where) {
    if (const int error = TryRenameNoReplace(from, to))
        Raise(where, QStringLiteral("Cannot rename to"), to, error);
}

int Posix::TryRenameNoReplace(const QString &from, const QString &to) {
    const QByteArray src = encoded(from), dst = encoded(to);
    // The kernel checks the target and renames in one step, so no entry can appear in between.
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL also comes from moving a folder into itself; the plain rename at the end then reports
    // it again.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link never replaces either; a folder falls back
    // to a look before the rename.
    struct stat st;
    if (::lstat(src.constData(), &st) != 0)
        return errno;
    // A link refused for whatever reason, a taken name included, falls through to the look below.
    if (!S_ISDIR(st.st_mode) && ::link(src.constData(), dst.constData()) == 0) {
        ::unlink(src.constData());
        return 0;
    }
    // lstat also finds a link that leads nowhere, which still holds the name.
    if (::lstat(dst.constData(), &st) == 0)
        return EEXIST;
    return ::rename(src.constData(), dst.constData()) == 0 ? 0 : errno;
}

BasicProperties Posix::PropertiesOf(const struct stat &st) {
    BasicProperties properties;
    // The size a folder reports is that of its own record, not of its content, so it is given as
    // 0.
    properties.Size = S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
    // Nanoseconds are cut to whole milliseconds: 12 s and 345678901 ns give 12345.
    properties.DateModified = QDateTime::fromMSecsSinceEpoch(
        qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
    return properties;
}

QList<Posix::Entry> Posix::ReadFolder(const QString &path, bool noFollow, const char *where, bool withProperties) {
    int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0)
        Raise(where, QStringLiteral("Cannot list"), path, errno);
    // dir now owns fd, but fd stays usable for the looks below until closedir.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        int error = errno;
        ::close(fd);
        Raise(where, QStringLiteral("Cannot list"), path, error);
    }
    QList<Entry> entries;
    while (dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        QString name = QFile::decodeName(e->d_name);
        if (IsTemporaryName(name))
            continue;
        // The type describes the entry itself, so a link to a folder is not a folder. Some file
        // systems give no type, and the look that does not follow links then answers the same
        // question.
        bool folder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            folder = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        // Stays empty when both looks fail, for example because the entry has just been removed;
        // the entry is listed all the same.
        std::optional<BasicProperties> properties;
        if (withProperties) {
            // As GetBasicProperties: through a link, or of the link itself when it leads nowhere.
            struct stat st;
            if (::fstatat(fd, e->d_name, &st, 0) == 0 || ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                properties = PropertiesOf(st);
        }
        entries.append({std::move(name), folder, properties});
    }
    ::closedir(dir);
    return entries;
}

void Posix::RemoveTree(const QString &path, const CancellationToken &canc, const char *where) {
    // Links on the way to the parent are followed as usual; only the entry itself and what lies
    // below it are handled without following.
    Fd parent(::open(encoded(ParentPath(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() < 0)
        Raise(where, QStringLiteral("Cannot delete"), path, errno);
    removeEntry(parent.get(), encoded(FileName(path)), path, canc, where);
}

} // namespace Platform::Storage
