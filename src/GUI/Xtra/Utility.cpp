#include "GUI/Xtra/Utility.h"

#include <QQuickWindow>

namespace Corvane::GUI::Xtra {

QQuickItem *Utility::FindChild(QQuickItem *parent, const Match &match) {
    if (!parent)
        return nullptr;
    const QList<QQuickItem *> children = parent->childItems();
    for (QQuickItem *child : children) {
        if (match(child))
            return child;
        if (QQuickItem *found = FindChild(child, match))
            return found;
    }
    return nullptr;
}

QQuickItem *Utility::FindParent(QQuickItem *element, const Match &match) {
    for (QQuickItem *item = element; item; item = item->parentItem())
        if (match(item))
            return item;
    return nullptr;
}

QQuickItem *Utility::FindChild(QQuickItem *parent, const char *className) {
    return FindChild(parent, [className](QQuickItem *item) { return item->inherits(className); });
}

QQuickItem *Utility::FindParent(QQuickItem *element, const char *className) {
    return FindParent(element, [className](QQuickItem *item) { return item->inherits(className); });
}

bool Utility::ModalOpen(const QQuickItem *item) {
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return false;
    // Popups are shown in the overlay, a child of the window's root item; the item of each popup
    // belongs to the popup (the controls' classes have no public C++ headers).
    const QList<QQuickItem *> layers = window->contentItem()->childItems();
    for (QQuickItem *layer : layers) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        const QList<QQuickItem *> shown = layer->childItems();
        for (QQuickItem *popupItem : shown) {
            const QObject *popup = popupItem->parent();
            if (popupItem->isVisible() && popupItem->inherits("QQuickPopupItem") && popup &&
                (popup->property("modal").toBool() || popup->inherits("QQuickMenu")))
                return true;
        }
    }
    return false;
}

} // namespace Corvane::GUI::Xtra
