#include "GUI/Converters/Integer2Style.h"

#include "GUI/Converters/K.h"

namespace Corvane::GUI::Converters {

QVariant Integer2Style::Convert(const QVariant &value, const QVariant &parameter) const {
    return K::testOp(value, parameter) ? m_trueStyle : m_falseStyle;
}

} // namespace Corvane::GUI::Converters
