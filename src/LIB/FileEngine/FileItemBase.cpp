#include "LIB/FileEngine/FileItemBase.h"

#include "LIB/FileEngine/FileItemBaseLocal.h"
#include "LIB/FileEngine/FileListing.h"
#include "Platform/Storage/StorageFolder.h"

namespace Corvane::LIB::FileEngine {

FileListingPtr FileItemBase::GetListing(const Platform::CancellationToken &canc) {
    auto here = folder();
    if (!here)
        return nullptr;
    auto listing = std::make_shared<FileListing>();
    if (canc.IsCancellationRequested())
        return listing;
    uint32_t start = 0;
    for (;;) {
        const auto page = here->GetItems(start, ITEMS_PER_LOOP, canc);
        if (canc.IsCancellationRequested())
            break;
        for (const auto &child : page)
            if (child)
                listing->append(createNewInstance(child));
        start += uint32_t(page.size());
        if (page.empty() || canc.IsCancellationRequested())
            break;
    }
    return listing;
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
