#pragma once

#include "LIB/Bluetooth/OBEX/OBEX_Extra.h"

namespace Corvane::LIB::Bluetooth::OBEX {

// The SETPATH fields: flags (bit 0 back up a level, bit 1 do not create) and constants (always 0).
class OBEX_ExtraSetpath : public OBEX_Extra {
public:
    OBEX_ExtraSetpath() = default;
    OBEX_ExtraSetpath(bool backup_level, bool dont_create)
        : flags(uint8_t((backup_level ? 0x01 : 0) | (dont_create ? 0x02 : 0))) {}

    uint32_t size() const override { return 2; }
    void read(Platform::DataReader &dr) override;
    void write(Platform::DataWriter &dw) const override;

    uint8_t getFlags() const noexcept { return flags; }
    uint8_t getConstants() const noexcept { return constants; }
    bool backupLevel() const noexcept { return (flags & 0x01) != 0; }
    bool dontCreate() const noexcept { return (flags & 0x02) != 0; }

private:
    uint8_t flags = 0;
    uint8_t constants = 0;
};

} // namespace Corvane::LIB::Bluetooth::OBEX
