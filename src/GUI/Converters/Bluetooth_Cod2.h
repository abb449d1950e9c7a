#pragma once

#include "Platform/IValueConverter.h"

#include <QtGlobal>

#include <optional>

namespace Corvane::GUI::Converters {

// Base of the converters that describe a Bluetooth device's class of device. The class is the raw
// 24-bit value a device announces (BlueZ's Device1.Class), bound as a quint32; a device that announced
// none has no class (null), and so does any other value.
class Bluetooth_Cod2 : public Platform::IValueConverter {
public:
    // What major and minor give for no class: all bits set, which no real class field holds.
    static constexpr quint32 NO_CLASS = 0xFFFFFFFFu;

    // The major device class: bits 8 to 12.
    static quint32 major(quint32 raw) { return (raw >> 8) & 0x1F; }
    static quint32 major(const std::optional<quint32> &cod) { return cod ? major(*cod) : NO_CLASS; }
    // The minor device class: bits 2 to 7.
    static quint32 minor(quint32 raw) { return (raw >> 2) & 0x3F; }
    static quint32 minor(const std::optional<quint32> &cod) { return cod ? minor(*cod) : NO_CLASS; }

protected:
    // The class a bound value holds; absent for anything but a quint32.
    static std::optional<quint32> classOf(const QVariant &value);
};

} // namespace Corvane::GUI::Converters
