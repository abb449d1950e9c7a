/*
 * Holds the window's back-button visibility and turns a back request into one signal that its
 * subscribers can answer.
 */
#include "Platform/SystemNavigation.h"

namespace Platform {

SystemNavigation &SystemNavigation::GetForCurrentView() {
    static SystemNavigation *navigation = new SystemNavigation;
    return *navigation;
}

void SystemNavigation::setAppViewBackButtonVisibility(Visibility value) {
    if (m_visibility == value)
        return;
    m_visibility = value;
    Q_EMIT appViewBackButtonVisibilityChanged();
}

bool SystemNavigation::RequestBack() {
    // Subscribers write their answer into this local, so they have to be connected directly.
    BackRequestedEventArgs e;
    Q_EMIT BackRequested(e);
    return e.Handled;
}

} // namespace Platform
