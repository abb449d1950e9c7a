/*
 * Moves the CONNECT fields between object and stream. read and write must keep the same field
 * order and handle exactly the four bytes that size() reports, or the headers behind them would be
 * misread.
 */
#include "LIB/Bluetooth/OBEX/OBEX_ExtraConnect.h"

#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"

namespace Corvane::LIB::Bluetooth::OBEX {

OBEX_ExtraConnect::OBEX_ExtraConnect(uint16_t max_len)
    : version(OBEX_Constants::OBEX_VERSION), flags(OBEX_Constants::OBEX_FLAGS), max_len(max_len) {}

void OBEX_ExtraConnect::read(Platform::DataReader &dr) {
    version = dr.ReadByte();
    flags = dr.ReadByte();
    max_len = dr.ReadUInt16();
}

void OBEX_ExtraConnect::write(Platform::DataWriter &dw) const {
    dw.WriteByte(version);
    dw.WriteByte(flags);
    dw.WriteUInt16(max_len);
}

} // namespace Corvane::LIB::Bluetooth::OBEX
