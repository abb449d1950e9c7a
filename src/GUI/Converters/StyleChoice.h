#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// A converter that answers one of two styles, TrueStyle or FalseStyle, by a test of the value its
// subclass makes. Both are null until set.
class StyleChoice : public Platform::IValueConverter {
public:
    const QVariant &TrueStyle() const { return m_trueStyle; }
    void setTrueStyle(const QVariant &style) { m_trueStyle = style; }
    const QVariant &FalseStyle() const { return m_falseStyle; }
    void setFalseStyle(const QVariant &style) { m_falseStyle = style; }

protected:
    const QVariant &Pick(bool test) const { return test ? m_trueStyle : m_falseStyle; }

private:
    QVariant m_trueStyle;
    QVariant m_falseStyle;
};

} // namespace Corvane::GUI::Converters
