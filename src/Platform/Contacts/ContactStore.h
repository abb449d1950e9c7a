#pragma once

#include <memory>
#include <vector>
#include <QString>

#include "Platform/CancellationToken.h"
#include "Platform/Contacts/ContactTypes.h"

namespace Platform::Contacts {

class ContactList;

// The contact lists one access type reaches. AppContactsReadWrite: the application's own lists
// (folders under <local data>/contacts), writable. AllContactsReadOnly: those and every address
// book named in OSTREL_CONTACTS_READONLY (colon-separated folders), all read-only.
class ContactStore {
public:
    explicit ContactStore(ContactStoreAccessType type) : m_type(type) {}

    ContactStoreAccessType AccessType() const { return m_type; }
    std::vector<std::shared_ptr<ContactList>> FindContactLists(const CancellationToken &canc = {}) const;
    // Null when no list has that id.
    std::shared_ptr<ContactList> GetContactList(const QString &id, const CancellationToken &canc = {}) const;
    // A new, empty list of the application (AppContactsReadWrite only).
    std::shared_ptr<ContactList> CreateContactList(const QString &displayName, const CancellationToken &canc = {});

    // Where the application's lists live.
    static QString ApplicationListsPath();

private:
    ContactStoreAccessType m_type;
};

} // namespace Platform::Contacts
