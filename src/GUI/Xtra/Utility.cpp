#include "GUI/Xtra/Utility.h"

#include <QQuickWindow>

namespace Corvane::GUI::Xtra {

QQuickItem *Utility::FindChild(QQuickItem *parent, const Match &match) {
    if (!parent)
        return nullptr;
    const QList<QQuickItem *> children = parent->childItems();
    // With children A (holding A1) and B, the test order is A, A1, B, so a match under A wins over
    // B.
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
    // inherits also accepts subclasses, so a base class's name finds derived controls.
    return FindChild(parent, [className](QQuickItem *item) { return item->inherits(className); });
}

QQuickItem *Utility::FindParent(QQuickItem *element, const char *className) {
    return FindParent(element, [className](QQuickItem *item) { return item->inherits(className); });
}

QQuickItem *Utility::Overlay(const QQuickWindow *window) {
    // A child of the window's root item (the controls' classes have no public C++ headers).
    QQuickItem *content = window ? window->contentItem() : nullptr;
    if (content)
        for (QQuickItem *layer : content->childItems())
            if (layer->inherits("QQuickOverlay"))
                return layer;
    return nullptr;
}

bool Utility::ModalOpen(const QQuickItem *item) {
    const QQuickItem *overlay = Overlay(item ? item->window() : nullptr);
    if (!overlay)
        return false;
    // The item of each popup shown in the overlay belongs to the popup.
    for (const QQuickItem *popupItem : overlay->childItems()) {
        const QObject *popup = popupItem->parent();
        if (popupItem->isVisible() && popupItem->inherits("QQuickPopupItem") && popup &&
            (popup->property("modal").toBool() || popup->inherits("QQuickMenu")))
            return true;
    }
    return false;
}

} // namespace Corvane::GUI::Xtra
