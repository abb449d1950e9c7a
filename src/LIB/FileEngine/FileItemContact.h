#pragma once

#include "LIB/FileEngine/FileItem.h"
#include "Platform/Contacts/ContactTypes.h"

#include <mutex>
#include <optional>

namespace Platform::Contacts {
class Contact;
class ContactList;
} // namespace Platform::Contacts

namespace Corvane::LIB::FileEngine {

// The contact store as folders and files: the root lists the contact lists (the application's own
// first, read-write; every other one read-only), a list lists its contacts, and a contact is a
// ".vcf" file whose content is its vCard.
class FileItemContact : public FileItem {
public:
    using ContactStoreAccessType = Platform::Contacts::ContactStoreAccessType;
    using ContactListPtr = std::shared_ptr<Platform::Contacts::ContactList>;
    using ContactPtr = std::shared_ptr<Platform::Contacts::Contact>;

    static inline const QString EXTENSION = QStringLiteral(".vcf");

    // The root of the store.
    FileItemContact();
    // A list (contact null) or a contact of a list.
    FileItemContact(ContactStoreAccessType type, ContactListPtr list, ContactPtr contact);

    bool isReadOnly() const;
    bool isReadWrite() const;
    QString InternalName() const;

    // The application's own contact list, created when it has none yet; null when it has one or
    // when the store fails (never raises). An absent name gives the package's display name.
    static ContactListPtr CreateApplicationContactList(const std::optional<QString> &name = std::nullopt);
    static ContactListPtr CreateApplicationContactList(const Platform::CancellationToken &canc,
                                                       const std::optional<QString> &name);
    static bool HasApplicationContactList();

    bool IsRoot() const override;
    std::any SystemItem() const override;
    // Root: U+0000 "fsys_phonebook"; a list or contact: its id in the store.
    QString Name() const override;
    // A contact: its display name made into a file name, + ".vcf"; a list: its display name.
    QString Text() const override;
    QString URI() const override;
    QString Icon() const override;
    bool IsPath() const override;
    QDateTime Modified() const override;
    int64_t Size() const override;
    std::optional<QString> Attrib() const override;
    // The root: whether the application's list may still be created (asked once, then cached).
    bool CanCreateFolder() const override;
    bool CanCreateFile() const override;
    bool CanDelete() const override;
    bool CanRename() const override;
    // The application's lists take vCards; the root takes a folder (as the application's list)
    // while there is none.
    bool CanCreateFrom(const FileItem &info) const override;
    FileListingPtr GetListing(const Platform::CancellationToken &canc) override;
    bool Exists(const Platform::CancellationToken &canc) override;
    FileItemPtr CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                             const std::any &parameter) override;
    // An unsaved contact: what reaches the store is what is written into its stream.
    FileItemPtr CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &info) override;
    bool Delete(const Platform::CancellationToken &canc) override;
    bool Rename(const Platform::CancellationToken &canc, const QString &name) override;
    std::unique_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &canc) override;
    // A VCardStreamWriter that saves the cards written into it as new contacts of the list.
    std::unique_ptr<Platform::ByteStream> openToWrite(const Platform::CancellationToken &canc) override;

    // A display name as a file name: "/", NUL and other control characters become "_"; a name that
    // is then blank, or only dots, gives fallback.
    static QString safeFileName(const QString &name, const QString &fallback);

private:
    FileListingPtr listRoot(const Platform::CancellationToken &canc) const;
    FileListingPtr listContacts(const Platform::CancellationToken &canc) const;
    static void resetCanCreate();

    static std::mutex lck_create;
    static std::optional<bool> can_create;

    const ContactStoreAccessType type;
    const ContactListPtr path;
    const ContactPtr file;
};

} // namespace Corvane::LIB::FileEngine
