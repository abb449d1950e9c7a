/*
 * Walks a Qt Quick item tree depth first and gathers the controls without an accessible name,
 * passing over a hidden item together with everything beneath it.
 */
#include "support/AccessibleNames.h"

#include <QAccessible>
#include <QQuickItem>

namespace Testing {

namespace {

bool isControl(const QQuickItem *item) {
    // inherits compares class names along the base classes, so a CheckBox matches as
    // QQuickAbstractButton without Qt's private headers.
    for (const char *type : {"QQuickAbstractButton", "QQuickComboBox", "QQuickSpinBox", "QQuickTextField"})
        if (item->inherits(type))
            return true;
    return false;
}

void search(QQuickItem *item, QStringList &unnamed) {
    if (!item->isVisible())
        return;
    if (isControl(item)) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
        // A name of nothing but spaces counts as missing.
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 \"%2\"")
                           .arg(QString::fromLatin1(item->metaObject()->className()), item->objectName());
        return;
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        search(child, unnamed);
}

} // namespace

QStringList unnamedControls(QQuickItem *root) {
    QStringList unnamed;
    if (root)
        search(root, unnamed);
    return unnamed;
}

} // namespace Testing
