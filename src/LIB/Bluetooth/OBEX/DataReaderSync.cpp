/*
 * Loads in a loop, because a single load may bring fewer bytes than asked for.
 */
#include "LIB/Bluetooth/OBEX/DataReaderSync.h"

namespace Corvane::LIB::Bluetooth::OBEX {

bool DataReaderSync::makeSureDataExists(Platform::DataReader &dr, const Platform::CancellationToken &, uint32_t count) {
    while (dr.UnconsumedBufferLength() < count) {
        if (dr.LoadAsync(count - dr.UnconsumedBufferLength()) == 0)
            break; // end of the stream
    }
    // Bytes loaded earlier count too, so a count of 0 succeeds without a load.
    return dr.UnconsumedBufferLength() >= count;
}

} // namespace Corvane::LIB::Bluetooth::OBEX
