/*
 * Derives a view's orientation from its window's size and announces changes. The constructor makes
 * the object the current one, connects to width and height changes and sets the first orientation
 * without a signal; update then recomputes it and emits only when the answer differs.
 */
#include "GUI/DisplayInformation.h"

#include <QScreen>
#include <QWindow>

namespace Corvane::GUI {

namespace {

// A QPointer turns null when its object is destroyed, so GetForCurrentView never returns a
// dangling pointer and the destructor has nothing to reset.
QPointer<DisplayInformation> &current() {
    static QPointer<DisplayInformation> view;
    return view;
}

} // namespace

DisplayInformation::DisplayInformation(QWindow *window, QObject *parent) : QObject(parent), m_window(window) {
    current() = this;
    if (!window)
        return;
    connect(window, &QWindow::widthChanged, this, &DisplayInformation::update);
    connect(window, &QWindow::heightChanged, this, &DisplayInformation::update);
    m_orientation = OrientationOf(window->size(), window->screen() ? window->screen()->orientation()
                                                                   : Qt::PrimaryOrientation);
}

DisplayInformation::~DisplayInformation() = default;

DisplayInformation *DisplayInformation::GetForCurrentView() { return current(); }

DisplayInformation::DisplayOrientations DisplayInformation::OrientationOf(QSize size, Qt::ScreenOrientation screen) {
    if (size.width() <= 0 || size.height() <= 0)
        return DisplayOrientations::None;
    // Strictly taller: 600 by 800 is portrait, while a square 800 by 800 falls through to
    // landscape.
    if (size.height() > size.width())
        return screen == Qt::InvertedPortraitOrientation ? DisplayOrientations::PortraitFlipped
                                                         : DisplayOrientations::Portrait;
    return screen == Qt::InvertedLandscapeOrientation ? DisplayOrientations::LandscapeFlipped
                                                      : DisplayOrientations::Landscape;
}

void DisplayInformation::update() {
    if (!m_window)
        return;
    const DisplayOrientations now =
        OrientationOf(m_window->size(), m_window->screen() ? m_window->screen()->orientation() : Qt::PrimaryOrientation);
    // Width and height report separately, so a single resize can arrive here twice.
    if (now == m_orientation)
        return;
    // Stored before the signal, so a handler that reads CurrentOrientation gets the new value.
    m_orientation = now;
    Q_EMIT OrientationChanged(this, QVariant());
}

} // namespace Corvane::GUI
