/*
 * After the markup has loaded, keeps a pointer to the item it names enfisControl.
 */
#include "GUI/Controls/PaneIconText.h"

namespace Corvane::GUI::Controls {

PaneIconText::PaneIconText(QQuickItem *parent) : GlyphTextControl(parent) {}

void PaneIconText::ContentLoaded() { enfisControl = FindName<QQuickItem>(QStringLiteral("enfisControl")); }

} // namespace Corvane::GUI::Controls
