#pragma once

#include "support/QuickShell.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace Testing {

// A test's markup shown in a QuickShell's window: the snippet (QML text importing what it needs) is
// created in the window's engine with the given initial properties, fills the window's content, and
// goes when the host goes. Its named elements are found with find. The window draws once more after
// the snippet has gone, so the pictures it showed give their textures back before the window goes.
class ControlHost {
public:
    ControlHost(QuickShell &ui, const QString &qml, const QVariantMap &properties = {});
    ~ControlHost();
    ControlHost(const ControlHost &) = delete;
    ControlHost &operator=(const ControlHost &) = delete;

    // Null when the snippet did not load (its errors are in errors()).
    QQuickItem *root() const { return m_root.get(); }
    QString errors() const { return m_errors; }

    // The first visual descendant of the snippet named name, as a T.
    template <class T = QQuickItem>
    T *find(const QString &name) const {
        return qobject_cast<T *>(QuickShell::named(m_root.get(), name));
    }

private:
    std::unique_ptr<QQuickItem> m_root;
    QString m_errors;
    QuickShell &m_ui;
};

} // namespace Testing
