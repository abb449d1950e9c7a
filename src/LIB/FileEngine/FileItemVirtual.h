#pragma once

#include "LIB/FileEngine/FileItemAbs.h"

namespace Corvane::LIB::FileEngine {

// A media library (pictures, music, videos): its root lists every file of its own category found
// anywhere in the library's tree, as one flat list; the files are the only other items.
class FileItemVirtual : public FileItemAbs {
public:
    static constexpr uint32_t ITEMS_PER_LOOP = 100;

    using FileItemAbs::FileItemAbs;

    bool IsRoot() const override;
    // The root: U+0000 "fsys_" + InternalName.
    QString Name() const override;
    QString Icon() const override;
    bool CanCreateFolder() const override;
    bool CanCreateFile() const override;
    bool CanDelete() const override;
    bool CanRename() const override;
    // Files of the library's own category only.
    bool CanCreateFrom(const FileItem &info) const override;
    FileListingPtr GetListing(const Platform::CancellationToken &canc) override;
    FileItemPtr CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                             const std::any &parameter) override;
    // Only from a source of the library's own category.
    FileItemPtr CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &info) override;

    virtual bool isAllowedType(const std::optional<QString> &type) const = 0;
    // The library folder, obtained anew from the platform at every use.
    virtual std::shared_ptr<Platform::Storage::StorageFolder> VirtualFolder() const = 0;
    virtual QString InternalName() const = 0;
};

} // namespace Corvane::LIB::FileEngine
