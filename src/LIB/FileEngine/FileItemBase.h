#pragma once

#include "LIB/FileEngine/FileItemAbs.h"

namespace Corvane::LIB::FileEngine {

// The plain local items (picked folders, drives and what lies below them): listed page by page, so
// that a large folder arrives in bounded pieces and cancellation is honoured between them.
class FileItemBase : public FileItemAbs {
public:
    static constexpr uint32_t ITEMS_PER_LOOP = 100;

    using FileItemAbs::FileItemAbs;

    // Null for a file; a cancelled listing holds the pages received so far.
    FileListingPtr GetListing(const Platform::CancellationToken &canc) override;
    // Always a FileItemBaseLocal over the new folder, whatever the class of this item.
    FileItemPtr CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                             const std::any &parameter) override;
};

} // namespace Corvane::LIB::FileEngine
