#pragma once

#include "Platform/CancellationToken.h"
#include "Platform/DataWriter.h"

#include <cstdint>

namespace Corvane::LIB::Bluetooth::OBEX {

// The blocking waits through which every write of the OBEX stack reaches the connection. The
// token is not observed: a started store or flush ends only with the platform operation.
class DataWriterSync {
public:
    DataWriterSync() = delete;

    static uint32_t StoreData(Platform::DataWriter &dw, const Platform::CancellationToken &canc);
    static bool FlushData(Platform::DataWriter &dw, const Platform::CancellationToken &canc);
};

} // namespace Corvane::LIB::Bluetooth::OBEX
