#pragma once

#include <QByteArray>
#include <QString>

namespace Platform::Contacts {

// The few cards the store writes itself; a card it was given is otherwise kept byte for byte.
class VCardWriter {
public:
    // A vCard 3.0 card of that UID and formatted name.
    static QByteArray NewCard(const QString &uid, const QString &name);
    // The card with its FN replaced (or added after VERSION), in the card's own version and line
    // ending; every other byte stays as it was.
    static QByteArray WithDisplayName(const QByteArray &card, const QString &name);
    // The card with a UID (added after VERSION) when it has none; a card with one is returned as
    // it is. Address-book programs (khard, vdirsyncer) pass over a card without a UID.
    static QByteArray WithUid(const QByteArray &card, const QString &uid);
};

} // namespace Platform::Contacts
