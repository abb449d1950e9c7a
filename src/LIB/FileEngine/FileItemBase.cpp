/*
 * Lists a local folder page by page and creates subfolders in it, giving null from both calls when
 * folder() yields nothing.
 */
#include "LIB/FileEngine/FileItemBase.h"

#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::LIB::FileEngine {

FileListingPtr FileItemBase::GetListing(const Platform::CancellationToken &canc) {
    auto here = folder();
    if (!here)
        return nullptr;
    // The first lambda fetches one page of at most 100 items; the second goes through the virtual
    // createNewInstance, so the subclass decides which class each child gets.
    return pagedListing(
        canc, ITEMS_PER_LOOP, [&](uint32_t start, uint32_t count) { return here->GetItems(start, count, canc); },
        [this](const StorageItemPtr &child) { return createNewInstance(child); });
}

FileItemPtr FileItemBase::CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                                       const std::any &) {
    auto here = folder();
    if (!name || name->isEmpty() || !here)
        return nullptr;
    auto created = here->CreateFolder(*name, Platform::Storage::CreationCollisionOption::FailIfExists, canc);
    if (!created)
        return nullptr;
    return std::make_shared<FileItemBaseLocal>(created);
}

} // namespace Corvane::LIB::FileEngine
