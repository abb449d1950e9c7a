/*
 * Binds the shared library item to the pictures folder and the image category. The listing, naming
 * and creation rules come from FileItemVirtual, which calls back into these overrides.
 */
#include "LIB/FileEngine/FileItemVirtualImage.h"

#include "LIB/FileEngine/FileTypeManager.h"
#include "Platform/Storage/KnownFolders.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::LIB::FileEngine {

FileItemVirtualImage::FileItemVirtualImage() : FileItemVirtual(Platform::Storage::KnownFolders::PicturesLibrary()) {}

FileItemVirtualImage::FileItemVirtualImage(StorageItemPtr item) : FileItemVirtual(std::move(item)) {}

// An absent type compares unequal to the key, so it is refused.
bool FileItemVirtualImage::isAllowedType(const std::optional<QString> &type) const {
    return type == FileTypeManager::IMAGE_KEY;
}

std::shared_ptr<Platform::Storage::StorageFolder> FileItemVirtualImage::VirtualFolder() const {
    return Platform::Storage::KnownFolders::PicturesLibrary();
}

// Serves as the root's icon and ends its Name, which becomes U+0000 followed by "fsys_pictures".
QString FileItemVirtualImage::InternalName() const { return QStringLiteral("pictures"); }

FileItemPtr FileItemVirtualImage::createNewInstance(const StorageItemPtr &child) {
    return std::make_shared<FileItemVirtualImage>(child);
}

} // namespace Corvane::LIB::FileEngine
