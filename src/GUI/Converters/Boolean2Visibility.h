#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// A Boolean as visibility: true is shown, false collapsed. The parameter "not" (any case) inverts; a
// value that is not a Boolean is collapsed whatever the parameter.
class Boolean2Visibility : public Platform::IValueConverter {
public:
    // A bool: true for visible.
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
