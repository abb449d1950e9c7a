#pragma once

#include "LIB/FileEngine/FileItemVirtual.h"

namespace Corvane::LIB::FileEngine {

// The pictures library: its "image" files.
class FileItemVirtualImage : public FileItemVirtual {
public:
    // The root over the library folder.
    FileItemVirtualImage();
    // A file found in the library.
    explicit FileItemVirtualImage(StorageItemPtr item);

    bool isAllowedType(const std::optional<QString> &type) const override;
    std::shared_ptr<Platform::Storage::StorageFolder> VirtualFolder() const override;
    QString InternalName() const override;

protected:
    FileItemPtr createNewInstance(const StorageItemPtr &child) override;
};

} // namespace Corvane::LIB::FileEngine
