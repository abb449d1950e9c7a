#pragma once

#include "LIB/FileEngine/FileItemVirtual.h"

namespace Corvane::LIB::FileEngine {

// The music library: its "audio" files.
class FileItemVirtualMusic : public FileItemVirtual {
public:
    // The root over the library folder.
    FileItemVirtualMusic();
    // A file found in the library.
    explicit FileItemVirtualMusic(StorageItemPtr item);

    bool isAllowedType(const std::optional<QString> &type) const override;
    std::shared_ptr<Platform::Storage::StorageFolder> VirtualFolder() const override;
    QString InternalName() const override;

protected:
    FileItemPtr createNewInstance(const StorageItemPtr &child) override;
};

} // namespace Corvane::LIB::FileEngine
