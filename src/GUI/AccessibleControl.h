#pragma once

#include <QAccessibleObject>
#include <QList>
#include <QMetaObject>

class QQuickItem;

namespace Corvane::GUI {

// What a screen reader is told of a button of the window: every Qt Quick control that is pressed,
// toggled or checked (buttons, tool buttons, tabs, delegates, switches, radio buttons, menu items).
// Qt Quick 6.4 tells everything of them but whether they can be used: a button drawn greyed out is
// reported enabled. This interface answers as Qt Quick's own does (role, name, description, state,
// place in the tree, the press, toggle and focus actions), read through the public properties of the
// item and of its Accessible attached object, and reports a disabled item as disabled and not
// focusable, and does none of its actions; screen readers hear of each change of it. (Actions that
// markup adds with Accessible's action handlers are not offered: the program's markup has none.)
class AccessibleControl : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit AccessibleControl(QQuickItem *item);
    ~AccessibleControl() override;

    // Answers for every such control from now on, in place of Qt Quick; once per process, before the
    // first screen reader asks.
    static void Install();

    QQuickItem *item() const;

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QObject *attached() const;
    QList<QQuickItem *> childItems() const;

    QMetaObject::Connection m_enabledChanges;
};

} // namespace Corvane::GUI
