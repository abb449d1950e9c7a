#pragma once

#include "Platform/IValueConverter.h"
#include "Platform/ListViewSelectionMode.h"

#include <QMetaType>

namespace Corvane::GUI::Converters {

// Whether a list view's selection mode lets the user pick several items, both ways: true for Multiple,
// false for every other mode and any other value; back, Multiple for true and None for anything else.
class Selection2Boolean : public Platform::IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
    // A Platform::ListViewSelectionMode.
    QVariant ConvertBack(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
