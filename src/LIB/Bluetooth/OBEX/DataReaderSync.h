#pragma once

#include "Platform/CancellationToken.h"
#include "Platform/DataReader.h"

#include <cstdint>

namespace Corvane::LIB::Bluetooth::OBEX {

// The blocking wait through which every read of the OBEX stack reaches the connection.
class DataReaderSync {
public:
    DataReaderSync() = delete;

    // Blocks until at least count bytes are loaded or the stream ends; true when they are loaded.
    // Never asks the reader for more than the missing count, so nothing beyond it is consumed.
    // The token is not observed: a started wait ends only with the platform's load.
    static bool makeSureDataExists(Platform::DataReader &dr, const Platform::CancellationToken &canc, uint32_t count);
};

} // namespace Corvane::LIB::Bluetooth::OBEX
