#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// A file's date and time as the current locale's short date and short time, read in the date's own
// offset; null for the date that stands for none (FileItem::MinimumDate), an invalid date and any
// value that is not a QDateTime.
class File2Date : public Platform::IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
