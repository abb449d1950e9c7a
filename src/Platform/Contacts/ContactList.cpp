/*
 * Keeps one address book as a folder: contacts in .vcf files named by their ids, the list's name
 * and access settings in two small files. load() and Save() move the settings between those files
 * and the fields under m_lock, so a setter reaches the disk only at Save(). Save, Delete,
 * SaveContact and DeleteContact pass beginChange() before they touch the disk, which stops
 * cancelled calls and read-only lists. A contact saved here records this list's id, which later
 * decides whether its file is reused.
 */
#include "Platform/Contacts/ContactList.h"

#include <cerrno>
#include <unistd.h>

#include <QFile>
#include <QUuid>

#include "Platform/Contacts/Contact.h"
#include "Platform/Contacts/ContactReader.h"
#include "Platform/Errors.h"
#include "Platform/Storage/Posix.h"

namespace Platform::Contacts {

using Storage::Posix;

namespace {

const QString kDisplayNameFile = QStringLiteral("displayname");
// Our own record of the access settings; vdir readers look only at .vcf files and "displayname".
const QString kAccessFile = QStringLiteral("ostrel-access");
const QString kExtension = QStringLiteral(".vcf");

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace

// The display name starts out as the source name. It is copied from m_source, as the parameter has
// been moved from by then, and so relies on m_source being declared before m_displayName.
ContactList::ContactList(QString folder, QString id, QString sourceDisplayName, bool readOnly)
    : m_folder(std::move(folder)), m_id(std::move(id)), m_source(std::move(sourceDisplayName)), m_readOnly(readOnly),
      m_displayName(m_source) {}

void ContactList::load() {
    // A list without these files keeps its defaults.
    const auto readIfThere = [this](const QString &name) {
        try {
            return Posix::ReadRegularFile(Posix::ChildPath(m_folder, name), "ContactList");
        } catch (const IOException &) {
            return QByteArray();
        }
    };
    const QString name = QString::fromUtf8(readIfThere(kDisplayNameFile)).trimmed();
    const QByteArray access = readIfThere(kAccessFile);
    std::lock_guard guard(m_lock);
    if (!name.isEmpty())
        m_displayName = name;
    for (const QByteArray &line : access.split('\n')) {
        bool ok = false;
        // For "read=2", indexOf gives 4 and the text from position 5 on parses as 2. A line
        // without "=" is parsed whole and then matches neither prefix below.
        int value = line.mid(line.indexOf('=') + 1).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // Only a value in range is cast to the enum; with any other the field stays as it was.
        if (line.startsWith("read=") && value >= 0 && value <= 3)
            m_read = ContactListOtherAppReadAccess(value);
        else if (line.startsWith("write=") && value >= 0 && value <= 2)
            m_write = ContactListOtherAppWriteAccess(value);
    }
}

QString ContactList::DisplayName() const { return locked(m_displayName); }

void ContactList::SetDisplayName(const QString &name) { setLocked(m_displayName, name); }

ContactListOtherAppReadAccess ContactList::OtherAppReadAccess() const { return locked(m_read); }

void ContactList::SetOtherAppReadAccess(ContactListOtherAppReadAccess access) { setLocked(m_read, access); }

ContactListOtherAppWriteAccess ContactList::OtherAppWriteAccess() const { return locked(m_write); }

void ContactList::SetOtherAppWriteAccess(ContactListOtherAppWriteAccess access) { setLocked(m_write, access); }

void ContactList::beginChange(const char *where, const CancellationToken &canc) const {
    canc.ThrowIfCancellationRequested();
    if (m_readOnly)
        throw InvalidOperationException(
            QStringLiteral("%1 - The contact list \"%2\" is read-only.").arg(QLatin1String(where), m_id));
}

void ContactList::Save(const CancellationToken &canc) {
    static const char where[] = "ContactList::Save";
    beginChange(where, canc);
    QString name;
    QByteArray access;
    {
        // Name and access settings are copied under one lock and written after it is released, so
        // readers do not wait for the disk.
        std::lock_guard guard(m_lock);
        name = m_displayName;
        access = "read=" + QByteArray::number(int(m_read)) + "\nwrite=" + QByteArray::number(int(m_write)) + "\n";
    }
    // The file holds the name as one line, so line breaks within it become blanks.
    name.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    Posix::WriteAtomically(m_folder, kDisplayNameFile, name.toUtf8() + '\n', true, where);
    Posix::WriteAtomically(m_folder, kAccessFile, access, true, where);
}

void ContactList::Delete(const CancellationToken &canc) {
    static const char where[] = "ContactList::Delete";
    beginChange(where, canc);
    Posix::RemoveTree(m_folder, canc, where);
}

std::shared_ptr<Contact> ContactList::GetContact(const QString &id, const CancellationToken &canc) {
    canc.ThrowIfCancellationRequested();
    // An id that is no file name names no contact (and never a path).
    if (!Posix::IsValidName(id + kExtension))
        return nullptr;
    const QString path = Posix::ChildPath(m_folder, id + kExtension);
    if (!QFile::exists(path))
        return nullptr;
    // Null as well when the file is there but holds no card.
    return ContactReader::ReadFile(path, id, m_id);
}

void ContactList::SaveContact(const std::shared_ptr<Contact> &contact, const CancellationToken &canc) {
    static const char where[] = "ContactList::SaveContact";
    if (!contact)
        throw ArgumentNullException(QStringLiteral("contact"));
    beginChange(where, canc);
    // A contact that was never saved, or that belongs to another list, gets a fresh id and so a
    // file of its own; one with id "a" from this list goes back to "a.vcf".
    const bool known = contact->ContactListId() == m_id && !contact->Id().isEmpty();
    const QString id = known ? contact->Id() : newId();
    const QByteArray card = contact->cardFor(id);
    Posix::WriteAtomically(m_folder, id + kExtension, card, known, where);
    // Reached only when the write did not raise, so a failed save keeps the pending name and the
    // old ids.
    contact->stored(id, m_id, card);
}

void ContactList::DeleteContact(const std::shared_ptr<Contact> &contact, const CancellationToken &canc) {
    static const char where[] = "ContactList::DeleteContact";
    if (!contact)
        throw ArgumentNullException(QStringLiteral("contact"));
    beginChange(where, canc);
    const QString name = contact->Id() + kExtension;
    Posix::CheckName(name, where);
    if (contact->ContactListId() != m_id)
        throw ArgumentException(QStringLiteral("%1 - The contact is not in this list.").arg(QLatin1String(where)));
    const QString path = Posix::ChildPath(m_folder, name);
    // A file that is already gone fails here too. The contact object keeps its ids after the
    // deletion, so saving it again uses the same file name.
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        Posix::Raise(where, QStringLiteral("Cannot delete"), path, errno);
}

std::shared_ptr<ContactReader> ContactList::GetContactReader() const {
    return std::make_shared<ContactReader>(m_folder, m_id);
}

} // namespace Platform::Contacts
