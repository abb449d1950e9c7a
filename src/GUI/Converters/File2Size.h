#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// A file's size as display text (Utility::sizeString) for a qint64 or quint64 from 0 to the largest
// qint64; null for a negative size (-1: the item has none), a larger one and any other value.
class File2Size : public Platform::IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
