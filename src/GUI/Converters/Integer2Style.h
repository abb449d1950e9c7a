#pragma once

#include "GUI/Converters/StyleChoice.h"

namespace Corvane::GUI::Converters {

// TrueStyle when the number satisfies the comparison expression of the parameter (K::testOp), else
// FalseStyle.
class Integer2Style : public StyleChoice {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
