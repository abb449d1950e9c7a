#pragma once

#include <memory>
#include <vector>
#include <QString>

#include "Platform/CancellationToken.h"
#include "Platform/LocalSettings.h"

namespace Platform::Storage {

class StorageFolder;

struct AccessListEntry {
    QString Token;
    QString Metadata;
};

enum class AccessCacheOptions { None = 0, SuppressAccessTimeUpdate = 8 };

// The application's most-recently-used list of folders the user picked: each entry is a token
// for a folder path, most recently used first. Kept in the local settings, so tokens stay valid
// across runs while their entries remain. Safe from any thread, also through several handles at once
// (every item asks for the default list anew): one lock serialises every read-modify-write.
class MostRecentlyUsedList {
public:
    static constexpr int MaximumItemsAllowed = 25;

    // The application's list (in its local settings).
    static std::shared_ptr<MostRecentlyUsedList> Default();
    explicit MostRecentlyUsedList(LocalSettings container);

    // Adds the folder first in the list and returns its token (the token it already has when it
    // is in the list). Beyond MaximumItemsAllowed the least recently used entry goes.
    QString Add(const std::shared_ptr<StorageFolder> &folder, const QString &metadata = QString());
    void Remove(const QString &token);
    bool ContainsItem(const QString &token) const;
    std::vector<AccessListEntry> Entries() const;
    // The folder of the token; raises an argument error for a token not in the list and the
    // storage failure when the folder can no longer be had. Unless suppressed, the entry becomes
    // the most recently used.
    std::shared_ptr<StorageFolder> GetFolder(const QString &token, AccessCacheOptions options = AccessCacheOptions::None,
                                             const CancellationToken &canc = {});

private:
    struct Stored {
        QString token;
        QString path;
        QString metadata;
    };
    std::vector<Stored> load() const;
    void save(const std::vector<Stored> &entries) const;

    LocalSettings m_container;
};

} // namespace Platform::Storage
