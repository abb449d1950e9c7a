#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

namespace Corvane::GUI::Xtra {

// Whether a window shows a question or a menu (see Utility::ModalOpen), as a property the markup
// binds: Qt still hands the pointer handlers beneath an open popup their presses, and a handler that
// takes a press over (an item's drag) would take it from the popup's button under the pointer, whose
// click is then lost. Such handlers are off while this is open. QML sees it as `Modal`.
class ModalState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
public:
    explicit ModalState(QObject *parent = nullptr) : QObject(parent) {}

    // The window watched: its overlay and the popups shown there.
    void setWindow(QQuickWindow *window);
    bool open() const { return m_open; }

Q_SIGNALS:
    void openChanged();

private:
    // Follows the overlay's popups as they come, show and go.
    void watch();
    void update();

    QPointer<QQuickWindow> m_window;
    bool m_open = false;
};

} // namespace Corvane::GUI::Xtra
