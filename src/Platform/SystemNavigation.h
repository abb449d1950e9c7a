#pragma once

#include <QObject>

namespace Platform {

// What a back request carries: a subscriber that acts on it sets Handled, and later subscribers
// leave a handled request alone.
struct BackRequestedEventArgs {
    bool Handled = false;
};

// The window's back requests (Escape, the back key, Alt+Left, the mouse's back button, the window's
// own back button) gathered into one event, and whether the window shows its back button. One per
// program, on the UI thread.
class SystemNavigation : public QObject {
    Q_OBJECT
    Q_PROPERTY(Visibility AppViewBackButtonVisibility READ AppViewBackButtonVisibility WRITE
                   setAppViewBackButtonVisibility NOTIFY appViewBackButtonVisibilityChanged)
public:
    enum class Visibility { Visible = 0, Collapsed = 1 };
    Q_ENUM(Visibility)

    static SystemNavigation &GetForCurrentView();

    Visibility AppViewBackButtonVisibility() const { return m_visibility; }
    void setAppViewBackButtonVisibility(Visibility value);

    // Raises BackRequested to every subscriber in the order they subscribed; true when one handled it.
    bool RequestBack();

Q_SIGNALS:
    // Subscribers check Handled first: an earlier one may have acted on the request already.
    void BackRequested(Platform::BackRequestedEventArgs &e);
    void appViewBackButtonVisibilityChanged();

private:
    SystemNavigation() = default;
    Visibility m_visibility = Visibility::Collapsed;
};

} // namespace Platform
