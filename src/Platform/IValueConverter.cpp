/*
 * Supplies the default ConvertBack, which ignores its arguments and throws unless a converter
 * overrides it.
 */
#include "Platform/IValueConverter.h"

#include "Platform/Errors.h"

namespace Platform {

QVariant IValueConverter::ConvertBack(const QVariant &, const QVariant &) const {
    throw NotImplementedException(QStringLiteral("The method or operation is not implemented."));
}

} // namespace Platform
