/*
 * Lists a folder's contact files once, at construction, then reads them in batches. m_next walks
 * through that list of ids, so each id is tried once and files added later are not seen.
 */
#include "Platform/Contacts/ContactReader.h"

#include <QDir>

#include "Platform/Contacts/Contact.h"
#include "Platform/Contacts/VCardReader.h"
#include "Platform/Errors.h"
#include "Platform/Storage/Posix.h"

namespace Platform::Contacts {

using Storage::Posix;

// The scan uses m_folder because the parameter has been moved from, so m_folder must be declared
// before m_files.
ContactReader::ContactReader(QString folder, QString listId)
    : m_folder(std::move(folder)), m_listId(std::move(listId)), m_files(ContactIds(m_folder)) {}

QStringList ContactReader::ContactIds(const QString &folder) {
    QStringList ids;
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        // "ann.vcf" gives the id "ann"; names starting with a dot, a bare ".vcf" among them, are
        // left out.
        if (name.size() > 4 && name.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) && !name.startsWith('.'))
            ids.append(name.left(name.size() - 4));
    }
    return ids;
}

std::shared_ptr<Contact> ContactReader::ReadFile(const QString &path, const QString &id, const QString &listId) {
    const QByteArray data = Posix::ReadRegularFile(path, "ContactReader::ReadBatch");
    if (VCardReader::Split(data).isEmpty())
        return nullptr;
    auto contact = std::make_shared<Contact>();
    // The whole file is kept, not only its first card.
    contact->stored(id, listId, data);
    return contact;
}

// Files that give no contact do not count towards the batch, so an empty batch means that no ids
// are left.
std::vector<std::shared_ptr<Contact>> ContactReader::ReadBatch(const CancellationToken &canc) {
    canc.ThrowIfCancellationRequested();
    std::vector<std::shared_ptr<Contact>> batch;
    while (m_next < m_files.size() && batch.size() < size_t(BatchSize)) {
        const QString id = m_files[m_next++];
        // A file may be gone since the reader was made, or be something no card can be read from.
        try {
            const QString path = Posix::ChildPath(m_folder, id + QStringLiteral(".vcf"));
            if (auto contact = ReadFile(path, id, m_listId))
                batch.push_back(std::move(contact));
        } catch (const IOException &) {
        }
    }
    return batch;
}

} // namespace Platform::Contacts
