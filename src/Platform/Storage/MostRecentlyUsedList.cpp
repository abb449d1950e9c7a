/*
 * Keeps the list as one JSON text in a settings container and holds no copy of it between calls.
 * Each operation on the list takes listLock, loads the whole text into Stored entries and, where
 * it changes something, saves the whole array again. The array order is the order of use, so
 * moving an entry to the front is what marks it as used. load and save take no lock themselves:
 * their callers must hold it, and must not take it twice, since the mutex is not recursive.
 */
#include "Platform/Storage/MostRecentlyUsedList.h"

#include <algorithm>
#include <mutex>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "Platform/Errors.h"
#include "Platform/Storage/StorageFolder.h"

namespace Platform::Storage {

namespace {
const QString kContainer = QStringLiteral("AccessCache");
const QString kKey = QStringLiteral("MostRecentlyUsedList");
// Shared by all handles: two handles on the same stored list must not interleave a load and a save.
std::mutex listLock;
} // namespace

std::shared_ptr<MostRecentlyUsedList> MostRecentlyUsedList::Default() {
    return std::make_shared<MostRecentlyUsedList>(LocalSettings::root().CreateContainer(kContainer));
}

MostRecentlyUsedList::MostRecentlyUsedList(LocalSettings container) : m_container(std::move(container)) {}

std::vector<MostRecentlyUsedList::Stored> MostRecentlyUsedList::load() const {
    std::vector<Stored> entries;
    const std::optional<QString> text = m_container.valueAs<QString>(kKey);
    if (!text)
        return entries;
    // Text that does not parse gives a null document with an empty array, so it reads as an empty
    // list.
    for (const QJsonValue &value : QJsonDocument::fromJson(text->toUtf8()).array()) {
        const QJsonObject o = value.toObject();
        Stored entry{o.value(QStringLiteral("token")).toString(), o.value(QStringLiteral("path")).toString(),
                     o.value(QStringLiteral("metadata")).toString()};
        // An entry lacking its token or path could be neither looked up nor opened. Skipped here,
        // it is gone from the settings after the next save; empty metadata is allowed.
        if (!entry.token.isEmpty() && !entry.path.isEmpty())
            entries.push_back(entry);
    }
    return entries;
}

void MostRecentlyUsedList::save(const std::vector<Stored> &entries) const {
    QJsonArray array;
    for (const Stored &e : entries)
        array.append(QJsonObject{{QStringLiteral("token"), e.token},
                                 {QStringLiteral("path"), e.path},
                                 {QStringLiteral("metadata"), e.metadata}});
    m_container.insert(kKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

QString MostRecentlyUsedList::Add(const std::shared_ptr<StorageFolder> &folder, const QString &metadata) {
    if (!folder)
        throw ArgumentNullException(QStringLiteral("folder"));
    if (folder->Path().isEmpty())
        throw ArgumentException(
            QStringLiteral("MostRecentlyUsedList::Add - The removable-devices folder cannot be added."));
    std::lock_guard guard(listLock);
    std::vector<Stored> entries = load();
    Stored entry{QUuid::createUuid().toString(QUuid::WithoutBraces), folder->Path(), metadata};
    // A folder already listed under exactly this path keeps its token, so tokens handed out
    // earlier still work, but takes the new metadata, even when that is empty.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->path == entry.path) {
            entry.token = it->token;
            entries.erase(it);
            break;
        }
    }
    entries.insert(entries.begin(), entry);
    // With 25 entries stored, a new folder makes 26 and the last one is cut off; a folder that was
    // already listed was erased first, so the count stays 25.
    if (entries.size() > size_t(MaximumItemsAllowed))
        entries.resize(MaximumItemsAllowed);
    save(entries);
    return entry.token;
}

void MostRecentlyUsedList::Remove(const QString &token) {
    std::lock_guard guard(listLock);
    std::vector<Stored> entries = load();
    std::erase_if(entries, [&](const Stored &e) { return e.token == token; });
    save(entries);
}

bool MostRecentlyUsedList::ContainsItem(const QString &token) const {
    std::lock_guard guard(listLock);
    for (const Stored &e : load())
        if (e.token == token)
            return true;
    return false;
}

std::vector<AccessListEntry> MostRecentlyUsedList::Entries() const {
    std::lock_guard guard(listLock);
    std::vector<AccessListEntry> out;
    for (const Stored &e : load())
        out.push_back({e.token, e.metadata});
    return out;
}

std::shared_ptr<StorageFolder> MostRecentlyUsedList::GetFolder(const QString &token, AccessCacheOptions options,
                                                               const CancellationToken &canc) {
    canc.ThrowIfCancellationRequested();
    QString path;
    {
        // The lock covers only the lookup and reordering, so a slow drive does not hold up other
        // users of the list. The new order is therefore saved even when getting the folder then
        // fails.
        std::lock_guard guard(listLock);
        std::vector<Stored> entries = load();
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Stored &e) { return e.token == token; });
        if (it == entries.end())
            throw ArgumentException(
                QStringLiteral("MostRecentlyUsedList::GetFolder - No entry has the token \"%1\".").arg(token));
        path = it->path;
        if (options != AccessCacheOptions::SuppressAccessTimeUpdate && it != entries.begin()) {
            Stored entry = *it;
            entries.erase(it);
            entries.insert(entries.begin(), entry);
            save(entries);
        }
    }
    return StorageFolder::GetFolderFromPath(path, canc);
}

} // namespace Platform::Storage
