#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QQmlEngine;
class QQuickItem;

namespace Corvane::GUI {

// A page, dialog or control whose layout is markup: the C++ class holds the handlers, its QML lives at
// "qrc:/" + the namespace path + the class name + ".qml" and is loaded once by InitializeComponent,
// which the most derived constructor calls. The markup receives this object as a required property
// (`required property QtObject page`, or `dialog`, `control`) and forwards its events to it; the
// elements the code touches carry an objectName and are found with FindName.
class MarkupElement : public QObject {
    Q_OBJECT
public:
    ~MarkupElement() override;

    // The engine every markup is created in (the window's). Without one, markup is not loaded and the
    // object works without a view (headless tests).
    static void SetEngine(QQmlEngine *engine);
    static QQmlEngine *Engine();

    // "qrc:/Corvane/GUI/Ostrel/UI_MainPage.qml" for Corvane::GUI::Ostrel::UI_MainPage.
    static QUrl MarkupUrl(const QMetaObject &type);
    // "Corvane.GUI.Ostrel.UI_MainPage": the full type name, as navigation and its failure name a page.
    static QString FullTypeName(const QMetaObject &type);
    // Creates the markup of self's class, handing self to it as the required property selfName; null
    // when there is no engine or the markup failed (reported with its errors). The caller owns the root.
    static QQuickItem *CreateMarkup(QObject *self, const char *selfName);
    // The named element of a markup (the root itself when it carries the name); null when absent.
    static QObject *FindIn(QQuickItem *root, const QString &name);
    // Takes a markup's root out of the scene, then deletes it; root is null afterwards.
    static void DestroyMarkup(QQuickItem *&root);

    // The root item of the markup; null when it is not loaded (no engine, or the markup failed).
    QQuickItem *Root() const { return m_root; }
    bool IsContentLoaded() const { return m_root != nullptr; }
    // The named element of the markup (the root itself when it carries the name); null when absent.
    QObject *FindName(const QString &name) const;
    template <class T>
    T *FindName(const QString &name) const {
        return qobject_cast<T *>(FindName(name));
    }

    bool IsLoaded() const { return m_loaded; }
    // Loaded when the markup has entered the window, Unloaded when it has left it; each is raised once
    // per change. The frame raises them for pages, the markup of a control forwards them.
    Q_INVOKABLE void RaiseLoaded();
    Q_INVOKABLE void RaiseUnloaded();

Q_SIGNALS:
    void Loaded();
    void Unloaded();

protected:
    // self: the name of the markup's required property that receives this object.
    explicit MarkupElement(const char *self, QObject *parent = nullptr);

    // Loads the markup once; true when it is loaded. A markup that fails is reported with its errors.
    bool InitializeComponent();
    bool _contentLoaded = false;

private:
    const char *m_self;
    // Owned (a child of this object).
    QQuickItem *m_root = nullptr;
    bool m_loaded = false;
};

} // namespace Corvane::GUI
