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

    // Writes data to a hidden temporary file beside name in folder and renames it into place, so
    // readers see the old or the new content, never a part. Without replace an existing entry of
    // that name makes it fail and stay as it was.
    static void WriteAtomically(const QString &folder, const QString &name, const QByteArray &data, bool replace,
                                const char *where);

    // Renames within the file system and never replaces the target.
    static void RenameNoReplace(const QString &from, const QString &to, const char *where);

    struct Entry {
        QString name;
        bool folder; // a real folder; a link to one is not
        std::optional<BasicProperties> properties{}; // with withProperties, when the entry could be looked at
    };
    // The entries of a folder (without "." and ".."), read at once. With noFollow the folder
    // itself must not be reached through a link either. With withProperties every entry is looked
    // at as it is read (one fstatat beside the folder), so that a listing's items need not look
    // again.
    static QList<Entry> ReadFolder(const QString &path, bool noFollow, const char *where, bool withProperties = false);

    // Size (of a regular file; 0 for anything else) and modification time of a stat result.
    static BasicProperties PropertiesOf(const struct stat &st);

    // Removes a file, a link or a whole folder tree for good. Links are removed, never followed.
    static void RemoveTree(const QString &path, const CancellationToken &canc, const char *where);

    // The hidden name of a temporary sibling (never ends in an extension a reader looks for).
    static QString TemporaryName(const QString &name);
};

} // namespace Platform::Storage
