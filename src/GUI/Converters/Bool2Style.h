#pragma once

#include "GUI/Converters/StyleChoice.h"

namespace Corvane::GUI::Converters {

// TrueStyle for the Boolean true, FalseStyle for anything else.
class Bool2Style : public StyleChoice {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
