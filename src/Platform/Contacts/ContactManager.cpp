/*
 * Hands out contact stores and converts between contacts and vCard bytes without going through a
 * store. A converted card passes through the same stored() step as a contact read from a file, so
 * its name and bytes are kept in the same way.
 */
#include "Platform/Contacts/ContactManager.h"

#include "Platform/Contacts/Contact.h"
#include "Platform/Contacts/ContactStore.h"
#include "Platform/Contacts/VCardReader.h"
#include "Platform/Errors.h"

namespace Platform::Contacts {

std::shared_ptr<ContactStore> ContactManager::RequestStore(ContactStoreAccessType type, const CancellationToken &canc) {
    canc.ThrowIfCancellationRequested();
    if (type == ContactStoreAccessType::AllContactsReadWrite)
        return nullptr;
    return std::make_shared<ContactStore>(type);
}

QByteArray ContactManager::ConvertContactToVCard(const std::shared_ptr<Contact> &contact, const CancellationToken &canc) {
    if (!contact)
        throw ArgumentNullException(QStringLiteral("contact"));
    canc.ThrowIfCancellationRequested();
    return contact->VCard();
}

std::shared_ptr<Contact> ContactManager::ConvertVCardToContact(const QByteArray &data, const CancellationToken &canc) {
    canc.ThrowIfCancellationRequested();
    const QList<QByteArray> cards = VCardReader::Split(data);
    if (cards.isEmpty())
        throw FormatException(QStringLiteral("ContactManager::ConvertVCardToContact - The data holds no vCard."));
    auto contact = std::make_shared<Contact>();
    // The empty ids mark the contact as unsaved, and SaveContact() then gives it a new id. Cards
    // after the first are dropped.
    contact->stored(QString(), QString(), cards.first());
    return contact;
}

} // namespace Platform::Contacts
