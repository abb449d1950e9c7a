#pragma once

#include "LIB/FileEngine/FileItemBase.h"

namespace Corvane::LIB::FileEngine {

// An ordinary local file or folder, or the root of a folder the user picked. A picked root is named
// U+0000 + its token in the access list, so renaming it only changes the text it is shown by, and
// deleting it only forgets it.
class FileItemBaseLocal : public FileItemBase {
public:
    explicit FileItemBaseLocal(StorageItemPtr item);
    // The root of a picked folder.
    FileItemBaseLocal(StorageItemPtr item, const std::optional<QString> &token);

    bool IsRoot() const override;
    QString Name() const override;
    // "hdd" for a picked root that is the root of a drive (a mount point).
    QString Icon() const override;
    bool CanCreateFolder() const override;
    bool CanCreateFile() const override;
    bool CanDelete() const override;
    bool CanRename() const override;
    bool Exists(const Platform::CancellationToken &canc) override;
    bool Delete(const Platform::CancellationToken &canc) override;

protected:
    FileItemPtr createNewInstance(const StorageItemPtr &child) override;

private:
    const std::optional<QString> name;
    // Whether a picked root is a drive root, looked up once when the root is made (off the UI thread).
    const bool drive = false;
};

} // namespace Corvane::LIB::FileEngine
