#pragma once

#include "GUI/Controls/MarkupControl.h"

#include <QString>

#include <limits>

namespace Corvane::GUI::Controls {

// What PaneButton and PaneIconText share: a glyph beside a text. Glyph holds a code point of the
// platform's symbol font (as the pages name their glyphs) or of the icon font; DisplayGlyph is what the
// icon font draws for it, through the one glyph table. GlyphWidth is the glyph's column width; not a
// number (the default) sizes it to the glyph.
class GlyphTextControl : public MarkupControl {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString glyph READ Glyph WRITE setGlyph NOTIFY glyphChanged)
    Q_PROPERTY(double glyphWidth READ GlyphWidth WRITE setGlyphWidth NOTIFY glyphWidthChanged)
    Q_PROPERTY(QString DisplayGlyph READ DisplayGlyph NOTIFY glyphChanged)
public:
    QString Text() const { return m_text; }
    void setText(const QString &value);
    QString Glyph() const { return m_glyph; }
    void setGlyph(const QString &value);
    double GlyphWidth() const { return m_glyphWidth; }
    void setGlyphWidth(double value);

    QString DisplayGlyph() const;

Q_SIGNALS:
    void textChanged();
    void glyphChanged();
    void glyphWidthChanged();

protected:
    using MarkupControl::MarkupControl;

private:
    QString m_text;
    QString m_glyph;
    double m_glyphWidth = std::numeric_limits<double>::quiet_NaN();
};

} // namespace Corvane::GUI::Controls
