/*
 * Builds the local pane from two sources: fixed items handed to the base class at construction,
 * and the picked folders in the access list, read anew at each GetListing. CreateFolder adds a
 * folder to that access list, so later listings include it for as long as its entry remains and
 * the folder can be opened.
 */
#include "LIB/FileEngine/FileItemContainerLocal.h"

#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "LIB/FileEngine/FileItemBaseRemovable.h"
#include "LIB/FileEngine/FileItemContact.h"
#include "LIB/FileEngine/FileItemVirtualImage.h"
#include "LIB/FileEngine/FileItemVirtualMusic.h"
#include "LIB/FileEngine/FileItemVirtualVideo.h"
#include "Platform/Errors.h"
#include "Platform/Storage/MostRecentlyUsedList.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::LIB::FileEngine {

namespace {
using namespace ::Platform::Storage;
} // namespace

// defaultLocalFileItem runs before the base class is built, so it must not use any member of this
// object.
FileItemContainerLocal::FileItemContainerLocal() : FileItemContainer(QUuid(), defaultLocalFileItem()) {}

FileListing FileItemContainerLocal::defaultLocalFileItem() {
    return FileListing{std::make_shared<FileItemBaseRemovable>(), std::make_shared<FileItemVirtualImage>(),
                       std::make_shared<FileItemVirtualMusic>(), std::make_shared<FileItemVirtualVideo>(),
                       std::make_shared<FileItemContact>()};
}

bool FileItemContainerLocal::CanCreateFolder() const { return true; }

FileListingPtr FileItemContainerLocal::GetListing(const Platform::CancellationToken &canc) {
    FileListingPtr listing = FileItemContainer::GetListing(canc);
    // The result is not needed here: after a cancellation the listing still holds the fixed items
    // and the folders added so far.
    RetrieveListing(canc, *listing);
    return listing;
}

// Appends to the caller's listing without clearing it. True means that every entry was tried, even
// if some were left out; false means cancelled.
bool FileItemContainerLocal::RetrieveListing(const Platform::CancellationToken &canc, FileListing &listing) {
    if (canc.IsCancellationRequested())
        return false;
    auto access = MostRecentlyUsedList::Default();
    for (const AccessListEntry &entry : access->Entries()) {
        // A folder deleted or unmounted since it was picked is left out; the others still show.
        try {
            // Listing a folder does not count as using it, so its access time in the list stays as
            // it was.
            auto folder = access->GetFolder(entry.Token, AccessCacheOptions::SuppressAccessTimeUpdate, canc);
            if (folder)
                listing.append(std::make_shared<FileItemBaseLocal>(folder, entry.Token));
        } catch (const Platform::Exception &) {
        }
        if (canc.IsCancellationRequested())
            return false;
    }
    return true;
}

FileItemPtr FileItemContainerLocal::CreateFolder(const Platform::CancellationToken &,
                                                 const std::optional<QString> &name, const std::any &parameter) {
    // Nothing is created on disk here: the folder already exists and arrives in parameter, so a
    // call that gives a name is turned down.
    if (name)
        return nullptr;
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing; the caller must store exactly this shared_ptr type.
    const auto *picked = std::any_cast<std::shared_ptr<StorageFolder>>(&parameter);
    if (!picked || !*picked)
        return nullptr;
    // The folder is registered first because the new root is named after the token that Add
    // returns.
    const QString token = MostRecentlyUsedList::Default()->Add(*picked);
    return std::make_shared<FileItemBaseLocal>(*picked, token);
}

} // namespace Corvane::LIB::FileEngine
