/*
 * Adds a checked state that each click flips.
 */
#include "GUI/Controls/MenuBarToggle.h"

namespace Corvane::GUI::Controls {

MenuBarToggle::MenuBarToggle(QQuickItem *parent) : MenuBarControl(parent) {}

void MenuBarToggle::setIsChecked(bool value) {
    if (m_checked == value)
        return;
    m_checked = value;
    Q_EMIT checkedChanged();
}

void MenuBarToggle::Click() {
    // Flipped first, so the command and the clicked handlers find the new state.
    setIsChecked(!m_checked);
    MenuBarControl::Click();
}

} // namespace Corvane::GUI::Controls
