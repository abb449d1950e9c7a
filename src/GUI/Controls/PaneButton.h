#pragma once

#include "GUI/Controls/GlyphTextControl.h"

namespace Corvane::GUI::Controls {

class PaneIconText;

// A flat, full-width button showing a glyph beside a text (the hamburger pane's entries). Its
// PaneIconText shows the button's own Text, Glyph and GlyphWidth. `clicked` is raised for a click or
// a tap; the text is the accessible name.
class PaneButton : public GlyphTextControl {
    Q_OBJECT
public:
    explicit PaneButton(QQuickItem *parent = nullptr);

    // The markup forwards its button's click.
    Q_INVOKABLE void Click() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();

protected:
    // The inner PaneIconText stands for the button.
    void ContentLoaded() override;

private:
    // The PaneIconText inside the markup.
    PaneIconText *enfisControl = nullptr;
};

} // namespace Corvane::GUI::Controls
