/*
 * Turns item operations into Folder Browsing requests on the shared conn. The client has a current
 * folder, so each device operation first calls readyIn and sends its request only when that
 * answers true. Listing and folder creation stand in DestinationPath; delete, read and write stand
 * in path, the holding folder. Items made here carry the same conn, so a move made for one item
 * shifts the position for the others.
 */
#include "LIB/FileEngine/FileItemBTFTP.h"

#include "LIB/FileEngine/ListingParserFolder.h"
#include "LIB/FileEngine/ListingReader.h"
#include "Platform/SharedByteStream.h"

namespace Corvane::LIB::FileEngine {

QString FileItemBTFTP::InternalName() const {
    return QStringLiteral("btftp");
}

FileItemPtr FileItemBTFTP::createFileItem(const ItemInfo &info, const Path &path) const {
    return std::make_shared<FileItemBTFTP>(conn, info, path);
}

bool FileItemBTFTP::readyIn(const Platform::CancellationToken &canc, const Path &folder) {
    return navigateTo(canc, folder) && !canc.IsCancellationRequested();
}

FileListingPtr FileItemBTFTP::GetListing(const Platform::CancellationToken &canc) {
    if (!IsPath())
        return nullptr;
    const Path dst = DestinationPath();
    if (!readyIn(canc, dst))
        return nullptr;
    // No folder name is passed because readyIn has already put the client inside dst. The lambda
    // borrows dst and canc by reference, so parsing must finish before this method returns.
    return readListing(conn->getFolderListing(canc, std::nullopt), [&](Platform::ByteStream &stream) {
        return ListingParserFolder::parseListing(canc, *this, dst, stream);
    });
}

FileItemPtr FileItemBTFTP::CreateFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name,
                                        const std::any &) {
    // The new folder's name becomes part of the path of everything inside it.
    if (!IsPath() || !ListingReader::isAcceptableName(name))
        return nullptr;
    const Path dst = DestinationPath();
    if (!readyIn(canc, dst))
        return nullptr;
    conn->createFolder(canc, name);
    // Built from the requested name with dst as its holder, without reading the folder back. An
    // exception from createFolder passes through and leaves no item.
    return std::make_shared<FileItemBTFTP>(conn, ItemInfo(name), dst);
}

bool FileItemBTFTP::Delete(const Platform::CancellationToken &canc) {
    if (IsRoot())
        return false;
    if (!readyIn(canc, Path(path)))
        return false;
    conn->Delete(canc, Name());
    return true;
}

std::unique_ptr<Platform::ByteStream> FileItemBTFTP::openForRead(const Platform::CancellationToken &canc) {
    // The folder test comes first, so a folder answers null without moving the client.
    if (IsPath() || !readyIn(canc, Path(path)))
        return nullptr;
    return Platform::SharedByteStream::own(conn->openForRead(canc, obtainTransferInfo(false)));
}

std::unique_ptr<Platform::ByteStream> FileItemBTFTP::openToWrite(const Platform::CancellationToken &canc) {
    if (IsPath() || !readyIn(canc, Path(path)))
        return nullptr;
    return Platform::SharedByteStream::own(conn->openToWrite(canc, obtainTransferInfo(true)));
}

} // namespace Corvane::LIB::FileEngine
