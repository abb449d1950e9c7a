#include "GUI/AccessibleControl.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

#include <algorithm>

namespace Corvane::GUI {

namespace {

// Qt Quick's controls that are pressed, toggled or checked all derive from this class; the factories
// are asked for each class of an object from the most derived one up, so this one is asked before Qt
// Quick's, which answers for any item.
const QLatin1String BUTTON_CLASS("QQuickAbstractButton");

// The object behind the item's Accessible attached properties, the one Qt Quick reads; null while the
// item has none. The class is Qt Quick's own, without a public header: its objects are the item's
// children (an item may hold more than one), and one that is being made is not yet the item's
// attached object, though it is already asked about.
const char *const ATTACHED_CLASS = "QQuickAccessibleAttached";

QObject *attachedOf(QQuickItem *item) {
    const QObjectList &children = item->children();
    const auto any = std::find_if(children.begin(), children.end(),
                                  [](const QObject *child) { return child->inherits(ATTACHED_CLASS); });
    if (any == children.end())
        return nullptr;
    QObject *attached = qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(nullptr, (*any)->metaObject()), false);
    return attached ? attached : *any;
}

bool ignored(const QObject *attached) { return attached->property("ignored").toBool(); }

// The interface a screen reader is given for the item; null when it sees none: Qt Quick shows an item
// once its markup or its control has set any of its Accessible properties, and not while
// Accessible.ignored is true. (An interface made for the item stays when the item is ignored later.)
QAccessibleInterface *shownInterface(QQuickItem *item) {
    if (const QObject *attached = attachedOf(item); attached && ignored(attached))
        return nullptr;
    return QAccessible::queryAccessibleInterface(item);
}

QAccessibleInterface *factory(const QString &classname, QObject *object) {
    if (classname != BUTTON_CLASS)
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    const QObject *attached = item ? attachedOf(item) : nullptr;
    return attached && !ignored(attached) ? new AccessibleControl(item) : nullptr;
}

// The items under item that a screen reader sees as its children: the nearest descendants that have
// an interface of their own, each in the place of the items that lead to it.
void collectChildren(const QQuickItem *item, QList<QQuickItem *> &into, bool paintOrder) {
    QList<QQuickItem *> kids = item->childItems();
    if (paintOrder)
        std::stable_sort(kids.begin(), kids.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *kid : std::as_const(kids)) {
        if (shownInterface(kid))
            into.append(kid);
        else
            collectChildren(kid, into, paintOrder);
    }
}

// Where the item is on the screen; empty while it is not shown. An item without a size of its own is
// given its implicit one, or its parent's.
QRect screenRect(const QQuickItem *item) {
    if (!item->window() || !item->isVisible() || qFuzzyIsNull(item->opacity()))
        return {};
    QSize size(int(item->width()), int(item->height()));
    if (size.isEmpty()) {
        size = QSize(int(item->implicitWidth()), int(item->implicitHeight()));
        if (size.isEmpty() && item->parentItem())
            size = QSize(int(item->parentItem()->width()), int(item->parentItem()->height()));
    }
    return {item->window()->mapToGlobal(item->mapToScene(QPointF(0, 0)).toPoint()), size};
}

// The role a control of that kind gives itself for a screen reader.
QAccessible::Role kindOf(const QQuickItem *control) {
    if (control->inherits("QQuickTabButton"))
        return QAccessible::PageTab;
    if (control->inherits("QQuickMenuItem"))
        return QAccessible::MenuItem;
    if (control->inherits("QQuickRadioButton") || control->inherits("QQuickRadioDelegate"))
        return QAccessible::RadioButton;
    if (control->inherits("QQuickCheckBox") || control->inherits("QQuickCheckDelegate"))
        return QAccessible::CheckBox;
    if (control->inherits("QQuickItemDelegate"))
        return QAccessible::ListItem;
    return control->property("checkable").toBool() ? QAccessible::CheckBox : QAccessible::Button;
}

bool checkableRole(QAccessible::Role role) { return role == QAccessible::CheckBox || role == QAccessible::RadioButton; }

} // namespace

AccessibleControl::AccessibleControl(QQuickItem *item) : QAccessibleObject(item) {
    // A screen reader keeps what it was told; it hears when the button becomes usable or unusable.
    m_enabledChanges = QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
}

AccessibleControl::~AccessibleControl() { QObject::disconnect(m_enabledChanges); }

void AccessibleControl::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QQuickItem *AccessibleControl::item() const { return static_cast<QQuickItem *>(object()); }

QObject *AccessibleControl::attached() const { return item() ? attachedOf(item()) : nullptr; }

QList<QQuickItem *> AccessibleControl::childItems() const {
    QList<QQuickItem *> kids;
    if (item())
        collectChildren(item(), kids, false);
    return kids;
}

QWindow *AccessibleControl::window() const { return item() ? item()->window() : nullptr; }

QAccessibleInterface *AccessibleControl::parent() const {
    if (!item())
        return nullptr;
    QQuickWindow *window = item()->window();
    QQuickItem *content = window ? window->contentItem() : nullptr;
    for (QQuickItem *up = item()->parentItem(); up; up = up->parentItem()) {
        // The window's own root item is not shown: the window stands for it.
        if (up == content)
            return QAccessible::queryAccessibleInterface(window);
        if (QAccessibleInterface *shown = shownInterface(up))
            return shown;
    }
    return nullptr;
}

