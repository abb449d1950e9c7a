#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <QByteArray>
#include <QString>

namespace Platform::Contacts {

// One contact: the card it is stored as (kept byte for byte) and the name it is shown by. A new
// contact has no id until a list saves it.
class Contact {
public:
    Contact() = default;
    Contact(const Contact &) = delete;
    Contact &operator=(const Contact &) = delete;

    QString Id() const;
    QString ContactListId() const;
    // The set name when there is one, else the card's (FN, else N, else ORG).
    QString DisplayName() const;
    // The name the card is saved with (its FN).
    void SetDisplayName(const QString &name);
    // The card as the store holds it; a pending name change is applied.
    QByteArray VCard() const;

private:
    friend class ContactList;
    friend class ContactManager;
    friend class ContactReader;
    // The card to store under id: a card of our own making takes it as its UID.
    QByteArray cardFor(const QString &id) const;
    void stored(const QString &id, const QString &listId, const QByteArray &card);

    mutable std::mutex m_lock;
    QString m_id;
    QString m_listId;
    QByteArray m_card;
    QString m_cardName;
    std::optional<QString> m_newName;
};

} // namespace Platform::Contacts
