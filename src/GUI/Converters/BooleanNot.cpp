/*
 * Negation is its own inverse, so the way back is Convert again, with the same result for
 * non-Booleans.
 */
#include "GUI/Converters/BooleanNot.h"

namespace Corvane::GUI::Converters {

QVariant BooleanNot::Convert(const QVariant &value, const QVariant &) const {
    return value.typeId() == QMetaType::Bool ? !value.toBool() : true;
}

QVariant BooleanNot::ConvertBack(const QVariant &value, const QVariant &parameter) const {
    return Convert(value, parameter);
}

} // namespace Corvane::GUI::Converters
