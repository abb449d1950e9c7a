#pragma once

#include <QQuickItem>

#include <functional>

namespace Corvane::GUI::Xtra {

// Searches of the visual tree (child items, not QObject children: a list's delegates are the list's
// visual descendants only).
class Utility {
public:
    // The first visual descendant of parent that is a T, visiting children in index order, depth first;
    // never parent itself; null for a null parent or no match.
    template <class T>
    static T *FindChild(QQuickItem *parent) {
        return qobject_cast<T *>(FindChild(parent, [](QQuickItem *item) { return qobject_cast<T *>(item); }));
    }
    // The same for a type known by its class name only, such as "QQuickTextInput" for a TextField:
    // the controls' classes have no public C++ headers.
    static QQuickItem *FindChild(QQuickItem *parent, const char *className);

    // element itself or its nearest visual ancestor that is a T; null when none.
    template <class T>
    static T *FindParent(QQuickItem *element) {
        return qobject_cast<T *>(FindParent(element, [](QQuickItem *item) { return qobject_cast<T *>(item); }));
    }
    static QQuickItem *FindParent(QQuickItem *element, const char *className);

    // The layer popups are shown in, above a window's content; null while the window has none (it is
    // made with the first popup shown).
    static QQuickItem *Overlay(const QQuickWindow *window);
    // Whether the window of item shows a question or a menu: a modal popup (a dialog, the view
    // settings, a modal drawer) or a menu, open in its overlay. What lies beneath starts no drag and
    // takes no drop meanwhile, though Qt still hands the pointer handlers there their events.
    static bool ModalOpen(const QQuickItem *item);

    using Match = std::function<bool(QQuickItem *)>;
    static QQuickItem *FindChild(QQuickItem *parent, const Match &match);
    static QQuickItem *FindParent(QQuickItem *element, const Match &match);
};

} // namespace Corvane::GUI::Xtra
