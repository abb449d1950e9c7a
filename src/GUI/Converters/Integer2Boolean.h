#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// A number compared with the comparison expression of the parameter (K::testOp), as a bool.
class Integer2Boolean : public Platform::IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
