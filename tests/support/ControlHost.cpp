/*
 * Loads a QML snippet in the shell's engine, places it in the window's content item and removes it
 * on destruction. A failed load leaves the root null, and the destructor then does nothing.
 */
#include "support/ControlHost.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace Testing {

ControlHost::ControlHost(QuickShell &ui, const QString &qml, const QVariantMap &properties) : m_ui(ui) {
    QQmlComponent component(ui.shell().Engine());
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/Testing/ControlHost.qml")));
    QObject *created = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    m_root.reset(qobject_cast<QQuickItem *>(created));
    if (!m_root) {
        // A created object that is not a QQuickItem has no other owner here; deleting null is
        // harmless.
        delete created;
        m_errors = component.errorString();
        return;
    }
    // The unique_ptr deletes the root, so the engine must not collect it.
    QQmlEngine::setObjectOwnership(m_root.get(), QQmlEngine::CppOwnership);
    QQuickItem *content = ui.window()->contentItem();
    m_root->setParentItem(content);
    m_root->setSize(content->size());
    // Over everything else the window shows (its frame's stack).
    m_root->setZ(1000);
}

ControlHost::~ControlHost() {
    if (!m_root)
        return;
    m_root->setParentItem(nullptr);
    m_root.reset();
    m_ui.settle();
}

} // namespace Testing
