#pragma once

#include <QPointer>
#include <QQuickItem>

namespace Corvane::GUI::Controls {

// A control whose look is markup, placed by other markup like any item: the C++ class is the element
// the page's markup declares (and holds the control's properties and handlers); its own markup, at
// "qrc:/" + the namespace path + the class name + ".qml", is loaded once and fills the control. The
// markup receives the control as `required property QtObject control`. The control takes the
// markup's implicit size unless it is given another.
//
// The markup is loaded when the engine begins the control (classBegin), not in the constructor: the
// engine sets up its own bookkeeping of an object it creates only after the constructor returns, and
// bindings made before that would never be told of the control's changes. Derived classes find their
// named elements in ContentLoaded.
//
// QML assigns only properties whose names begin with a small letter, so the control properties keep
// their names with the first letter lowered (BindSelectedItems is `bindSelectedItems` in markup);
// the C++ accessors keep the names as they are.
class MarkupControl : public QQuickItem {
    Q_OBJECT
    // The object the control shows and acts for (a pane, a command's owner); bindings in its markup
    // read it, and handlers find the pane through it.
    Q_PROPERTY(QObject *dataContext READ DataContext WRITE setDataContext NOTIFY dataContextChanged)
public:
    ~MarkupControl() override;

    QQuickItem *Root() const { return m_root; }
    bool IsContentLoaded() const { return m_root != nullptr; }
    // The named element of the markup (the root itself when it carries the name); null when absent.
    QObject *FindName(const QString &name) const;
    // The named element of that type (a control's markup may hold other elements of the same name).
    template <class T>
    T *FindName(const QString &name) const {
        if (!m_root || name.isEmpty())
            return nullptr;
        if (auto *root = qobject_cast<T *>(m_root); root && m_root->objectName() == name)
            return root;
        return m_root->findChild<T *>(name);
    }

    QObject *DataContext() const { return m_dataContext; }
    void setDataContext(QObject *value);

Q_SIGNALS:
    void dataContextChanged();

protected:
    explicit MarkupControl(QQuickItem *parent = nullptr);

    // Loads the markup once; true when it is loaded.
    bool InitializeComponent();
    bool _contentLoaded = false;
    // Runs once, right after the markup has loaded.
    virtual void ContentLoaded() {}

    void classBegin() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void followImplicitSize();

    // Owned (a child of this object), drawn as the control's content.
    QQuickItem *m_root = nullptr;
    QPointer<QObject> m_dataContext;
};

} // namespace Corvane::GUI::Controls
