#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// The glyph of a sort direction: the symbol font's down arrow for the Boolean true, its up arrow for
// anything else.
class SortDirection : public Platform::IValueConverter {
public:
    static constexpr char16_t GLYPH_UP = 0xE74A;
    static constexpr char16_t GLYPH_DOWN = 0xE74B;

    // A one-character text.
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
