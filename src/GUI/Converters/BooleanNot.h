#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// The negation of a Boolean, both ways; a value that is not a Boolean gives true.
class BooleanNot : public Platform::IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
    QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
