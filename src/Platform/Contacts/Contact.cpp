/*
 * Holds one contact's stored card and a pending name, and builds the card to save from both. The
 * fields are read and written under the contact's lock; a new name stays apart from the card until
 * stored() takes over the saved bytes and clears it.
 */
#include "Platform/Contacts/Contact.h"

#include "Platform/Contacts/VCardReader.h"
#include "Platform/Contacts/VCardWriter.h"

namespace Platform::Contacts {

QString Contact::Id() const {
    std::lock_guard guard(m_lock);
    return m_id;
}

QString Contact::ContactListId() const {
    std::lock_guard guard(m_lock);
    return m_listId;
}

QString Contact::DisplayName() const {
    std::lock_guard guard(m_lock);
    return m_newName ? *m_newName : m_cardName;
}

void Contact::SetDisplayName(const QString &name) {
    std::lock_guard guard(m_lock);
    m_newName = name;
}

// Id() has released the lock before cardFor() takes it; the mutex is not recursive, so the two
// must not nest.
QByteArray Contact::VCard() const { return cardFor(Id()); }

QByteArray Contact::cardFor(const QString &id) const {
    std::lock_guard guard(m_lock);
    if (m_card.isEmpty())
        return VCardWriter::NewCard(id, m_newName.value_or(QString()));
    // Setting the name the card already has leaves its bytes untouched.
    if (m_newName && *m_newName != m_cardName)
        return VCardWriter::WithDisplayName(m_card, *m_newName);
    return m_card;
}

void Contact::stored(const QString &id, const QString &listId, const QByteArray &card) {
    const QString name = VCardReader::DisplayName(card);
    std::lock_guard guard(m_lock);
    m_id = id;
    m_listId = listId;
    m_card = card;
    m_cardName = name;
    m_newName.reset();
}

} // namespace Platform::Contacts
