/*
 * Keeps an item's path and root and carries out what files and folders share: properties,
 * renaming, moving, deleting, parent lookup and comparison. Methods work on a copy of the path
 * taken under m_lock, so the lock is not held during file system calls. Rename and MoveTo change
 * the disk first and record the new place through movedTo only on success, so a failed call leaves
 * the item with its old path.
 */
#include "Platform/Storage/StorageItem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>

#include "Platform/Errors.h"
#include "Platform/Storage/Posix.h"
#include "Platform/Storage/StorageFolder.h"
#include "Platform/Storage/Trash.h"

namespace Platform::Storage {

namespace {

// stat, or lstat for a link that leads nowhere (it is still an item).
struct stat statOf(const QString &path, const char *where) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 && ::lstat(name.constData(), &st) != 0)
        Posix::Raise(where, QStringLiteral("Cannot read the properties of"), path, errno);
    return st;
}

} // namespace

StorageItem::StorageItem(QString path, QString root) : m_path(std::move(path)), m_root(std::move(root)) {}

QString StorageItem::Name() const { return Posix::FileName(Path()); }

QString StorageItem::Path() const {
    std::lock_guard guard(m_lock);
    return m_path;
}

QString StorageItem::RootPath() const {
    std::lock_guard guard(m_lock);
    return m_root;
}

// An empty path marks the removable-devices folder.
void StorageItem::checkReal(const char *where) const {
    if (Path().isEmpty())
        throw InvalidOperationException(
            QStringLiteral("%1 - The removable-devices folder cannot do this.").arg(QLatin1String(where)));
}

uint32_t StorageItem::Attributes() const {
    struct stat st = statOf(Path(), "StorageItem::Attributes");
    uint32_t attributes = S_ISDIR(st.st_mode) ? Directory : Normal;
    // One write bit for anyone is enough to clear ReadOnly: mode 0444 sets it, 0644 does not. A
    // folder with mode 0555 gives 16 | 1 = 17.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= ReadOnly;
    return attributes;
}

BasicProperties StorageItem::GetBasicProperties(const CancellationToken &canc) const {
    canc.ThrowIfCancellationRequested();
    return Posix::PropertiesOf(statOf(Path(), "StorageItem::GetBasicProperties"));
}

void StorageItem::Rename(const QString &name, const CancellationToken &canc) {
    static const char where[] = "StorageItem::Rename";
    canc.ThrowIfCancellationRequested();
    Posix::CheckName(name, where);
    checkReal(where);
    const QString from = Path();
    // Renaming to the present name is done already; a rename that never replaces would find the
    // item itself in the way.
    if (Posix::FileName(from) == name)
        return;
    const QString to = Posix::ChildPath(Posix::ParentPath(from), name);
    Posix::RenameNoReplace(from, to, where);
    movedTo(to);
}

bool StorageItem::MoveTo(const QString &path, const CancellationToken &canc) {
    static const char where[] = "StorageItem::MoveTo";
    canc.ThrowIfCancellationRequested();
    checkReal(where);
    const int error = Posix::TryRenameNoReplace(Path(), path);
    // Only these errors leave the caller to try a copy; any other, EEXIST included, is raised.
    if (error == EXDEV || error == EACCES || error == EPERM || error == EROFS)
        return false;
    if (error != 0)
        Posix::Raise(where, QStringLiteral("Cannot move to"), path, error);
    movedTo(path);
    return true;
}

void StorageItem::SetDateModifiedOf(const StorageItem &source) {
    static const char where[] = "StorageItem::SetDateModifiedOf";
    checkReal(where);
    source.checkReal(where);
    const struct stat st = statOf(source.Path(), where);
    // UTIME_OMIT leaves the access time as it is. The source's date is read through a link, but
    // AT_SYMLINK_NOFOLLOW sets it on this item itself, even when that is a link.
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    if (::utimensat(AT_FDCWD, QFile::encodeName(Path()).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        Posix::Raise(where, QStringLiteral("Cannot set the date of"), Path(), errno);
}

void StorageItem::movedTo(const QString &path) {
    std::lock_guard guard(m_lock);
    // Compared before m_path changes: an item that is its own root stays so at its new path, while
    // any other keeps the root it was reached from.
    if (m_root == m_path)
        m_root = path;
    m_path = path;
}

void StorageItem::Delete(StorageDeleteOption option, const CancellationToken &canc) {
    static const char where[] = "StorageItem::Delete";
    canc.ThrowIfCancellationRequested();
    checkReal(where);
    const QString path = Path();
    // When the trash does not take the item it is still in place, and is removed for good below.
    if (option == StorageDeleteOption::Default && Trash::MoveToTrash(path))
        return;
    Posix::RemoveTree(path, canc, where);
}

std::shared_ptr<StorageFolder> StorageItem::GetParent(const CancellationToken &canc) const {
    canc.ThrowIfCancellationRequested();
    const QString path = Path(), root = RootPath();
    // The removable-devices folder and an item outside its root have no parent either.
    if (path.isEmpty() || path == root || !path.startsWith(root))
        return nullptr;
    return StorageFolder::FromPath(Posix::ParentPath(path), root);
}

bool StorageItem::IsEqual(const std::shared_ptr<const StorageItem> &other) const {
    if (!other)
        return false;
    if (other.get() == this)
        return true;
    const QString path = Path();
    // Paths are compared as text, so two links to one file are different items. Empty paths are
    // equal only between folders.
    return path == other->Path() && IsFolder() == other->IsFolder() &&
           (!path.isEmpty() || (IsFolder() && other->IsFolder()));
}

} // namespace Platform::Storage
