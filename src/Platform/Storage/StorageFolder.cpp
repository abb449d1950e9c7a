/*
 * Finds, creates, lists and queries the entries of a folder. Creating and looking up by name first
 * check the name and that the folder has a real path, and the items they return inherit this
 * folder's root, so parent lookups from them stop at the same place. Listing reads the folder once
 * into m_pages under m_pageLock and serves later pages from there. The removable-devices folder is
 * the same class with an empty path: it lists mounted volumes and refuses whatever needs a real
 * folder.
 */
#include "Platform/Storage/StorageFolder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "Platform/Errors.h"
#include "Platform/Storage/KnownFolders.h"
#include "Platform/Storage/Posix.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFileQueryResult.h"

namespace Platform::Storage {

namespace {

// "name (2).ext" for the n-th try; a leading dot starts no extension (".profile (2)").
QString uniqueName(const QString &name, int n) {
    // The first try is the name as given, so numbering starts at 2.
    if (n == 1)
        return name;
    // The number goes before the last dot only: the second try for "archive.tar.gz" is
    // "archive.tar (2).gz". No dot gives -1 and a leading dot gives 0, and both put the number at
    // the end.
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QStringLiteral("%1 (%2)").arg(name).arg(n);
    return QStringLiteral("%1 (%2)%3").arg(name.left(dot)).arg(n).arg(name.mid(dot));
}

// Bounds the search, so that a folder full of numbered names ends in an error: the last name tried
// is "name (10000)".
constexpr int kUniqueTries = 10000;

// Creates name in folder with create (0 when it made the entry, else the error), or with
// GenerateUniqueName the first free "name (n)"; returns the path made. Anything but a taken name
// is raised at once.
template <typename Create>
QString createFirstFree(const QString &folder, const QString &name, CreationCollisionOption option,
                        const CancellationToken &canc, const char *where, const QString &what, Create create) {
    const int tries = option == CreationCollisionOption::GenerateUniqueName ? kUniqueTries : 1;
    for (int n = 1;; ++n) {
        const QString path = Posix::ChildPath(folder, uniqueName(name, n));
        // The create call itself finds out whether the name is taken. A separate test beforehand
        // would leave a gap in which another process could take the name.
        const int error = create(QFile::encodeName(path));
        if (error == 0)
            return path;
        // With a single try, n >= tries holds at once, so a taken name is raised as EEXIST; that
        // is how FailIfExists works here.
        if (error != EEXIST || n >= tries)
            Posix::Raise(where, what, path, error);
        // Cancellation is looked at only after a failed try, so an entry that was just made is
        // returned and not left behind unreported.
        canc.ThrowIfCancellationRequested();
    }
}

} // namespace

StorageFolder::StorageFolder(QString path, QString root, bool removable)
    : StorageItem(std::move(path), std::move(root)), m_removable(removable) {}

std::shared_ptr<StorageFolder> StorageFolder::GetFolderFromPath(const QString &path, const CancellationToken &canc) {
    static const char where[] = "StorageFolder::GetFolderFromPath";
    canc.ThrowIfCancellationRequested();
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    struct stat st;
    // stat follows links, so a link to a folder can be opened as a root here, while GetItem, which
    // uses lstat, reports the same link as a file.
    if (::stat(QFile::encodeName(clean).constData(), &st) != 0)
        Posix::Raise(where, QStringLiteral("Cannot open folder"), clean, errno);
    if (!S_ISDIR(st.st_mode))
        Posix::Raise(where, QStringLiteral("Cannot open folder"), clean, ENOTDIR);
    return std::make_shared<StorageFolder>(clean, clean);
}

// Nothing is looked up on disk: the caller answers for the path being a folder and for the root
// holding it.
std::shared_ptr<StorageFolder> StorageFolder::FromPath(const QString &path, const QString &root) {
    return std::make_shared<StorageFolder>(path, root);
}

// The empty path is what checkReal recognises, so operations guarded by it raise for this folder.
std::shared_ptr<StorageFolder> StorageFolder::RemovableDevices() {
    return std::make_shared<StorageFolder>(QString(), QString(), true);
}

QString StorageFolder::Name() const {
    if (m_removable)
        return QStringLiteral("Removable Devices");
    return StorageItem::Name();
}

std::shared_ptr<StorageFile> StorageFolder::CreateFile(const QString &name, CreationCollisionOption option,
                                                       const CancellationToken &canc) {
    static const char where[] = "StorageFolder::CreateFile";
    canc.ThrowIfCancellationRequested();
    Posix::CheckName(name, where);
    checkReal(where);
    const QString folder = Path();
    // Replacing needs no search for a free name: empty content is written under the name itself,
    // so the result is an empty file whether or not one was there.
    if (option == CreationCollisionOption::ReplaceExisting) {
        Posix::WriteAtomically(folder, name, QByteArray(), true, where);
        return std::make_shared<StorageFile>(Posix::ChildPath(folder, name), RootPath());
    }
    const QString path = createFirstFree(folder, name, option, canc, where, QStringLiteral("Cannot create"),
                                         [](const QByteArray &path) {
                                             // O_EXCL turns any existing entry of that name, even
                                             // a link that leads nowhere, into EEXIST, which
                                             // createFirstFree needs to move on to the next name.
                                             // The process's umask narrows the 0666.
                                             int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                                             0666);
                                             if (fd < 0)
                                                 return errno;
                                             ::close(fd);
                                             return 0;
                                         });
    return std::make_shared<StorageFile>(path, RootPath());
}

