#pragma once

#include <QObject>

#include <cstdint>

namespace Corvane::LIB::Bluetooth {

// The namespace's meta-object: the enumerator names are known at run time (display texts).
Q_NAMESPACE

// The vCard format asked of a Phone Book Access device (that profile's Format parameter values).
enum class EVCard : int32_t {
    VCARD21 = 0,
    VCARD30 = 1,
};
Q_ENUM_NS(EVCard)

} // namespace Corvane::LIB::Bluetooth
