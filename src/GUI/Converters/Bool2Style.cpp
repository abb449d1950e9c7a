#include "GUI/Converters/Bool2Style.h"

namespace Corvane::GUI::Converters {

QVariant Bool2Style::Convert(const QVariant &value, const QVariant &) const {
    return value.typeId() == QMetaType::Bool && value.toBool() ? m_trueStyle : m_falseStyle;
}

} // namespace Corvane::GUI::Converters
