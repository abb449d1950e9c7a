#pragma once

#include "Platform/IValueConverter.h"

#include <optional>

namespace Corvane::GUI::Converters {

// The value put into the composite format of the parameter as its only argument ("Size: {0}"), in the
// current locale. Without a non-empty text parameter the value is returned as it is; so is it when the
// parameter is no valid format for one argument, so that a markup mistake never fails a binding.
class StringFormatter : public Platform::IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;

    // format with value as argument 0: "{0}", "{0,8}" or "{0,-8}" (padded to a width, right or left
    // aligned), "{0:N0}", "{0:F2}", "{0:D2}" for numbers; "{{" and "}}" are braces. Absent when format
    // names another argument, is malformed, or asks a number format of a value that is not a number.
    static std::optional<QString> format(const QString &format, const QVariant &value);
};

} // namespace Corvane::GUI::Converters
