#pragma once

#include "LIB/Bluetooth/OBEX/OBEX_Extra.h"

namespace Corvane::LIB::Bluetooth::OBEX {

// The CONNECT fields: version, flags and the largest packet the sender can receive.
class OBEX_ExtraConnect : public OBEX_Extra {
public:
    // Empty, to be filled by read.
    OBEX_ExtraConnect() = default;
    explicit OBEX_ExtraConnect(uint16_t max_len);

    uint32_t size() const override { return 4; }
    void read(Platform::DataReader &dr) override;
    void write(Platform::DataWriter &dw) const override;

    uint8_t getVersion() const noexcept { return version; }
    uint8_t getFlags() const noexcept { return flags; }
    uint16_t getMaxLen() const noexcept { return max_len; }

private:
    uint8_t version = 0;
    uint8_t flags = 0;
    uint16_t max_len = 0;
};

} // namespace Corvane::LIB::Bluetooth::OBEX
