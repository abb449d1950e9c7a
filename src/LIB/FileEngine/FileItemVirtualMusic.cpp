/*
 * Supplies the music folder, the audio category and the short name that FileItemVirtual needs for
 * its listing, naming and creation code.
 */
#include "LIB/FileEngine/FileItemVirtualMusic.h"

#include "LIB/FileEngine/FileTypeManager.h"
#include "Platform/Storage/KnownFolders.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::LIB::FileEngine {

FileItemVirtualMusic::FileItemVirtualMusic() : FileItemVirtual(Platform::Storage::KnownFolders::MusicLibrary()) {}

// Takes the item as given: GetListing tests the category only once the object exists, and drops
// its reference if the type is wrong.
FileItemVirtualMusic::FileItemVirtualMusic(StorageItemPtr item) : FileItemVirtual(std::move(item)) {}

bool FileItemVirtualMusic::isAllowedType(const std::optional<QString> &type) const {
    return type == FileTypeManager::AUDIO_KEY;
}

std::shared_ptr<Platform::Storage::StorageFolder> FileItemVirtualMusic::VirtualFolder() const {
    return Platform::Storage::KnownFolders::MusicLibrary();
}

QString FileItemVirtualMusic::InternalName() const { return QStringLiteral("music"); }

FileItemPtr FileItemVirtualMusic::createNewInstance(const StorageItemPtr &child) {
    return std::make_shared<FileItemVirtualMusic>(child);
}

} // namespace Corvane::LIB::FileEngine
