/*
 * Stores a text, a glyph and a column width, signalling only when a value really changes, and
 * translates the glyph for drawing.
 */
#include "GUI/Controls/GlyphTextControl.h"

#include "GUI/Xtra/Theme.h"

#include <cmath>

namespace Corvane::GUI::Controls {

void GlyphTextControl::setText(const QString &value) {
    if (m_text == value)
        return;
    m_text = value;
    Q_EMIT textChanged();
}

void GlyphTextControl::setGlyph(const QString &value) {
    if (m_glyph == value)
        return;
    m_glyph = value;
    Q_EMIT glyphChanged();
}

void GlyphTextControl::setGlyphWidth(double value) {
    // NaN never equals itself: two NaNs are the same value here.
    if (m_glyphWidth == value || (std::isnan(m_glyphWidth) && std::isnan(value)))
        return;
    m_glyphWidth = value;
    Q_EMIT glyphWidthChanged();
}

QString GlyphTextControl::DisplayGlyph() const {
    // Only a single UTF-16 unit is looked up; an empty or longer string, or a code the table maps
    // to 0, comes back unchanged.
    if (m_glyph.size() == 1)
        if (const char16_t mapped = Xtra::Theme::MaterialCodePoint(m_glyph.at(0).unicode()))
            return QString(QChar(mapped));
    return m_glyph;
}

} // namespace Corvane::GUI::Controls
