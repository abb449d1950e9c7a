#pragma once

#include "LIB/FileEngine/BaseFileItemBT.h"

namespace Corvane::LIB::FileEngine {

// A Bluetooth item whose client moves through the device's folders (Folder Browsing, Phone Book
// Access). Every operation moves the client to the folder it needs before its request; the client
// sends nothing when it already stands there.
template <typename T>
class BaseNavFileItemBT : public BaseFileItemBT<T> {
public:
    using BaseFileItemBT<T>::BaseFileItemBT;

    // The root exists without asking; a folder exists when the client can move into it, a file when
    // a read of it starts (the read is abandoned at once). Any failure answers false.
    bool Exists(const Platform::CancellationToken &canc) override;

    // Moves the client to the device folder path: true when it stands there, false when the move
    // was cancelled.
    virtual bool navigateTo(const Platform::CancellationToken &canc, const std::optional<Path> &path);
};

} // namespace Corvane::LIB::FileEngine
