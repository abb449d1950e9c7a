/*
 * Chooses a breadcrumb template by position alone: the delegate's index is read from its QML
 * context, and the entry's own data plays no part.
 */
#include "GUI/Components/BreadcrumbDataTemplateSelector.h"

#include "GUI/Xtra/Utility.h"

#include <QQmlContext>
#include <QQuickItem>

namespace Corvane::GUI::Components {

void BreadcrumbDataTemplateSelector::setRootTemplate(QQmlComponent *value) {
    if (m_root == value)
        return;
    // Held through a QPointer, so a component destroyed elsewhere reads back as null.
    m_root = value;
    Q_EMIT rootTemplateChanged();
}

void BreadcrumbDataTemplateSelector::setItemTemplate(QQmlComponent *value) {
    if (m_item == value)
        return;
    m_item = value;
    Q_EMIT itemTemplateChanged();
}

int BreadcrumbDataTemplateSelector::ContainerIndex(QQuickItem *container) {
    // A delegate lives in its view's content item; its index is in the context the view made for it.
    if (!container || !Xtra::Utility::FindParent(container->parentItem(), "QQuickItemView"))
        return -1;
    const QQmlContext *context = qmlContext(container);
    const QVariant index = context ? context->contextProperty(QStringLiteral("index")) : QVariant();
    bool ok = false;
    const int value = index.toInt(&ok);
    // Without a usable index toInt yields 0 and clears ok; returning that 0 would pass the
    // container off as the root entry.
    return ok ? value : -1;
}

QQmlComponent *BreadcrumbDataTemplateSelector::SelectTemplateCore(const QVariant &item, QQuickItem *container) const {
    return ContainerIndex(container) == 0 ? m_root.data() : m_item.data();
}

} // namespace Corvane::GUI::Components
