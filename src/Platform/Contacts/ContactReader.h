#pragma once

#include <memory>
#include <vector>
#include <QStringList>

#include "Platform/CancellationToken.h"

namespace Platform::Contacts {

class Contact;

// Reads the contacts of one list in batches, over the list's files as they were when the reader
// was made. A file that vanished or holds no card is skipped.
class ContactReader {
public:
    static constexpr int BatchSize = 100;

    ContactReader(QString folder, QString listId);
    // The next batch; empty when all were read.
    std::vector<std::shared_ptr<Contact>> ReadBatch(const CancellationToken &canc = {});

    // The contact stored in the file at path; null when the file holds no card.
    static std::shared_ptr<Contact> ReadFile(const QString &path, const QString &id, const QString &listId);
    // The contact ids of a list folder's .vcf files, by name.
    static QStringList ContactIds(const QString &folder);

private:
    QString m_folder;
    QString m_listId;
    QStringList m_files;
    qsizetype m_next = 0;
};

} // namespace Platform::Contacts
