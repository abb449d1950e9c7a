/*
 * Walks the visual tree down or up until a predicate accepts an item. The class-name overloads
 * only build a predicate and hand it to the general searches.
 */
#include "GUI/Xtra/Utility.h"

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

} // namespace Corvane::GUI::Xtra
