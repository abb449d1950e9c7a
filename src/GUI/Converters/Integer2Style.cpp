/*
 * Chooses between the two inherited styles by K::testOp, so an unusable parameter gives
 * FalseStyle.
 */
#include "GUI/Converters/Integer2Style.h"

#include "GUI/Converters/K.h"

namespace Corvane::GUI::Converters {

QVariant Integer2Style::Convert(const QVariant &value, const QVariant &parameter) const {
    return Pick(K::testOp(value, parameter));
}

} // namespace Corvane::GUI::Converters
