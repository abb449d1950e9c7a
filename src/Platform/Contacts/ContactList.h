#pragma once

#include <memory>
#include <mutex>
#include <QString>

#include "Platform/CancellationToken.h"
#include "Platform/Contacts/ContactTypes.h"

namespace Platform::Contacts {

class Contact;
class ContactReader;

// One address book: a folder holding one .vcf file per contact and a "displayname" file. Lists
// obtained read-only refuse every change with an invalid-operation error.
class ContactList {
public:
    ContactList(QString folder, QString id, QString sourceDisplayName, bool readOnly);

    QString Id() const { return m_id; }
    QString DisplayName() const;
    void SetDisplayName(const QString &name);
    QString SourceDisplayName() const { return m_source; }
    ContactListOtherAppReadAccess OtherAppReadAccess() const;
    void SetOtherAppReadAccess(ContactListOtherAppReadAccess access);
    ContactListOtherAppWriteAccess OtherAppWriteAccess() const;
    void SetOtherAppWriteAccess(ContactListOtherAppWriteAccess access);
    bool IsReadOnly() const { return m_readOnly; }
    QString FolderPath() const { return m_folder; }

    // Stores the display name and the access settings.
    void Save(const CancellationToken &canc = {});
    // Deletes the list with its contacts.
    void Delete(const CancellationToken &canc = {});

    // The contact of that id; null when the list has none.
    std::shared_ptr<Contact> GetContact(const QString &id, const CancellationToken &canc = {});
    // Writes the contact's card (atomically); a contact new to this list gets a new id.
    void SaveContact(const std::shared_ptr<Contact> &contact, const CancellationToken &canc = {});
    void DeleteContact(const std::shared_ptr<Contact> &contact, const CancellationToken &canc = {});
    std::shared_ptr<ContactReader> GetContactReader() const;

    // Reads the recorded name and access settings (the store does this when it finds a list).
    void load();

private:
    // Every change: not cancelled, and a list that may be changed.
    void beginChange(const char *where, const CancellationToken &canc) const;
    // The name and access settings change while other threads read them.
    template <typename T>
    T locked(const T &field) const {
        std::lock_guard guard(m_lock);
        return field;
    }
    template <typename T>
    void setLocked(T &field, T value) {
        std::lock_guard guard(m_lock);
        field = std::move(value);
    }

    const QString m_folder;
    const QString m_id;
    const QString m_source;
    const bool m_readOnly;
    mutable std::mutex m_lock;
    QString m_displayName;
    ContactListOtherAppReadAccess m_read = ContactListOtherAppReadAccess::Limited;
    ContactListOtherAppWriteAccess m_write = ContactListOtherAppWriteAccess::None;
};

} // namespace Platform::Contacts
