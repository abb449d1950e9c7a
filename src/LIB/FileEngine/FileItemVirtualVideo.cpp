/*
 * Ties the shared library item to the videos folder and the video category, leaving the listing
 * and creation steps to FileItemVirtual.
 */
#include "LIB/FileEngine/FileItemVirtualVideo.h"

#include "LIB/FileEngine/FileTypeManager.h"
#include "Platform/Storage/KnownFolders.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::LIB::FileEngine {

FileItemVirtualVideo::FileItemVirtualVideo() : FileItemVirtual(Platform::Storage::KnownFolders::VideosLibrary()) {}

FileItemVirtualVideo::FileItemVirtualVideo(StorageItemPtr item) : FileItemVirtual(std::move(item)) {}

bool FileItemVirtualVideo::isAllowedType(const std::optional<QString> &type) const {
    return type == FileTypeManager::VIDEO_KEY;
}

std::shared_ptr<Platform::Storage::StorageFolder> FileItemVirtualVideo::VirtualFolder() const {
    return Platform::Storage::KnownFolders::VideosLibrary();
}

QString FileItemVirtualVideo::InternalName() const { return QStringLiteral("videos"); }

// Children are of this same class, so a listed file answers IsRoot by comparing itself with the
// videos folder, and its own type test uses the "video" key.
FileItemPtr FileItemVirtualVideo::createNewInstance(const StorageItemPtr &child) {
    return std::make_shared<FileItemVirtualVideo>(child);
}

} // namespace Corvane::LIB::FileEngine
