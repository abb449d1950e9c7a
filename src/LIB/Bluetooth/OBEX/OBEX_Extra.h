#pragma once

#include "Platform/DataReader.h"
#include "Platform/DataWriter.h"

#include <cstdint>

namespace Corvane::LIB::Bluetooth::OBEX {

// The fixed fields some opcodes carry between the packet length and the headers.
class OBEX_Extra {
public:
    virtual ~OBEX_Extra() = default;

    virtual uint32_t size() const = 0;
    // Reads the fields; the reader already holds size() bytes.
    virtual void read(Platform::DataReader &dr) = 0;
    virtual void write(Platform::DataWriter &dw) const = 0;
};

} // namespace Corvane::LIB::Bluetooth::OBEX
