#pragma once

#include "LIB/FileEngine/FileItemBase.h"

namespace Corvane::LIB::FileEngine {

// The removable-devices root, the mounted volumes (drives) in it, and everything on them.
class FileItemBaseRemovable : public FileItemBase {
public:
    // The root over the platform's removable-devices folder.
    FileItemBaseRemovable();
    explicit FileItemBaseRemovable(StorageItemPtr item);

    bool IsRoot() const override;
    // A mounted volume: the folder that is its own root (on this platform the drive letter of the
    // original is the volume's mount point).
    bool IsDriveRoot() const;
    // Whether the drive this item lies on is still mounted where it was (the root: always). Once it
    // is not, its mount point is a bare folder of the internal disk: the item neither lists nor
    // creates anything there.
    bool IsDriveMounted() const;
    // The root: U+0000 "fsys_removable"; a drive: U+0000 + its name, shown by its display name.
    QString Name() const override;
    QString Icon() const override;
    bool CanCreateFolder() const override;
    bool CanCreateFile() const override;
    bool CanDelete() const override;
    bool Delete(const Platform::CancellationToken &canc) override;
    // An item of a drive that is no longer mounted raises an I/O error instead.
    FileListingPtr GetListing(const Platform::CancellationToken &canc) override;
    FileItemPtr CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                             const std::any &parameter) override;
    FileItemPtr CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &info) override;

protected:
    FileItemPtr createNewInstance(const StorageItemPtr &child) override;

private:
    // Raises the I/O error of operation when the drive is no longer mounted.
    void requireDrive(const char *operation) const;
};

} // namespace Corvane::LIB::FileEngine
