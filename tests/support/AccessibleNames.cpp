/*
 * Compares a Qt Quick item tree with what its accessible interfaces report and returns one line of
 * text per finding. Two of the checks go down the visual tree through eachControl, which stops at
 * hidden items and at the first control on each branch. The glyph check walks the accessible tree
 * from the window instead and does not test visibility. A null root gives an empty list.
 */
#include "support/AccessibleNames.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace Testing {

namespace {

bool isControl(const QQuickItem *item) {
    // Matching by class name through the meta-object also accepts subclasses, so a switch passes
    // as a QQuickAbstractButton.
    for (const char *type : {"QQuickAbstractButton", "QQuickComboBox", "QQuickSpinBox", "QQuickTextField",
                             "QQuickPageIndicator"})
        if (item->inherits(type))
            return true;
    return false;
}

bool isGlyph(QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF; }

// One glyph anywhere rejects the name, even beside letters; an empty name or "..." fails for want
// of a letter or digit.
bool inWords(const QString &name) {
    bool letters = false;
    for (const QChar c : name) {
        if (isGlyph(c))
            return false;
        letters = letters || c.isLetterOrNumber();
    }
    return letters;
}

QString describe(const QObject *object) {
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
}

// Calls found for each visible control under item; the parts of a control are not visited.
void eachControl(QQuickItem *item, const std::function<void(QQuickItem *)> &found) {
    // A hidden item ends the search of its whole subtree.
    if (!item->isVisible())
        return;
    if (isControl(item)) {
        found(item);
        return;
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        eachControl(child, found);
}

} // namespace

QStringList unnamedControls(QQuickItem *root) {
    QStringList unnamed;
    if (root)
        eachControl(root, [&](QQuickItem *control) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            // A control without an accessible interface counts as unnamed, whereas
            // misreportedStates skips it.
            if (!accessible || !inWords(accessible->text(QAccessible::Name)))
                unnamed << describe(control);
        });
    return unnamed;
}

QStringList misreportedStates(QQuickItem *root) {
    QStringList wrong;
    if (root)
        eachControl(root, [&](QQuickItem *control) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            // The two flags are opposites, so equal values mean a contradiction: disabled 1 with
            // isEnabled() true, or 0 with false.
            if (accessible && accessible->state().disabled == control->isEnabled())
                wrong << describe(control) + (control->isEnabled() ? QStringLiteral(" (enabled)") : QStringLiteral(" (disabled)"));
        });
    return wrong;
}

QStringList glyphNames(QQuickItem *root) {
    QStringList glyphs;
    if (!root || !root->window())
        return glyphs;
    // The tree as a screen reader walks it, from the window down.
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        auto *item = qobject_cast<QQuickItem *>(node->object());
        // This limits what is reported, not the descent: nodes outside root are still walked,
        // since root lies somewhere below them.
        if (item && (item == root || root->isAncestorOf(item))) {
            const QString name = node->text(QAccessible::Name);
            for (const QChar c : name)
                if (isGlyph(c))
                    glyphs << describe(item) + QStringLiteral(": U+") + QString::number(c.unicode(), 16).toUpper();
        }
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface *child = node->child(i))
                walk(child);
    };
    if (QAccessibleInterface *window = QAccessible::queryAccessibleInterface(root->window()))
        walk(window);
    return glyphs;
}

} // namespace Testing
