/*
 * Tests the searches of Utility over a tree of Quick items, downwards with FindChild and upwards
 * with FindParent, by class name or by template type. One small QML tree is built before the tests
 * and shared by them unchanged. Tests pick a start item by its objectName and compare results by
 * name.
 */
#include "GUI/Xtra/Utility.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using Corvane::GUI::Xtra::Utility;

class UtilityTest : public QObject {
    Q_OBJECT
    QQmlEngine engine;
    // Declared after the engine so that it is destroyed before it: members go in reverse order.
    std::unique_ptr<QQuickItem> root;

    // QObject::findChild looks only at descendants, so the root needs a check of its own.
    QQuickItem *item(const char *name) {
        return root->objectName() == name ? root.get() : root->findChild<QQuickItem *>(name);
    }
    static QString nameOf(QQuickItem *item) { return item ? item->objectName() : QStringLiteral("null"); }

private Q_SLOTS:
    void initTestCase() {
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            TextInput {
                objectName: "root"
                Item {
                    objectName: "a"
                    Item { objectName: "a1"; TextInput { objectName: "deep"; Item { objectName: "inside" } } }
                }
                TextInput { objectName: "shallow" }
            })",
                          QUrl());
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
    }

    // Depth first in index order, never the start itself.
    void findChild() {
        // "shallow" lies nearer to the root, but "deep" sits under "a", which has the lower index.
        QCOMPARE(nameOf(Utility::FindChild(root.get(), "QQuickTextInput")), QStringLiteral("deep"));
        QCOMPARE(nameOf(Utility::FindChild<QQuickItem>(root.get())), QStringLiteral("a"));
        QCOMPARE(nameOf(Utility::FindChild(item("deep"), "QQuickTextInput")), QStringLiteral("null"));
        QCOMPARE(nameOf(Utility::FindChild(nullptr, "QQuickTextInput")), QStringLiteral("null"));
    }

    // The element itself or its nearest ancestor.
    void findParent() {
        QCOMPARE(nameOf(Utility::FindParent(item("inside"), "QQuickTextInput")), QStringLiteral("deep"));
        QCOMPARE(nameOf(Utility::FindParent(item("deep"), "QQuickTextInput")), QStringLiteral("deep"));
        // Both "a1" and its parent "a" are plain Items, so the search climbs to the root.
        QCOMPARE(nameOf(Utility::FindParent(item("a1"), "QQuickTextInput")), QStringLiteral("root"));
        QCOMPARE(nameOf(Utility::FindParent<QQuickItem>(item("a1"))), QStringLiteral("a1"));
        QCOMPARE(nameOf(Utility::FindParent(item("a1"), "QQuickFlickable")), QStringLiteral("null"));
        QCOMPARE(nameOf(Utility::FindParent(nullptr, "QQuickItem")), QStringLiteral("null"));
    }
};

QTEST_MAIN(UtilityTest)
#include "Utility_test.moc"
