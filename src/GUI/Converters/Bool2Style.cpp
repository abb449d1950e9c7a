/*
 * Tests the type before the value, so a nonzero number also picks FalseStyle.
 */
#include "GUI/Converters/Bool2Style.h"

namespace Corvane::GUI::Converters {

QVariant Bool2Style::Convert(const QVariant &value, const QVariant &) const {
    return Pick(value.typeId() == QMetaType::Bool && value.toBool());
}

} // namespace Corvane::GUI::Converters
