#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVariant>

class QWindow;

namespace Corvane::GUI {

// The orientation of the program's view, taken from the window's shape: taller than wide is portrait,
// anything else landscape. On a phone the full-screen window turns with the device, so its shape is
// the device's orientation; on a desktop it follows the user's resizing. The flipped forms are given
// only when the screen reports its own orientation flipped. UI thread only.
class DisplayInformation : public QObject {
    Q_OBJECT
public:
    // The platform's numbers.
    enum class DisplayOrientations { None = 0, Landscape = 1, Portrait = 2, LandscapeFlipped = 4, PortraitFlipped = 8 };
    Q_ENUM(DisplayOrientations)

    // Follows window, and becomes the current view's display information.
    explicit DisplayInformation(QWindow *window, QObject *parent = nullptr);
    ~DisplayInformation() override;

    // The display information made last that still lives (the program's window); null when none.
    static DisplayInformation *GetForCurrentView();

    // The orientation now; None while the window has no size.
    DisplayOrientations CurrentOrientation() const { return m_orientation; }
    // The orientation a window of that size has, with the screen's own orientation for the flipped forms.
    static DisplayOrientations OrientationOf(QSize size, Qt::ScreenOrientation screen = Qt::PrimaryOrientation);

Q_SIGNALS:
    // The orientation changed; args is empty (the platform passes nothing of use).
    void OrientationChanged(Corvane::GUI::DisplayInformation *sender, const QVariant &args);

private:
    void update();

    QPointer<QWindow> m_window;
    DisplayOrientations m_orientation = DisplayOrientations::None;
};

} // namespace Corvane::GUI
