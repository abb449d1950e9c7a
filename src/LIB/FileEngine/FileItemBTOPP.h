#pragma once

#include "LIB/Bluetooth/Client/BTOPPClient.h"
#include "LIB/FileEngine/BaseFileItemBT.h"

namespace Corvane::LIB::FileEngine {

// An Object Push target: a drop box with no contents that receives files and nothing else.
class FileItemBTOPP final : public BaseFileItemBT<Bluetooth::Client::BTOPPClient> {
public:
    using BaseFileItemBT::BaseFileItemBT;

    QString InternalName() const override;
    FileItemPtr createFileItem(const ItemInfo &info, const Path &path) const override;

    bool CanCreateFolder() const override { return false; }
    bool CanCreateFile() const override { return true; }
    bool CanDelete() const override { return false; }
    bool CanRename() const override { return IsRoot(); }

    // Always an empty listing, never null.
    FileListingPtr GetListing(const Platform::CancellationToken &canc) override;
    bool Exists(const Platform::CancellationToken &) override { return true; }
    FileItemPtr CreateFolder(const Platform::CancellationToken &, const std::optional<QString> &,
                             const std::any &) override {
        return nullptr;
    }
    bool Delete(const Platform::CancellationToken &) override { return false; }
    std::unique_ptr<Platform::ByteStream> openForRead(const Platform::CancellationToken &) override { return nullptr; }
    // Pushes an object named Text. The push starts whatever the token says; the write stream then
    // drops what comes after a cancellation and does not commit it.
    std::unique_ptr<Platform::ByteStream> openToWrite(const Platform::CancellationToken &canc) override;
};

} // namespace Corvane::LIB::FileEngine
