#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// A Boolean as opacity. Without a number parameter true is half transparent (K::HALF_ALPHA) and false
// opaque (K::FULL_ALPHA). A number parameter gives its absolute value for true and opacity 1 for false;
// a negative one inverts that ("-0.5": 0.5 for false, 1 for true). The number is markup text, so it is
// read the same in every locale ("0.5"). A value that is not a Boolean is opaque.
class Boolean2Opacity : public Platform::IValueConverter {
public:
    // A double.
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
