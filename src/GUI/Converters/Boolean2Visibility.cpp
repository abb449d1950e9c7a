/*
 * Checks the type before K::checkNot sees the parameter, so "not" cannot make a null value
 * visible.
 */
#include "GUI/Converters/Boolean2Visibility.h"

#include "GUI/Converters/K.h"

namespace Corvane::GUI::Converters {

QVariant Boolean2Visibility::Convert(const QVariant &value, const QVariant &parameter) const {
    if (value.typeId() != QMetaType::Bool)
        return false;
    return K::checkNot(parameter, value.toBool());
}

} // namespace Corvane::GUI::Converters
