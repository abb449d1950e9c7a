#pragma once

#include <memory>
#include <QByteArray>

#include "Platform/CancellationToken.h"
#include "Platform/Contacts/ContactTypes.h"

namespace Platform::Contacts {

class Contact;
class ContactStore;

class ContactManager {
public:
    // The store of that access; null for AllContactsReadWrite, which this platform does not grant.
    static std::shared_ptr<ContactStore> RequestStore(ContactStoreAccessType type, const CancellationToken &canc = {});
    // The contact's card: the stored bytes (with a pending name change applied).
    static QByteArray ConvertContactToVCard(const std::shared_ptr<Contact> &contact,
                                            const CancellationToken &canc = {});
    // A new, unsaved contact of the first card in data (kept byte for byte); a format error when
    // data holds no card.
    static std::shared_ptr<Contact> ConvertVCardToContact(const QByteArray &data, const CancellationToken &canc = {});
};

} // namespace Platform::Contacts
