#pragma once

#include <QVariant>

namespace Platform {

// What markup puts between a bound value and what it shows. Converters run on the UI thread and keep
// no state between calls. None of ours looks at a binding's target type or language, so those are not
// passed.
class IValueConverter {
public:
    virtual ~IValueConverter() = default;

    virtual QVariant Convert(const QVariant &value, const QVariant &parameter) const = 0;
    // Raises NotImplementedException: most converters only show a value and cannot give one back.
    virtual QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const;
};

} // namespace Platform