std::shared_ptr<StorageFile> StorageFolder::CreateFileOnCommit(const QString &name, const CancellationToken &canc) {
    static const char where[] = "StorageFolder::CreateFile";
    canc.ThrowIfCancellationRequested();
    Posix::CheckName(name, where);
    checkReal(where);
    const QString path = Posix::ChildPath(Path(), name);
    struct stat st;
    // lstat makes a link that leads nowhere count as a taken name too.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        Posix::Raise(where, QStringLiteral("Cannot create"), path, EEXIST);
    // Only ENOENT shows that the name is free. Any other error, such as EACCES, leaves that
    // unknown and is raised.
    if (errno != ENOENT)
        Posix::Raise(where, QStringLiteral("Cannot create"), path, errno);
    return std::make_shared<StorageFile>(path, RootPath(), true);
}

std::shared_ptr<StorageFolder> StorageFolder::CreateFolder(const QString &name, CreationCollisionOption option,
                                                           const CancellationToken &canc) {
    static const char where[] = "StorageFolder::CreateFolder";
    canc.ThrowIfCancellationRequested();
    Posix::CheckName(name, where);
    checkReal(where);
    // Refused before anything is made; createFirstFree would otherwise treat this option like
    // FailIfExists.
    if (option == CreationCollisionOption::ReplaceExisting)
        throw ArgumentException(QStringLiteral("%1 - A folder is never replaced.").arg(QLatin1String(where)));
    const QString path = createFirstFree(Path(), name, option, canc, where, QStringLiteral("Cannot create folder"),
                                         [](const QByteArray &path) { return ::mkdir(path.constData(), 0777) == 0 ? 0 : errno; });
    return std::make_shared<StorageFolder>(path, RootPath());
}

std::shared_ptr<StorageFile> StorageFolder::GetFile(const QString &name, const CancellationToken &canc) {
    auto item = GetItem(name, canc);
    if (item->IsFolder())
        Posix::Raise("StorageFolder::GetFile", QStringLiteral("Cannot find file"), item->Path(), EISDIR);
    // The cast holds because child makes a StorageFile for every entry that is not a folder, and
    // folders were turned away above.
    return std::static_pointer_cast<StorageFile>(item);
}

std::shared_ptr<StorageItem> StorageFolder::GetItem(const QString &name, const CancellationToken &canc) {
    static const char where[] = "StorageFolder::GetItem";
    canc.ThrowIfCancellationRequested();
    Posix::CheckName(name, where);
    checkReal(where);
    const QString path = Posix::ChildPath(Path(), name);
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        Posix::Raise(where, QStringLiteral("Cannot find"), path, errno);
    // The entry carries no properties, so ListedProperties stays absent for an item looked up by
    // name.
    return child({name, S_ISDIR(st.st_mode)});
}

