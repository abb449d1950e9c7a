/*
 * Puts a bound value into the parameter's composite format, or hands the value back when no text
 * results.
 */
#include "GUI/Converters/StringFormatter.h"

#include "LIB/Xtra/CompositeFormat.h"

namespace Corvane::GUI::Converters {

std::optional<QString> StringFormatter::format(const QString &format, const QVariant &value) {
    return LIB::Xtra::CompositeFormat::tryFormat(format, {value});
}

QVariant StringFormatter::Convert(const QVariant &value, const QVariant &parameter) const {
    if (parameter.typeId() != QMetaType::QString || parameter.toString().isEmpty())
        return value;
    const std::optional<QString> text = format(parameter.toString(), value);
    // The fallback keeps the value's own type, so the result is not always a text.
    return text ? QVariant(*text) : value;
}

} // namespace Corvane::GUI::Converters
