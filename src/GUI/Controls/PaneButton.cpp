/*
 * Once the markup has loaded, the inner PaneIconText gets this button as data context, so it shows
 * the button's own values.
 */
#include "GUI/Controls/PaneButton.h"

#include "GUI/Controls/PaneIconText.h"

namespace Corvane::GUI::Controls {

PaneButton::PaneButton(QQuickItem *parent) : GlyphTextControl(parent) {}

void PaneButton::ContentLoaded() {
    enfisControl = FindName<PaneIconText>(QStringLiteral("enfisControl"));
    if (enfisControl)
        enfisControl->setDataContext(this);
}

} // namespace Corvane::GUI::Controls
