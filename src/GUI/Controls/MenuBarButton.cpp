/*
 * Constructs the button; its behaviour comes entirely from MenuBarControl.
 */
#include "GUI/Controls/MenuBarButton.h"

namespace Corvane::GUI::Controls {

MenuBarButton::MenuBarButton(QQuickItem *parent) : MenuBarControl(parent) {}

} // namespace Corvane::GUI::Controls
