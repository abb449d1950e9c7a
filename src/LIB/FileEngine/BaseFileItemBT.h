#pragma once

#include "LIB/Bluetooth/Client/TransferInfo.h"
#include "LIB/FileEngine/FileItem.h"
#include "LIB/FileEngine/ItemInfo.h"
#include "LIB/Path.h"
#include "Platform/Errors.h"

#include <memory>
#include <optional>

namespace Corvane::LIB::FileEngine {

// One file or folder of a connected Bluetooth device, over the profile client T of that connection.
// The device root has neither a description nor a holding folder; every other item has both. Items
// never change after construction, and their properties send nothing to the device, so the UI reads
// them while an operation uses the client.
//
// The client is shared by every item of the connection; items keep it alive but never dispose it
// (the pane that connected it does).
template <typename T>
class BaseFileItemBT : public FileItem {
public:
    // The device root.
    explicit BaseFileItemBT(std::shared_ptr<T> conn);
    // An item described by info inside the folder path (relative to the device root).
    BaseFileItemBT(std::shared_ptr<T> conn, ItemInfo info, Path path);

    bool IsRoot() const override;
    QString Name() const override;
    QString Text() const override;
    QString URI() const override;
    QString Icon() const override;
    bool IsPath() const override;
    QDateTime Modified() const override;
    int64_t Size() const override;
    std::optional<QString> Attrib() const override;
    // The item inside this folder that will receive a copy of source; nothing is sent: the object
    // comes to be on the device when a write stream on the result commits it.
    FileItemPtr CreateFile(const Platform::CancellationToken &canc, const FileItemPtr &source) override;

    // The profile's internal name ("btftp", "btpbap", "btopp").
    virtual QString InternalName() const = 0;
    // A new item of the concrete class over the same client.
    virtual FileItemPtr createFileItem(const ItemInfo &info, const Path &path) const = 0;

protected:
    // The folder this item stands for: the holding folder joined with the item's name (the device
    // root for the root). Operations inside the item target it.
    Path DestinationPath() const;
    // The object this item is moved as: written under its display text, read under its device name.
    // A length that is unknown, zero, or too large for OBEX's 32-bit Length is not announced.
    Bluetooth::Client::TransferInfo obtainTransferInfo(bool write) const;

    // Parses a listing object with parse(stream) and disposes the stream afterwards, also when the
    // parse fails (its error is the one that reaches the caller).
    template <typename Parse>
    static FileListingPtr readListing(const std::shared_ptr<Platform::ByteStream> &stream, Parse &&parse) {
        struct Disposer {
            Platform::ByteStream &stream;
            ~Disposer() {
                Platform::swallow([this] { stream.Dispose(); });
            }
        } disposer{*stream};
        return parse(*stream);
    }

    const std::shared_ptr<T> conn;
    const std::optional<ItemInfo> info;
    const std::optional<Path> path;
};

} // namespace Corvane::LIB::FileEngine
