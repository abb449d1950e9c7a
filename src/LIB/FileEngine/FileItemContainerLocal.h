#pragma once

#include "LIB/FileEngine/FileItemContainer.h"

namespace Corvane::LIB::FileEngine {

// The root of a local pane: removable devices, the pictures, music and videos libraries, the contact
// store, then one root per folder the user picked (in the access list's order). Every local pane has
// the empty Guid, so they share their view settings.
class FileItemContainerLocal : public FileItemContainer {
public:
    FileItemContainerLocal();

    bool CanCreateFolder() const override;
    // Nothing is created here by name: the create command adds a folder the user picks.
    bool CanCreateFrom(const FileItem &) const override { return false; }
    // The fixed roots, then the picked folders that can still be had.
    FileListingPtr GetListing(const Platform::CancellationToken &canc) override;
    // Adds a picked folder: name absent and parameter the folder (a StorageFolder pointer).
    FileItemPtr CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                             const std::any &parameter) override;

private:
    static FileListing defaultLocalFileItem();
    // False when cancelled (the roots found so far stay), true when the list was walked to its end.
    static bool RetrieveListing(const Platform::CancellationToken &canc, FileListing &listing);
};

} // namespace Corvane::LIB::FileEngine
