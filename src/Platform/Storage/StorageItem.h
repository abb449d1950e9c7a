#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <QString>

#include "Platform/CancellationToken.h"
#include "Platform/Storage/StorageTypes.h"

namespace Platform::Storage {

class StorageFolder;

// A file or folder of the local file system, addressed by its absolute path. Every item knows
// the root it was reached from (a library, a mounted drive, a picked folder): parent lookups stop
// there. Calls block; those that take a token raise the cancelled error at once when it is already
// cancelled. Failures are raised (IOException with the system's text, ArgumentException for a
// name that is not one).
class StorageItem : public std::enable_shared_from_this<StorageItem> {
public:
    virtual ~StorageItem() = default;
    StorageItem(const StorageItem &) = delete;
    StorageItem &operator=(const StorageItem &) = delete;

    virtual bool IsFolder() const = 0;
    bool IsFile() const { return !IsFolder(); }

    virtual QString Name() const;
    QString Path() const;
    QString RootPath() const;
    virtual QString DisplayName() const { return Name(); }

    // ReadOnly when the mode bits grant no write at all (a fact of the item, so it holds for root
    // too); Directory for folders.
    virtual uint32_t Attributes() const;
    // Size of a regular file (0 for anything else) and the modification time, from stat.
    virtual BasicProperties GetBasicProperties(const CancellationToken &canc = {}) const;
    // The properties as they were when a folder listing (GetItems) read this item; absent for an
    // item that came from elsewhere, or that could not be looked at then.
    const std::optional<BasicProperties> &ListedProperties() const { return m_listed; }

    // Renames within the same folder; never replaces an existing entry.
    virtual void Rename(const QString &name, const CancellationToken &canc = {});
    // Moves the item to path (in another folder) by a rename, which keeps it as it is and never
    // replaces an existing entry (that raises). False, with nothing changed, where a rename cannot
    // take it there but a copy still might: path lies on another mount, or the item may not be
    // taken out of its folder (which a copy can read).
    bool MoveTo(const QString &path, const CancellationToken &canc = {});
    // Gives the item the modification time of source, to the nanosecond (a file moved by a copy).
    void SetDateModifiedOf(const StorageItem &source);
    virtual void Delete(StorageDeleteOption option = StorageDeleteOption::Default,
                        const CancellationToken &canc = {});
    // The folder holding this item, null when the item is its own root.
    virtual std::shared_ptr<StorageFolder> GetParent(const CancellationToken &canc = {}) const;

    // The same entry of the file system (or both the removable-devices folder).
    bool IsEqual(const std::shared_ptr<const StorageItem> &other) const;

protected:
    StorageItem(QString path, QString root);
    void checkReal(const char *where) const;

private:
    // The item is now at path.
    void movedTo(const QString &path);

    friend class StorageFolder; // its listing hands the properties it read to the items it makes
    mutable std::mutex m_lock; // path and root change on rename while other threads read them
    QString m_path;
    QString m_root;
    std::optional<BasicProperties> m_listed; // set once, before the item is handed out
};

} // namespace Platform::Storage
