/*
 * Unwraps a bound class by its exact type; even a fitting int counts as absent.
 */
#include "GUI/Converters/Bluetooth_Cod2.h"

namespace Corvane::GUI::Converters {

std::optional<quint32> Bluetooth_Cod2::classOf(const QVariant &value) {
    if (value.typeId() != QMetaType::UInt)
        return std::nullopt;
    return value.toUInt();
}

} // namespace Corvane::GUI::Converters
