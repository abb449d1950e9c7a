#pragma once

#include "LIB/FileEngine/FileItemVirtual.h"

namespace Corvane::LIB::FileEngine {

// The videos library: its "video" files.
class FileItemVirtualVideo : public FileItemVirtual {
public:
    // The root over the library folder.
    FileItemVirtualVideo();
    // A file found in the library.
    explicit FileItemVirtualVideo(StorageItemPtr item);

    bool isAllowedType(const std::optional<QString> &type) const override;
    std::shared_ptr<Platform::Storage::StorageFolder> VirtualFolder() const override;
    QString InternalName() const override;

protected:
    FileItemPtr createNewInstance(const StorageItemPtr &child) override;
};

} // namespace Corvane::LIB::FileEngine
