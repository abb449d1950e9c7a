/*
 * Serves a push-only target: the listing is made without contacting the device, and the one
 * transfer offered is a write opened directly on conn.
 */
#include "LIB/FileEngine/FileItemBTOPP.h"

#include "LIB/FileEngine/FileListing.h"
#include "Platform/SharedByteStream.h"

namespace Corvane::LIB::FileEngine {

QString FileItemBTOPP::InternalName() const {
    return QStringLiteral("btopp");
}

FileItemPtr FileItemBTOPP::createFileItem(const ItemInfo &info, const Path &path) const {
    return std::make_shared<FileItemBTOPP>(conn, info, path);
}

FileListingPtr FileItemBTOPP::GetListing(const Platform::CancellationToken &) {
    return std::make_shared<FileListing>();
}

std::unique_ptr<Platform::ByteStream> FileItemBTOPP::openToWrite(const Platform::CancellationToken &canc) {
    // No move comes first, unlike in Folder Browsing, since Object Push has no current folder.
    return Platform::SharedByteStream::own(conn->openToWrite(canc, obtainTransferInfo(true)));
}

} // namespace Corvane::LIB::FileEngine
