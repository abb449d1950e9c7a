#include "LIB/FileEngine/FileItemContact.h"

#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileListing.h"
#include "LIB/FileEngine/FileTypeManager.h"
#include "LIB/FileEngine/VCardStreamWriter.h"
#include "Platform/Contacts/Contact.h"
#include "Platform/Contacts/ContactList.h"
#include "Platform/Contacts/ContactManager.h"
#include "Platform/Contacts/ContactReader.h"
#include "Platform/Contacts/ContactStore.h"
#include "Platform/Package.h"
#include "Platform/Storage/InMemoryRandomAccessStream.h"

#include <QSet>

namespace Corvane::LIB::FileEngine {

namespace {
using ::Corvane::LIB::Extension::StringEx;
using namespace ::Platform::Contacts;
const QString INTERNAL_NAME = QStringLiteral("phonebook");
// The name of a contact that has neither a usable display name nor an id yet.
const QString UNNAMED_CONTACT = QStringLiteral("contact");
} // namespace

// Guards can_create, which any instance on any thread may read or reset.
std::mutex FileItemContact::lck_create;
// Empty means that the store has not been asked since the start or since the last reset.
std::optional<bool> FileItemContact::can_create;

// This access type is neither the one isReadOnly tests for nor the one isReadWrite tests for, so
// both are false for the root: it takes no files and cannot be deleted, yet Attrib reports
// READ_WRITE.
FileItemContact::FileItemContact() : type(ContactStoreAccessType::AllContactsReadWrite) {}

FileItemContact::FileItemContact(ContactStoreAccessType type, ContactListPtr list, ContactPtr contact)
    : type(type), path(std::move(list)), file(std::move(contact)) {}

bool FileItemContact::isReadOnly() const { return type == ContactStoreAccessType::AllContactsReadOnly; }

bool FileItemContact::isReadWrite() const { return type == ContactStoreAccessType::AppContactsReadWrite; }

QString FileItemContact::InternalName() const { return INTERNAL_NAME; }

QString FileItemContact::safeFileName(const QString &name, const QString &fallback) {
    QString safe = name;
    // Replacement comes before trimming, so a tab at the end turns into "_" and stays, while a
    // plain space is cut off: "Ann/Bob " becomes "Ann_Bob".
    for (QChar &c : safe)
        if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    safe = safe.trimmed();
    // Starting from true lets an empty name count as only dots, so "", "." and ".." all give the
    // fallback.
    bool onlyDots = true;
    for (QChar c : safe)
        onlyDots = onlyDots && c == u'.';
    return onlyDots ? fallback : safe;
}

// ---- the application's list ----

FileItemContact::ContactListPtr FileItemContact::CreateApplicationContactList(const std::optional<QString> &name) {
    return CreateApplicationContactList(Platform::CancellationToken::None(), name);
}

FileItemContact::ContactListPtr FileItemContact::CreateApplicationContactList(const Platform::CancellationToken &canc,
                                                                            const std::optional<QString> &name) {
    try {
        auto store = ContactManager::RequestStore(ContactStoreAccessType::AppContactsReadWrite, canc);
        // Cancellation is tested after each store request, and a cancelled call gives null like a
        // failed one.
        if (!store || canc.IsCancellationRequested())
            return nullptr;
        // The application owns at most one list.
        if (!store->FindContactLists(canc).empty())
            return nullptr;
        auto list = store->CreateContactList(name.value_or(Platform::Package::DisplayName()), canc);
        if (!list || canc.IsCancellationRequested())
            return nullptr;
        // Other applications may read the list, but only the system may write to it. Both rights
        // are set before Save() so that they are part of what is saved.
        list->SetOtherAppWriteAccess(ContactListOtherAppWriteAccess::SystemOnly);
        list->SetOtherAppReadAccess(ContactListOtherAppReadAccess::Full);
        list->Save();
        return list;
    } catch (...) {
        return nullptr;
    }
}

// A store that is refused or throws gives false, the same answer as a store without a list.
bool FileItemContact::HasApplicationContactList() {
    try {
        auto store = ContactManager::RequestStore(ContactStoreAccessType::AppContactsReadWrite);
        return store && !store->FindContactLists().empty();
    } catch (...) {
        return false;
    }
}

// Takes lck_create itself, so it must not be called with that lock held: std::mutex is not
// recursive.
void FileItemContact::resetCanCreate() {
    std::lock_guard guard(lck_create);
    can_create.reset();
}

// ---- properties ----

bool FileItemContact::IsRoot() const { return !path && !file; }

std::any FileItemContact::SystemItem() const {
    if (!file)
        return {};
    return file;
}

QString FileItemContact::Name() const {
    if (file)
        return file->Id();
    if (path)
        return path->Id();
    return StringEx::VIRTUAL_CHR + QStringLiteral("fsys_") + INTERNAL_NAME;
}

QString FileItemContact::Text() const {
    // The text becomes a file name when the contact is copied to a folder; a display name is the
    // contact's own text and may hold anything.
    if (file) {
        const QString id = file->Id();
        // The extension is added after cleaning, so a contact named ".." with id 17 becomes
        // "17.vcf".
        return safeFileName(file->DisplayName(), id.isEmpty() ? UNNAMED_CONTACT : id) + EXTENSION;
    }
    if (path)
        return path->DisplayName();
    return FileItem::Text();
}

QString FileItemContact::URI() const {
    QString uri = INTERNAL_NAME + QStringLiteral("://");
    if (path)
        uri += path->Id() + u'/';
    if (file)
        uri += file->Id() + u'/';
    return uri;
}

QString FileItemContact::Icon() const { return IsRoot() ? INTERNAL_NAME : FileItem::Icon(); }

bool FileItemContact::IsPath() const { return !file; }

QDateTime FileItemContact::Modified() const { return MinimumDate(); }

// Contacts and lists report no real size or date; -1 and the minimum date stand for that.
int64_t FileItemContact::Size() const { return -1; }

std::optional<QString> FileItemContact::Attrib() const { return isReadOnly() ? READ_ONLY : READ_WRITE; }

bool FileItemContact::CanCreateFolder() const {
    if (!IsRoot())
        return false;
    // The lock is held during the store request, so a second caller waits for the answer instead
    // of asking again. HasApplicationContactList must therefore never take this lock.
    std::lock_guard guard(lck_create);
    if (!can_create)
        can_create = !HasApplicationContactList();
    return *can_create;
}

bool FileItemContact::CanCreateFile() const { return isReadWrite(); }

bool FileItemContact::CanDelete() const { return isReadWrite(); }

bool FileItemContact::CanRename() const { return IsRoot() || isReadWrite(); }

bool FileItemContact::CanCreateFrom(const FileItem &info) const {
    return FileItem::CanCreateFrom(info) && (info.IsPath() || (path && info.FileType() == FileTypeManager::CONTACT_KEY));
}

// ---- listings ----

FileListingPtr FileItemContact::GetListing(const Platform::CancellationToken &canc) {
    if (file)
        return nullptr;
    return path ? listContacts(canc) : listRoot(canc);
}

FileListingPtr FileItemContact::listRoot(const Platform::CancellationToken &canc) const {
    auto listing = std::make_shared<FileListing>();
    // Holds the ids already listed. A list with id 5 found in the read-write pass is skipped when
    // the read-only pass meets it again, so it appears once and stays writable.
    QSet<QString> seen;
    // The application's own lists come first and stay read-write when the other access finds them too.
    for (ContactStoreAccessType access :
         {ContactStoreAccessType::AppContactsReadWrite, ContactStoreAccessType::AllContactsReadOnly}) {
        auto store = ContactManager::RequestStore(access, canc);
        // A refused or cancelled access is skipped and does not fail the whole call; lists
        // gathered before it are still returned.
        if (!store || canc.IsCancellationRequested())
            continue;
        const auto lists = store->FindContactLists(canc);
        if (canc.IsCancellationRequested())
            continue;
        for (const auto &list : lists) {
            if (!list || seen.contains(list->Id()))
                continue;
            seen.insert(list->Id());
            listing->append(std::make_shared<FileItemContact>(access, list, nullptr));
        }
    }
    return listing;
}

FileListingPtr FileItemContact::listContacts(const Platform::CancellationToken &canc) const {
    auto reader = path->GetContactReader();
    if (!reader || canc.IsCancellationRequested())
        return nullptr;
    auto listing = std::make_shared<FileListing>();
    for (;;) {
        const auto batch = reader->ReadBatch(canc);
        for (const auto &contact : batch) {
            if (canc.IsCancellationRequested())
                break;
            // The child inherits the list's access type, so contacts of a read-only list are
            // read-only too.
            listing->append(std::make_shared<FileItemContact>(type, path, contact));
        }
        // An empty batch marks the end. Cancellation is tested again here because the break above
        // leaves only the inner loop. The contacts read so far are returned, whereas cancelling
        // before the first batch gives null.
        if (batch.empty() || canc.IsCancellationRequested())
            break;
    }
    return listing;
}

// ---- working operations ----

bool FileItemContact::Exists(const Platform::CancellationToken &canc) {
    if (IsRoot())
        return true;
    // Asks the store afresh by id, first for the list and then for the contact, because the
    // pointers held here stay set even after the entry is gone from the store.
    auto store = ContactManager::RequestStore(type, canc);
    if (!store || canc.IsCancellationRequested())
        return false;
    auto list = store->GetContactList(path->Id(), canc);
    if (!list || canc.IsCancellationRequested())
        return false;
    if (file) {
        auto contact = list->GetContact(file->Id(), canc);
        if (!contact || canc.IsCancellationRequested())
            return false;
    }
    return true;
}

FileItemPtr FileItemContact::CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                                          const std::any &) {
    if (!IsRoot())
        return nullptr;
    auto list = CreateApplicationContactList(canc, name);
    if (!list)
        return nullptr;
    // Only a successful creation drops the cached answer, so that the next CanCreateFolder sees
    // that the list now exists.
    resetCanCreate();
    return std::make_shared<FileItemContact>(ContactStoreAccessType::AppContactsReadWrite, list, nullptr);
}

