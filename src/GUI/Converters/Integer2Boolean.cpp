/*
 * Answers a number's comparison as a bool, leaving parsing and testing to K::testOp.
 */
#include "GUI/Converters/Integer2Boolean.h"

#include "GUI/Converters/K.h"

namespace Corvane::GUI::Converters {

QVariant Integer2Boolean::Convert(const QVariant &value, const QVariant &parameter) const {
    return K::testOp(value, parameter);
}

} // namespace Corvane::GUI::Converters
