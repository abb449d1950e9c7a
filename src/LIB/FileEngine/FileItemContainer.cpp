/*
 * Stands for a fixed set of children under one identifier and answers most other questions with
 * constants. GetListing hands out the children given at construction, while creating, deleting,
 * reading and writing are turned down with null or false. A subclass can override these calls and
 * build on the base listing.
 */
#include "LIB/FileEngine/FileItemContainer.h"

namespace Corvane::LIB::FileEngine {

// Null entries are kept in list as they come; GetListing is what filters them.
FileItemContainer::FileItemContainer(const QUuid &uid, const std::optional<FileListing> &list)
    : uid(uid), list(list.value_or(FileListing())) {}

bool FileItemContainer::IsRoot() const { return true; }

QString FileItemContainer::Name() const { return uid.toString(QUuid::WithoutBraces); }

QString FileItemContainer::URI() const { return Name(); }

bool FileItemContainer::IsPath() const { return true; }

QDateTime FileItemContainer::Modified() const { return MinimumDate(); }

int64_t FileItemContainer::Size() const { return -1; }

std::optional<QString> FileItemContainer::Attrib() const { return std::nullopt; }

bool FileItemContainer::CanCreateFolder() const { return false; }

bool FileItemContainer::CanCreateFile() const { return false; }

bool FileItemContainer::CanDelete() const { return false; }

// Rename has no override here, so the request goes to the inherited one.
bool FileItemContainer::CanRename() const { return true; }

FileListingPtr FileItemContainer::GetListing(const Platform::CancellationToken &) {
    auto listing = std::make_shared<FileListing>();
    // An upper bound: for a, null, b it reserves three places and fills two.
    listing->reserve(list.size());
    for (const FileItemPtr &item : list)
        if (item)
            listing->append(item);
    return listing;
}

bool FileItemContainer::Exists(const Platform::CancellationToken &) { return true; }

FileItemPtr FileItemContainer::CreateFolder(const Platform::CancellationToken &, const std::optional<QString> &,
                                            const std::any &) {
    return nullptr;
}

FileItemPtr FileItemContainer::CreateFile(const Platform::CancellationToken &, const FileItemPtr &) {
    return nullptr;
}

bool FileItemContainer::Delete(const Platform::CancellationToken &) { return false; }

std::unique_ptr<Platform::ByteStream> FileItemContainer::openForRead(const Platform::CancellationToken &) {
    return nullptr;
}

std::unique_ptr<Platform::ByteStream> FileItemContainer::openToWrite(const Platform::CancellationToken &) {
    return nullptr;
}

} // namespace Corvane::LIB::FileEngine
