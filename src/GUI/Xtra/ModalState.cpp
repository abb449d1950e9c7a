#include "GUI/Xtra/ModalState.h"

#include "GUI/Xtra/Utility.h"

#include <QQuickItem>

namespace Corvane::GUI::Xtra {

void ModalState::setWindow(QQuickWindow *window) {
    m_window = window;
    // The overlay is made with the first popup shown, and popups are put in it as they open. Both are
    // looked at once the event that added them is over: an item added by its own constructor is no
    // overlay or popup yet.
    if (m_window)
        connect(m_window->contentItem(), &QQuickItem::childrenChanged, this, &ModalState::watch, Qt::QueuedConnection);
    watch();
}

void ModalState::watch() {
    if (QQuickItem *overlay = Utility::Overlay(m_window)) {
        connect(overlay, &QQuickItem::childrenChanged, this, &ModalState::watch,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        for (QQuickItem *popup : overlay->childItems())
            connect(popup, &QQuickItem::visibleChanged, this, &ModalState::update, Qt::UniqueConnection);
    }
    update();
}

void ModalState::update() {
    // Nothing is open in a window that goes.
    QQuickItem *content = m_window ? m_window->contentItem() : nullptr;
    const bool open = content && Utility::ModalOpen(content);
    if (open == m_open)
        return;
    m_open = open;
    Q_EMIT openChanged();
}

} // namespace Corvane::GUI::Xtra
