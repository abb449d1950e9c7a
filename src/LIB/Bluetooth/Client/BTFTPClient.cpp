#include "LIB/Bluetooth/Client/BTFTPClient.h"

#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "LIB/Xtra/Utility.h"
#include "Platform/Errors.h"

namespace Corvane::LIB::Bluetooth::Client {

using OBEX::OBEX_Constants;
using OBEX::OBEX_Header;

BTFTPClient::BTFTPClient(std::shared_ptr<Platform::StreamSocket> socket) : BTGOEPClientNavigation(std::move(socket)) {}

std::optional<QByteArray> BTFTPClient::getTarget() { return Xtra::Utility::hex2buf(TARGET_TYPE); }

std::shared_ptr<Platform::ByteStream> BTFTPClient::getFolderListing(const Platform::CancellationToken &canc,
                                                                    const std::optional<QString> &folder_name) {
    TransferInfo info;
    info.name = folder_name;
    info.type = LISTING_STR.toUtf8();
    return openForRead(canc, info);
}

void BTFTPClient::createFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name) {
    if (!name || name->isEmpty())
        throw Platform::ArgumentNullException(QStringLiteral("BTFTPClient::createFolder - Given name is null or empty."));
    // The device creates and enters one level: a name with "/" would leave the current folder wrong.
    checkFolderName(name, "createFolder");
    setpath(canc, false, false, name, "createFolder");
    movedInto(*name);
}

void BTFTPClient::Delete(const Platform::CancellationToken &canc, const std::optional<QString> &name) {
    if (!name || name->isEmpty())
        throw Platform::ArgumentNullException(QStringLiteral("BTFTPClient::delete - Given name is null or empty."));
    checkTransferDone("delete");
    // A final PUT naming the object and carrying no body is the OBEX delete request.
    checkResponse(session()->put(canc, true, true, {OBEX_Header(OBEX_Constants::HID_NAME, *name)}), "delete");
}

} // namespace Corvane::LIB::Bluetooth::Client