std::shared_ptr<StorageItem> StorageFolder::child(const Entry &entry) const {
    const QString path = Posix::ChildPath(Path(), entry.name);
    std::shared_ptr<StorageItem> item;
    if (entry.folder)
        item = std::make_shared<StorageFolder>(path, RootPath());
    else
        item = std::make_shared<StorageFile>(path, RootPath());
    // Set before the item is handed out, because ListedProperties returns a reference to it
    // without taking a lock.
    item->m_listed = entry.properties;
    return item;
}

std::vector<StorageFolder::Entry> StorageFolder::snapshot() const {
    // Sorted by name ignoring case, then ordinally; each name is folded once, not at every comparison
    // (a folder of a hundred thousand entries sorts in a fraction of the time).
    struct Keyed {
        QString key;
        Entry entry;
    };
    std::vector<Keyed> keyed;
    for (Posix::Entry &e : Posix::ReadFolder(Path(), false, "StorageFolder::GetItems", true)) {
        // The key must be folded before the next statement moves the name away.
        QString key = e.name.toCaseFolded();
        keyed.push_back({std::move(key), {std::move(e.name), e.folder, e.properties}});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        // The keys are already folded, so a plain comparison ignores case. "a.txt" and "A.txt"
        // share a key; the names themselves then decide and put "A.txt" first, which keeps the
        // order the same from one listing to the next.
        int c = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.entry.name < b.entry.name;
    });
    std::vector<Entry> entries;
    entries.reserve(keyed.size());
    for (Keyed &k : keyed)
        entries.push_back(std::move(k.entry));
    return entries;
}

std::vector<std::shared_ptr<StorageItem>> StorageFolder::GetItems(uint32_t start, uint32_t count,
                                                                  const CancellationToken &canc) {
    canc.ThrowIfCancellationRequested();
    // Held through the reading as well as the paging, so one caller cannot rebuild m_pages while
    // another copies a page out of it.
    std::lock_guard guard(m_pageLock);
    // An empty m_pages also causes a new reading, so a first call with start 50 works, and a
    // folder that was empty is read again at each call.
    if (start == 0 || m_pages.empty()) {
        // Cleared before reading: if snapshot raises, the next call finds no pages and reads the
        // folder anew, whatever its start.
        m_pages.clear();
        if (m_removable) {
            // Each volume is its own root, so GetParent on it gives null and does not lead back to
            // this folder.
            for (const QString &volume : KnownFolders::RemovableVolumePaths())
                m_pages.push_back(std::make_shared<StorageFolder>(volume, volume));
        } else {
            for (const Entry &entry : snapshot())
                m_pages.push_back(child(entry));
        }
    }
    std::vector<std::shared_ptr<StorageItem>> page;
    // The sum is made in 64 bits. With start 10 and count 4294967295, a 32-bit sum would wrap to 9
    // and the page would come out empty.
    for (uint64_t i = start; i < m_pages.size() && i < uint64_t(start) + count; ++i)
        page.push_back(m_pages[i]);
    return page;
}

bool StorageFolder::AreQueryOptionsSupported(const QueryOptions &) const { return !m_removable; }

bool StorageFolder::IsCommonFileQuerySupported(CommonFileQuery) const { return !m_removable; }

std::shared_ptr<StorageFileQueryResult> StorageFolder::CreateFileQueryWithOptions(const QueryOptions &options) {
    checkReal("StorageFolder::CreateFileQueryWithOptions");
    return std::make_shared<StorageFileQueryResult>(Path(), RootPath(), options.FolderDepth == FolderDepth::Deep);
}

std::shared_ptr<StorageFileQueryResult> StorageFolder::CreateFileQuery(CommonFileQuery query) {
    checkReal("StorageFolder::CreateFileQuery");
    // Like the platform's common queries, ordering by name walks the whole tree.
    return std::make_shared<StorageFileQueryResult>(Path(), RootPath(), query == CommonFileQuery::OrderByName);
}

uint32_t StorageFolder::Attributes() const {
    // There is no path to stat here; the base method would raise.
    if (m_removable)
        return Directory;
    return StorageItem::Attributes();
}

BasicProperties StorageFolder::GetBasicProperties(const CancellationToken &canc) const {
    canc.ThrowIfCancellationRequested();
    // Gives size 0 and an invalid date, as there is nothing on disk to read them from.
    if (m_removable)
        return {};
    return StorageItem::GetBasicProperties(canc);
}

} // namespace Platform::Storage
