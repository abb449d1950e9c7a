#pragma once

#include <QByteArray>

namespace Platform::Storage {

// The argument checks that every Read / Write of the storage streams makes.
class StreamArguments {
public:
    // buffer must be set and [offset, offset + count) must lie within it.
    static void Check(const QByteArray *buffer, int offset, int count);
    // The operation needs an open stream.
    static void CheckOpen(bool open);
};

} // namespace Platform::Storage