QAccessibleInterface *AccessibleControl::child(int index) const {
    const QList<QQuickItem *> kids = childItems();
    return index >= 0 && index < kids.size() ? QAccessible::queryAccessibleInterface(kids.at(index)) : nullptr;
}

int AccessibleControl::childCount() const { return int(childItems().size()); }

int AccessibleControl::indexOfChild(const QAccessibleInterface *child) const {
    return child ? int(childItems().indexOf(qobject_cast<QQuickItem *>(child->object()))) : -1;
}

QAccessibleInterface *AccessibleControl::childAt(int x, int y) const {
    if (!item() || (item()->clip() && !rect().contains(x, y)))
        return nullptr;
    QList<QQuickItem *> kids;
    collectChildren(item(), kids, true);
    // The topmost first.
    for (auto kid = kids.crbegin(); kid != kids.crend(); ++kid) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(*kid);
        if (!face)
            continue;
        if (QAccessibleInterface *inner = face->childAt(x, y))
            return inner;
        if (!face->state().invisible && face->rect().contains(x, y))
            return face;
    }
    return nullptr;
}

QString AccessibleControl::text(QAccessible::Text t) const {
    const QObject *properties = attached();
    if (!properties)
        return {};
    if (t == QAccessible::Name)
        return properties->property("name").toString();
    if (t == QAccessible::Description)
        return properties->property("description").toString();
    return {};
}

QAccessible::Role AccessibleControl::role() const {
    // The control sets its role for a screen reader when one is there; markup may set one too.
    if (const QObject *properties = attached()) {
        bool known = false;
        const int role = properties->property("role").toInt(&known);
        if (known && role != QAccessible::NoRole)
            return QAccessible::Role(role);
    }
    return item() ? kindOf(item()) : QAccessible::Client;
}

QAccessible::State AccessibleControl::state() const {
    const QObject *properties = attached();
    if (!properties)
        return {};
    const auto flag = [properties](const char *name) { return properties->property(name).toBool(); };
    QAccessible::State st;
    st.checkable = flag("checkable");
    st.checked = flag("checked");
    st.editable = flag("editable");
    st.focusable = flag("focusable");
    st.focused = flag("focused");
    st.multiLine = flag("multiLine");
    st.readOnly = flag("readOnly");
    st.selected = flag("selected");
    st.selectable = flag("selectable");
    st.pressed = flag("pressed");
    st.checkStateMixed = flag("checkStateMixed");
    st.defaultButton = flag("defaultButton");
    st.passwordEdit = flag("passwordEdit");
    st.selectableText = flag("selectableText");
    st.searchEdit = flag("searchEdit");

    QQuickItem *control = item();
    QWindow *shownIn = window();
    const QRect view = shownIn ? QRect(shownIn->mapToGlobal(QPoint(0, 0)), shownIn->size()) : QRect();
    const QRect place = rect();
    if (view.isNull() || place.isNull() || !shownIn->isVisible() || !control->isVisible() || qFuzzyIsNull(control->opacity()))
        st.invisible = true;
    if (!view.intersects(place))
        st.offscreen = true;
    if (checkableRole(role()) && control->property("checked").toBool())
        st.checked = true;
    if (control->activeFocusOnTab())
        st.focusable = true;
    if (control->hasActiveFocus())
        st.focused = true;
    // Enabled in itself and in all that holds it.
    if (!control->isEnabled()) {
        st.disabled = true;
        st.focusable = false;
    }
    return st;
}

QRect AccessibleControl::rect() const { return item() ? screenRect(item()) : QRect(); }

void *AccessibleControl::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return QAccessibleObject::interface_cast(t);
}

QStringList AccessibleControl::actionNames() const {
    QStringList actions;
    const QAccessible::Role r = role();
    if (r == QAccessible::Button || r == QAccessible::Link)
        actions << pressAction();
    else if (checkableRole(r))
        actions << toggleAction() << pressAction();
    if (state().focusable)
        actions << setFocusAction();
    return actions;
}

void AccessibleControl::doAction(const QString &actionName) {
    QQuickItem *control = item();
    // What cannot be used with the pointer cannot be used through a screen reader either.
    if (!control || !control->isEnabled())
        return;
    if (actionName == setFocusAction()) {
        control->forceActiveFocus();
        return;
    }
    // A control may carry its own handler of the action.
    const QByteArray handler = "accessible" + actionName.toLatin1() + "Action";
    if (control->metaObject()->indexOfMethod(handler + "()") != -1) {
        QMetaObject::invokeMethod(control, handler.constData());
        return;
    }
    if (checkableRole(role()) && (actionName == toggleAction() || actionName == pressAction())) {
        const QVariant checked = control->property("checked");
        if (checked.isValid())
            control->setProperty("checked", !checked.toBool());
    }
}

QStringList AccessibleControl::keyBindingsForAction(const QString &) const { return {}; }

} // namespace Corvane::GUI
