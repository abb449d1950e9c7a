#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "Platform/CancellationToken.h"
#include "Platform/Storage/StorageTypes.h"

struct stat;

namespace Platform::Storage {

// The POSIX ground the storage and contact classes stand on. Every failure is raised as an
// IOException whose message begins with the caller's "Class::operation" and carries the
// system's text; names are refused with an ArgumentException before they can become a path.
class Posix {
public:
    // Refuses a name that is empty, ".", ".." or holds "/" or NUL: such a name would address
    // something other than one entry of the folder (a name from a device or a contact card is
    // outside input).
    static void CheckName(const QString &name, const char *where);
    static bool IsValidName(const QString &name);

    static QString ChildPath(const QString &folder, const QString &name);
    static QString FileName(const QString &path);
    static QString ParentPath(const QString &path);

    [[noreturn]] static void Raise(const char *where, const QString &what, const QString &path, int error);

    // Opens an existing regular file (flags O_RDONLY or O_RDWR). Anything else (a folder, a FIFO,
    // a device node, a socket) is refused at once instead of blocking or acting on the device.
    static int OpenRegular(const QString &path, int flags, const char *where);
    static QByteArray ReadRegularFile(const QString &path, const char *where);
    static void WriteAll(int fd, const char *data, qint64 size, const QString &path, const char *where);

    // Writes data to a file that gets its name only once the data is on the device, so readers see
    // the old or the new content, never a part. Without replace an existing entry of that name makes
    // it fail and stay as it was.
    static void WriteAtomically(const QString &folder, const QString &name, const QByteArray &data, bool replace,
                                const char *where);

    // A regular file written in a folder before it has its name: unnamed (O_TMPFILE), so that a
    // crash leaves nothing behind, or, on a file system without unnamed files and for a file that is
    // to replace another, under a hidden temporary name that listings leave out.
    struct PendingFile {
        int fd = -1;
        QString temporary{}; // the temporary path; empty for an unnamed file
    };
    // A new pending file in folder that is to be named name (in messages: the path it will have).
    static PendingFile CreatePending(const QString &folder, const QString &name, bool replacing, const char *where);
    // Names a pending file target, its descriptor staying open. Without replace it never replaces
    // an entry: a name taken meanwhile raises and leaves both files as they were.
    static void NamePending(const PendingFile &file, const QString &target, bool replace, const char *where);
    // Closes a pending file that is not to be named, removing its temporary name.
    static void DropPending(const PendingFile &file);

    // Renames within the file system and never replaces the target.
    static void RenameNoReplace(const QString &from, const QString &to, const char *where);
    // The same without raising: 0 when renamed, else the error (EEXIST for a taken name, EXDEV
    // when to lies on another mount), nothing having changed.
    static int TryRenameNoReplace(const QString &from, const QString &to);

    struct Entry {
        QString name;
        bool folder; // a real folder; a link to one is not
        std::optional<BasicProperties> properties{}; // with withProperties, when the entry could be looked at
    };
    // The entries of a folder (without "." and "..", and without the temporary files of writes
    // not yet named), read at once. With noFollow the folder itself must not be reached through a
    // link either. With withProperties every entry is looked at as it is read (one fstatat beside
    // the folder), so that a listing's items need not look again.
    static QList<Entry> ReadFolder(const QString &path, bool noFollow, const char *where, bool withProperties = false);

    // Size (of a regular file; 0 for anything else) and modification time of a stat result.
    static BasicProperties PropertiesOf(const struct stat &st);

    // Removes a file, a link or a whole folder tree for good. Links are removed, never followed.
    static void RemoveTree(const QString &path, const CancellationToken &canc, const char *where);

    // The hidden name of a temporary sibling (never ends in an extension a reader looks for).
    static QString TemporaryName(const QString &name);
    // Whether a name is one that TemporaryName makes: listings leave such entries out.
    static bool IsTemporaryName(const QString &name);
};

} // namespace Platform::Storage
