/*
 * Moves a connected device through its folder tree and mirrors its position in cur. Each single
 * move sends one SETPATH through setpath and updates cur only after that call returns, so an
 * exception skips the update. gotoFolder turns a destination into a series of such moves by way of
 * walkTo. Connecting sets cur to the root, and disconnecting clears it.
 */
#include "LIB/Bluetooth/Client/BTGOEPClientNavigation.h"

#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "Platform/Errors.h"

namespace Corvane::LIB::Bluetooth::Client {

using OBEX::OBEX_Constants;
using OBEX::OBEX_Header;

void BTGOEPClientNavigation::onConnected(const std::shared_ptr<OBEX::OBEX_Packet> &response) {
    BTGOEPClient::onConnected(response);
    cur = Path();
}

void BTGOEPClientNavigation::onDisconnected(const std::shared_ptr<OBEX::OBEX_Packet> &response) {
    BTGOEPClient::onDisconnected(response);
    cur.reset();
}

void BTGOEPClientNavigation::setpath(const Platform::CancellationToken &canc, bool backup_level, bool dont_create,
                                     const std::optional<QString> &name, const char *methodName) {
    OBEX::OBEX_HeaderList headers;
    if (name) {
        // A Name holding no text (01 00 03) is how a device is told "the root"; the empty text with its
        // terminating NUL would be a folder named "".
        headers.emplace_back(name->isEmpty() ? OBEX_Header(OBEX_Constants::HID_NAME)
                                             : OBEX_Header(OBEX_Constants::HID_NAME, *name));
    }
    // Throws unless the code is Continue or Success, which keeps the callers from touching cur
    // after a refusal.
    checkResponse(session()->setpath(canc, backup_level, dont_create, headers), methodName);
}

void BTGOEPClientNavigation::checkFolderName(const std::optional<QString> &name, const char *methodName) const {
    if (!name || name->isEmpty())
        throw Platform::ArgumentException(prefix(methodName) + QStringLiteral("Given name is null or empty."));
    if (name->contains(Path::DIV_CHR))
        throw Platform::ArgumentException(prefix(methodName) + QStringLiteral("Given name holds \"/\"."));
}

void BTGOEPClientNavigation::movedInto(const QString &name) { cur = cur + Path(name); }

void BTGOEPClientNavigation::rootFolder(const Platform::CancellationToken &canc) {
    // The empty QString, unlike nullopt, still produces a Name header.
    setpath(canc, false, true, QString(), "rootFolder");
    cur = Path();
}

void BTGOEPClientNavigation::backFolder(const Platform::CancellationToken &canc) {
    setpath(canc, true, true, std::nullopt, "backFolder");
    if (cur)
        --*cur;
}

void BTGOEPClientNavigation::enterFolder(const Platform::CancellationToken &canc, const std::optional<QString> &name) {
    checkFolderName(name, "enterFolder");
    setpath(canc, false, true, name, "enterFolder");
    movedInto(*name);
}

bool BTGOEPClientNavigation::gotoFolder(const Platform::CancellationToken &canc, const std::optional<Path> &destination) {
    const Path d(destination);
    // Already there: nothing is sent, and even a cancelled token gives true. With cur unset the
    // comparison is skipped and walkTo deals with it.
    if (cur && *cur == d)
        return true;
    try {
        return walkTo(canc, d);
    } catch (const Platform::OperationCanceledException &) {
        // Cancelled while the device was answering a step: not a failure to move either.
        return false;
    } catch (const Platform::Exception &e) {
        throw Platform::Exception(prefix("gotoFolder") +
                                  QStringLiteral("Can't move to requested folder \"%1\".\n\nReason:\n%2").arg(d.FullPath(), e.completeText()));
    }
}

bool BTGOEPClientNavigation::walkTo(const Platform::CancellationToken &canc, const Path &destination) {
    if (canc.IsCancellationRequested())
        return false;
    if (!cur)
        throw Platform::NullReferenceException(prefix("gotoFolder") +
                                               QStringLiteral("The client has no current folder: it is not connected."));
    // A copy, since backFolder changes cur while the loop below still counts by the starting
    // levels.
    const QStringList from = cur->Levels();
    const QStringList to = destination.Levels();
    // Refused before the first step, so that a bad destination never leaves the device half-way there.
    for (const QString &level : to)
        checkFolderName(level, "enterFolder");

    qsizetype common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    // Each cost counts SETPATH requests. From a/b to a/c one level is shared, so going back costs
    // 1 + 1 = 2 and the way over the root 1 + 2 = 3; from a/b/c to x it is 4 against 2.
    const qsizetype backCost = (from.size() - common) + (to.size() - common);
    const qsizetype rootCost = (cur->IsRoot() ? 0 : 1) + to.size();

    qsizetype firstEntered = 0;
    // From the root both costs equal to.size(), so neither branch sends anything and the loop
    // below enters every level.
    if (rootCost > backCost) {
        for (qsizetype i = common; i < from.size(); ++i) {
            if (canc.IsCancellationRequested())
                return false;
            backFolder(canc);
        }
        // The shared levels are still open on the device, so entering resumes after them.
        firstEntered = common;
    } else if (!cur->IsRoot()) {
        rootFolder(canc);
    }
    for (qsizetype i = firstEntered; i < to.size(); ++i) {
        // Stopping here can leave the device part-way, with cur naming the folder it reached.
        if (canc.IsCancellationRequested())
            return false;
        enterFolder(canc, to[i]);
    }
    return true;
}

} // namespace Corvane::LIB::Bluetooth::Client
