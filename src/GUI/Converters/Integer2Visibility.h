#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// A number shown when it satisfies the comparison expression of the parameter (K::testOp), else
// collapsed.
class Integer2Visibility : public Platform::IValueConverter {
public:
    // A bool: true for visible.
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