FileItemPtr FileItemContact::CreateFile(const Platform::CancellationToken &, const FileItemPtr &info) {
    if (!info || !CanCreateFrom(*info))
        return nullptr;
    auto contact = std::make_shared<Contact>();
    contact->SetDisplayName(info->Text());
    return std::make_shared<FileItemContact>(type, path, contact);
}

bool FileItemContact::Delete(const Platform::CancellationToken &canc) {
    if (!isReadWrite() || !path)
        return false;
    // The contact case must come first: a contact also has path set, and falling through would
    // delete its whole list.
    if (file) {
        path->DeleteContact(file, canc);
        return true;
    }
    path->Delete(canc);
    // With the list gone the root may offer to create one again, so the cached answer is dropped.
    resetCanCreate();
    return true;
}

bool FileItemContact::Rename(const Platform::CancellationToken &canc, const QString &name) {
    // The base class gets the first try. For the root it is the only one, since the test below
    // turns away an item without read-write access.
    if (FileItem::Rename(canc, name))
        return true;
    if (!isReadWrite() || !path)
        return false;
    if (file) {
        QString shown = name;
        // Takes off the ending that Text() adds, in either case, so "Ann.VCF" is stored as "Ann".
        if (shown.endsWith(EXTENSION, Qt::CaseInsensitive))
            shown.chop(EXTENSION.size());
        file->SetDisplayName(shown);
        path->SaveContact(file, canc);
        return true;
    }
    // An empty name puts back the display name the list has from its source.
    path->SetDisplayName(name.isEmpty() ? path->SourceDisplayName() : name);
    path->Save(canc);
    return true;
}

std::unique_ptr<Platform::ByteStream> FileItemContact::openForRead(const Platform::CancellationToken &canc) {
    if (!file)
        return nullptr;
    // The whole card is converted on opening and then served from memory; if cancellation came
    // meanwhile, the card is thrown away.
    QByteArray card = ContactManager::ConvertContactToVCard(file, canc);
    if (canc.IsCancellationRequested())
        return nullptr;
    return std::make_unique<Platform::Storage::InMemoryRandomAccessStream>(std::move(card));
}

std::unique_ptr<Platform::ByteStream> FileItemContact::openToWrite(const Platform::CancellationToken &canc) {
    // A read-only list takes no contact; the store would refuse it at the end of the copy.
    if (!file || !isReadWrite())
        return nullptr;
    return std::make_unique<VCardStreamWriter>(canc, path);
}

} // namespace Corvane::LIB::FileEngine
