#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariant>

class QQuickItem;

namespace Corvane::GUI::Components {

// Chooses the template of a breadcrumb entry: the first entry, the pane's root, has a template of its
// own. The breadcrumb's delegate asks it with the entry and the delegate item (the container).
class BreadcrumbDataTemplateSelector : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQmlComponent *rootTemplate READ RootTemplate WRITE setRootTemplate NOTIFY rootTemplateChanged)
    Q_PROPERTY(QQmlComponent *itemTemplate READ ItemTemplate WRITE setItemTemplate NOTIFY itemTemplateChanged)
public:
    using QObject::QObject;

    QQmlComponent *RootTemplate() const { return m_root; }
    void setRootTemplate(QQmlComponent *value);
    QQmlComponent *ItemTemplate() const { return m_item; }
    void setItemTemplate(QQmlComponent *value);

    // RootTemplate when the container is the entry at index 0 of the list view that holds it;
    // ItemTemplate for a later index, or a container that no list view holds.
    Q_INVOKABLE QQmlComponent *SelectTemplateCore(const QVariant &item, QQuickItem *container) const;

    // The index of a delegate item in the item view that created it; -1 when none did.
    static int ContainerIndex(QQuickItem *container);

Q_SIGNALS:
    void rootTemplateChanged();
    void itemTemplateChanged();

private:
    QPointer<QQmlComponent> m_root;
    QPointer<QQmlComponent> m_item;
};

} // namespace Corvane::GUI::Components
