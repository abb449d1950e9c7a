#pragma once

#include <cstdint>

namespace Corvane::LIB::Bluetooth {

// The vCard format asked of a Phone Book Access device (that profile's Format parameter values).
enum class EVCard : int32_t {
    VCARD21 = 0,
    VCARD30 = 1,
};

} // namespace Corvane::LIB::Bluetooth
