/*
 * Tests existence by trying the item out: Exists moves into a folder through navigateTo and opens
 * a file through openForRead, both virtual, so a derived class's path translation and read rules
 * apply here too.
 */
#include "LIB/FileEngine/BaseNavFileItemBT.h"

#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "LIB/Bluetooth/Client/BTPBAPClient.h"

namespace Corvane::LIB::FileEngine {

template <typename T>
bool BaseNavFileItemBT<T>::Exists(const Platform::CancellationToken &canc) {
    if (this->IsRoot())
        return true;
    try {
        if (this->IsPath())
            return navigateTo(canc, this->DestinationPath());
        std::unique_ptr<Platform::ByteStream> stream = this->openForRead(canc);
        if (!stream)
            return false;
        // Ends an unfinished pull with ABORT.
        stream->Dispose();
        return true;
    } catch (...) {
        return false;
    }
}

template <typename T>
bool BaseNavFileItemBT<T>::navigateTo(const Platform::CancellationToken &canc, const std::optional<Path> &path) {
    return this->conn->gotoFolder(canc, path);
}

// Template bodies kept out of the header are generated only here, so another client type needs its
// own line or its users fail to link.
template class BaseNavFileItemBT<Bluetooth::Client::BTFTPClient>;
template class BaseNavFileItemBT<Bluetooth::Client::BTPBAPClient>;

} // namespace Corvane::LIB::FileEngine
