#pragma once

#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "LIB/FileEngine/BaseNavFileItemBT.h"

namespace Corvane::LIB::FileEngine {

// A file or folder of a device's own file system over Folder Browsing: listed, entered, read,
// written, created and deleted. Listings and folder creation move the client into the folder
// itself; delete, read and write move it to the holding folder and name the object there.
class FileItemBTFTP final : public BaseNavFileItemBT<Bluetooth::Client::BTFTPClient> {
public:
    using BaseNavFileItemBT::BaseNavFileItemBT;

    QString InternalName() const override;
    FileItemPtr createFileItem(const ItemInfo &info, const Path &path) const override;

    bool CanCreateFolder() const override { return true; }
    bool CanCreateFile() const override { return true; }
    bool CanDelete() const override { return !IsRoot(); }
    // Only the root: a display override of its virtual name. The device renames nothing.
    bool CanRename() const override { return IsRoot(); }

    FileListingPtr GetListing(const Platform::CancellationToken &canc) override;
    // parameter is not consulted. A name that is not one plain level gives null, sending nothing.
    FileItemPtr CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                             const std::any &parameter) override;
    // A folder goes by the same request as a file; emptying it first is the caller's concern. The
    // device root is never deleted.
    bool Delete(const Platform::CancellationToken &canc) override;
    // A GET of the object named Name in the holding folder.
    std::unique_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &canc) override;
    // A PUT of an object named Text, with its length when known.
    std::unique_ptr<Platform::ByteStream> openToWrite(const Platform::CancellationToken &canc) override;

private:
    // Moves the client to folder; false when that was cancelled or cancellation is requested now,
    // so that nothing is asked of the device.
    bool readyIn(const Platform::CancellationToken &canc, const Path &folder);
};

} // namespace Corvane::LIB::FileEngine
