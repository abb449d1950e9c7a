#pragma once

#include "GUI/Controls/GlyphTextControl.h"

namespace Corvane::GUI::Controls {

// A glyph beside a text, as the hamburger pane's entries and the pivot's pane headers show them. Its
// data context is what it stands for (a pane in a pivot header, the button inside a PaneButton).
class PaneIconText : public GlyphTextControl {
    Q_OBJECT
public:
    explicit PaneIconText(QQuickItem *parent = nullptr);

protected:
    void ContentLoaded() override;

private:
    // The panel itself as its markup names it.
    QQuickItem *enfisControl = nullptr;
};

} // namespace Corvane::GUI::Controls
