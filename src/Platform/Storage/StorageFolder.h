#pragma once

#include <memory>
#include <mutex>
#include <vector>
#include <QString>

#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFileQueryResult.h"
#include "Platform/Storage/StorageItem.h"

namespace Platform::Storage {

class StorageFolder : public StorageItem {
public:
    // An existing folder; it is its own root (a picked folder, a library, a drive).
    static std::shared_ptr<StorageFolder> GetFolderFromPath(const QString &path, const CancellationToken &canc = {});
    // The folder of path as an item below root (root must hold path).
    static std::shared_ptr<StorageFolder> FromPath(const QString &path, const QString &root);
    // The removable-devices folder: no path of its own; it lists the mounted volumes.
    static std::shared_ptr<StorageFolder> RemovableDevices();

    bool IsFolder() const override { return true; }
    bool IsRemovableDevices() const { return m_removable; }
    QString Name() const override;

    std::shared_ptr<StorageFile> CreateFile(const QString &name, CreationCollisionOption option,
                                            const CancellationToken &canc = {});
    // A file of that name that appears only once its content is whole: nothing is made now, but a
    // taken name is refused now, as FailIfExists refuses it. Its ReadWrite stream writes it
    // unnamed and names it when the write commits (failing then if the name was taken meanwhile).
    std::shared_ptr<StorageFile> CreateFileOnCommit(const QString &name, const CancellationToken &canc = {});
    // FailIfExists or GenerateUniqueName; a folder is never replaced.
    std::shared_ptr<StorageFolder> CreateFolder(const QString &name, CreationCollisionOption option,
                                                const CancellationToken &canc = {});
    // A file (not a folder) of that name; raises when there is none.
    std::shared_ptr<StorageFile> GetFile(const QString &name, const CancellationToken &canc = {});
    // The entry of that name, folder or file; raises when there is none.
    std::shared_ptr<StorageItem> GetItem(const QString &name, const CancellationToken &canc = {});
    // Up to count entries from index start. A call with start 0 takes a new snapshot of the folder
    // (sorted by name); later calls page through that snapshot, so entries neither repeat nor go
    // missing while the folder changes. Past the end the page is empty. Only real folders (not
    // symbolic links to folders) are folders; a link is an item of its own (a file).
    std::vector<std::shared_ptr<StorageItem>> GetItems(uint32_t start, uint32_t count,
                                                       const CancellationToken &canc = {});

    bool AreQueryOptionsSupported(const QueryOptions &options) const;
    bool IsCommonFileQuerySupported(CommonFileQuery query) const;
    std::shared_ptr<StorageFileQueryResult> CreateFileQueryWithOptions(const QueryOptions &options);
    std::shared_ptr<StorageFileQueryResult> CreateFileQuery(CommonFileQuery query);

    uint32_t Attributes() const override;
    BasicProperties GetBasicProperties(const CancellationToken &canc = {}) const override;

    StorageFolder(QString path, QString root, bool removable = false);

private:
    struct Entry {
        QString name;
        bool folder;
        std::optional<BasicProperties> properties{};
    };
    std::shared_ptr<StorageItem> child(const Entry &entry) const;
    std::vector<Entry> snapshot() const;

    const bool m_removable;
    std::mutex m_pageLock;
    std::vector<std::shared_ptr<StorageItem>> m_pages; // the snapshot GetItems pages through
};

} // namespace Platform::Storage
