#pragma once

#include "Platform/DataReader.h"
#include "Platform/DataWriter.h"
#include "Platform/MemoryInputStream.h"
#include "Platform/MemoryOutputStream.h"

#include <QByteArray>
#include <memory>

namespace TestSupport {

// A reader over bytes in memory; a chunk limit makes every load bring at most that many bytes.
inline std::unique_ptr<Platform::DataReader> readerOf(const QByteArray &bytes, size_t chunkLimit = 0) {
    return std::make_unique<Platform::DataReader>(std::make_shared<Platform::MemoryInputStream>(bytes, chunkLimit));
}

// The bytes that f stores through a writer over memory.
template <typename F>
QByteArray bytesWritten(F &&f) {
    auto sink = std::make_shared<Platform::MemoryOutputStream>();
    Platform::DataWriter dw(sink);
    f(dw);
    dw.StoreAsync();
    return sink->Data();
}

} // namespace TestSupport
