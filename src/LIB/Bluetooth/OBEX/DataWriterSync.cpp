/*
 * Forwards store and flush to the platform writer and returns its results unchanged, so judging
 * them is left to the caller.
 */
#include "LIB/Bluetooth/OBEX/DataWriterSync.h"

namespace Corvane::LIB::Bluetooth::OBEX {

uint32_t DataWriterSync::StoreData(Platform::DataWriter &dw, const Platform::CancellationToken &) {
    return dw.StoreAsync();
}

bool DataWriterSync::FlushData(Platform::DataWriter &dw, const Platform::CancellationToken &) {
    return dw.FlushAsync();
}

} // namespace Corvane::LIB::Bluetooth::OBEX
