/*
 * Builds the QML item tree for a C++ object and ties its life to that object. InitializeComponent
 * has CreateMarkup derive the resource address from the class name and instantiate it in the
 * shared engine, then keeps the root, which FindName searches. The destructor takes that root out
 * of the scene and deletes it.
 */
#include "GUI/MarkupElement.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <utility>

namespace Corvane::GUI {

namespace {

QPointer<QQmlEngine> &engineSlot() {
    // Being a weak pointer, the slot reads null once the engine is destroyed, and CreateMarkup
    // then returns null instead of using a dangling engine.
    static QPointer<QQmlEngine> engine;
    return engine;
}

} // namespace

MarkupElement::MarkupElement(const char *self, QObject *parent) : QObject(parent), m_self(self) {}

MarkupElement::~MarkupElement() {
    // The root goes with this object (it is a child).
    DestroyMarkup(m_root);
}

void MarkupElement::SetEngine(QQmlEngine *engine) { engineSlot() = engine; }

QQmlEngine *MarkupElement::Engine() { return engineSlot(); }

QString MarkupElement::FullTypeName(const QMetaObject &type) {
    return QString::fromLatin1(type.className()).replace(QStringLiteral("::"), QStringLiteral("."));
}

QUrl MarkupElement::MarkupUrl(const QMetaObject &type) {
    QString path = QString::fromLatin1(type.className()).replace(QStringLiteral("::"), QStringLiteral("/"));
    return QUrl(QStringLiteral("qrc:/") + path + QStringLiteral(".qml"));
}

QObject *MarkupElement::FindName(const QString &name) const { return FindIn(m_root, name); }

QObject *MarkupElement::FindIn(QQuickItem *root, const QString &name) {
    if (!root || name.isEmpty())
        return nullptr;
    if (root->objectName() == name)
        return root;
    return root->findChild<QObject *>(name);
}

void MarkupElement::DestroyMarkup(QQuickItem *&root) {
    // It must leave the scene before it goes.
    if (root) {
        root->setParentItem(nullptr);
        // The caller's pointer is nulled before the delete runs, so code reached during
        // destruction finds no root.
        delete std::exchange(root, nullptr);
    }
}

QQuickItem *MarkupElement::CreateMarkup(QObject *self, const char *selfName) {
    QQmlEngine *engine = Engine();
    if (!engine)
        return nullptr;

    // metaObject() is virtual: during construction it names the class whose constructor is
    // running, so a call from a base constructor would load the base's markup.
    const QUrl url = MarkupUrl(*self->metaObject());
    QQmlComponent component(engine, url);
    QObject *created = nullptr;
    if (component.isReady())
        created = component.createWithInitialProperties(
            {{QString::fromLatin1(selfName), QVariant::fromValue<QObject *>(self)}});
    auto *root = qobject_cast<QQuickItem *>(created);
    if (!root) {
        // Reached with a non-null object when the markup's root is not a QQuickItem.
        delete created;
        qWarning("%s: markup %s not loaded", self->metaObject()->className(), qPrintable(url.toString()));
        for (const QQmlError &error : component.errors())
            qWarning("  %s", qPrintable(error.toString()));
        return nullptr;
    }
    // Keeps the QML garbage collector from deleting a root that C++ code deletes.
    QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
    return root;
}

bool MarkupElement::InitializeComponent() {
    if (_contentLoaded)
        return IsContentLoaded();
    // Set before the attempt, so a failed load is not retried and later calls return false.
    _contentLoaded = true;
    QQuickItem *root = CreateMarkup(this, m_self);
    if (!root)
        return false;
    root->setParent(this);
    m_root = root;
    return true;
}

void MarkupElement::RaiseLoaded() {
    if (m_loaded)
        return;
    m_loaded = true;
    Q_EMIT Loaded();
}

void MarkupElement::RaiseUnloaded() {
    if (!m_loaded)
        return;
    m_loaded = false;
    Q_EMIT Unloaded();
}

} // namespace Corvane::GUI
