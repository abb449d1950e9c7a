#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// One of two styles: TrueStyle for the Boolean true, FalseStyle for anything else. Both are null until
// set.
class Bool2Style : public Platform::IValueConverter {
public:
    const QVariant &TrueStyle() const { return m_trueStyle; }
    void setTrueStyle(const QVariant &style) { m_trueStyle = style; }
    const QVariant &FalseStyle() const { return m_falseStyle; }
    void setFalseStyle(const QVariant &style) { m_falseStyle = style; }

    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;

private:
    QVariant m_trueStyle;
    QVariant m_falseStyle;
};

} // namespace Corvane::GUI::Converters
