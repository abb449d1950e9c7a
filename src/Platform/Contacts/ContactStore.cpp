/*
 * Maps folders on disk to contact lists: each subfolder of the application's contacts folder is
 * one list, with the folder's name as its id. Nothing is cached, since the store holds only its
 * access type, so each call lists the folders afresh and a lookup by id searches that listing.
 * Creating a list makes the folder first, then builds the list object over it, names it and saves
 * it.
 */
#include "Platform/Contacts/ContactStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QUuid>
#include <cerrno>

#include "Platform/Contacts/ContactList.h"
#include "Platform/Errors.h"
#include "Platform/Package.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/Storage/Posix.h"

namespace Platform::Contacts {

using Storage::Posix;

namespace {

// The address books other programs keep, shown read-only.
QStringList readOnlyBooks() {
    QStringList books;
    // Empty entries are dropped here because an empty path would resolve to the current directory.
    for (const QString &entry : qEnvironmentVariable("OSTREL_CONTACTS_READONLY").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // The cleaned absolute path gives "/a/b/" and "/a/x/../b" one spelling, so the duplicate
        // check works and the id derived from the path stays the same.
        const QString path = QDir::cleanPath(QDir(entry).absolutePath());
        if (QFileInfo(path).isDir() && !books.contains(path))
            books.append(path);
    }
    return books;
}

// A stable id for a foreign book that is a file name (no "/"): the digest of its path.
QString foreignId(const QString &path) {
    // A UUID made by CreateContactList cannot begin with "r", so the prefix keeps the two kinds of
    // id apart.
    return QStringLiteral("ro-") +
           QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

std::shared_ptr<ContactList> openList(const QString &folder, const QString &id, const QString &source, bool readOnly) {
    auto list = std::make_shared<ContactList>(folder, id, source, readOnly);
    list->load();
    return list;
}

} // namespace

QString ContactStore::ApplicationListsPath() {
    return Posix::ChildPath(Storage::ApplicationData::LocalFolderPath(), QStringLiteral("contacts"));
}

std::vector<std::shared_ptr<ContactList>> ContactStore::FindContactLists(const CancellationToken &canc) const {
    canc.ThrowIfCancellationRequested();
    std::vector<std::shared_ptr<ContactList>> lists;
    // Only AppContactsReadWrite leaves the own lists writable.
    const bool readOnly = m_type != ContactStoreAccessType::AppContactsReadWrite;
    const QString own = ApplicationListsPath();
    // A folder that does not exist yet gives no entries, so the result is then free of own lists
    // rather than an error.
    for (const QString &id : QDir(own).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        lists.push_back(openList(Posix::ChildPath(own, id), id, Package::DisplayName(), readOnly));
    if (m_type == ContactStoreAccessType::AllContactsReadOnly) {
        for (const QString &book : readOnlyBooks())
            lists.push_back(openList(book, foreignId(book), Posix::FileName(book), true));
    }
    return lists;
}

std::shared_ptr<ContactList> ContactStore::GetContactList(const QString &id, const CancellationToken &canc) const {
    // All lists are opened and loaded before the ids are compared, so a lookup costs as much as a
    // full listing.
    for (auto &list : FindContactLists(canc))
        if (list->Id() == id)
            return list;
    return nullptr;
}

std::shared_ptr<ContactList> ContactStore::CreateContactList(const QString &displayName, const CancellationToken &canc) {
    static const char where[] = "ContactStore::CreateContactList";
    canc.ThrowIfCancellationRequested();
    if (m_type != ContactStoreAccessType::AppContactsReadWrite)
        throw InvalidOperationException(
            QStringLiteral("%1 - Only the application's store creates lists.").arg(QLatin1String(where)));
    const QString own = ApplicationListsPath();
    if (!QDir().mkpath(own))
        Posix::Raise(where, QStringLiteral("Cannot create folder"), own, errno);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString folder = Posix::ChildPath(own, id);
    // Unlike mkpath above, mkdir fails when the folder exists, so an id is never given to a folder
    // already in use.
    if (!QDir().mkdir(folder))
        Posix::Raise(where, QStringLiteral("Cannot create folder"), folder, errno);
    auto list = std::make_shared<ContactList>(folder, id, Package::DisplayName(), false);
    list->SetDisplayName(displayName);
    list->Save(canc);
    return list;
}

} // namespace Platform::Contacts
