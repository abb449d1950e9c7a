#pragma once

#include "LIB/Bluetooth/Client/BTGOEPClientNavigation.h"

namespace Corvane::LIB::Bluetooth::Client {

// The Folder Browsing client: folder listings, folder creation and deletion, and the transfers of
// the GOEP client.
class BTFTPClient final : public BTGOEPClientNavigation {
public:
    // The Folder Browsing target.
    static inline const QString TARGET_TYPE = QStringLiteral("F9EC7BC4953C11D2984E525400DC9E09");
    // The folder-listing object type; its terminating NUL travels with it.
    static inline const QString LISTING_STR = QStringLiteral("x-obex/folder-listing") + QChar(0);

    explicit BTFTPClient(std::shared_ptr<Platform::StreamSocket> socket);

    // The folder-listing object of the child folder_name, or of the current folder for none.
    std::shared_ptr<Platform::ByteStream> getFolderListing(const Platform::CancellationToken &canc,
                                                           const std::optional<QString> &folder_name);
    // Creates the folder name inside the current folder and enters it.
    void createFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name);
    // Deletes the object or folder name of the current folder. (The operation's name on the wire
    // and in messages is "delete", a reserved word here.)
    void Delete(const Platform::CancellationToken &canc, const std::optional<QString> &name);

protected:
    std::optional<QByteArray> getTarget() override;
};

} // namespace Corvane::LIB::Bluetooth::Client
