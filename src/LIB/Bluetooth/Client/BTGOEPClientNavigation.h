#pragma once

#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "LIB/Path.h"

#include <optional>

namespace Corvane::LIB::Bluetooth::Client {

// A GOEP client that moves through the device's folder tree with SETPATH and remembers where the
// device stands. The remembered folder changes only once the device has confirmed a move, so after
// any failure it still names the folder the device last agreed to.
class BTGOEPClientNavigation : public BTGOEPClient {
public:
    using BTGOEPClient::BTGOEPClient;

    // The device's current folder: the root right after a connect, none before it and after a disconnect.
    std::optional<Path> getCurrentPath() const { return cur; }

    void rootFolder(const Platform::CancellationToken &canc);
    void backFolder(const Platform::CancellationToken &canc);
    // A name that is none, empty or holds "/" is refused before anything is sent: an empty Name
    // means "the root" to a device, and a name with "/" would not be the single level it is taken for.
    void enterFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name);
    // Moves to destination (none: the root) by the cheaper of going back from here or starting over
    // at the root, the root on a tie. True when the device stands there; false when cancellation
    // stopped the move, between two steps or (closing the client) while the device answered one.
    // Every failure is wrapped in one general error naming the destination.
    bool gotoFolder(const Platform::CancellationToken &canc, const std::optional<Path> &destination);

protected:
    void onConnected(const std::shared_ptr<OBEX::OBEX_Packet> &response) override;
    void onDisconnected(const std::shared_ptr<OBEX::OBEX_Packet> &response) override;

    // One SETPATH judged under methodName; none sends no Name header, the empty name a Name header
    // holding no text. It does not change the current folder.
    void setpath(const Platform::CancellationToken &canc, bool backup_level, bool dont_create,
                 const std::optional<QString> &name, const char *methodName);
    // Refuses a name that cannot stand for exactly one folder level (none, empty, holding "/").
    void checkFolderName(const std::optional<QString> &name, const char *methodName) const;
    // The current folder joined with one more level; the device has just confirmed that move.
    void movedInto(const QString &name);

private:
    // Steps of a move; raises, where gotoFolder wraps.
    bool walkTo(const Platform::CancellationToken &canc, const Path &destination);

    std::optional<Path> cur;
};

} // namespace Corvane::LIB::Bluetooth::Client
