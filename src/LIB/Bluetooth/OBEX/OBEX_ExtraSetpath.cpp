/*
 * Moves the two SETPATH bytes, flags first, in the same order both ways and matching the size() of
 * 2.
 */
#include "LIB/Bluetooth/OBEX/OBEX_ExtraSetpath.h"

namespace Corvane::LIB::Bluetooth::OBEX {

void OBEX_ExtraSetpath::read(Platform::DataReader &dr) {
    flags = dr.ReadByte();
    constants = dr.ReadByte();
}

void OBEX_ExtraSetpath::write(Platform::DataWriter &dw) const {
    dw.WriteByte(flags);
    dw.WriteByte(constants);
}

} // namespace Corvane::LIB::Bluetooth::OBEX
