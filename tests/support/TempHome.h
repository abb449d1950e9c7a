#pragma once

#include <QString>
#include <QTemporaryDir>

namespace Testing {

// A temporary home: HOME and the XDG folders point into a fresh QTemporaryDir, so every
// QStandardPaths location (libraries, application data, cache, trash) lies inside it. Create it
// before the first QStandardPaths use (in initTestCase); the old environment comes back when it
// is destroyed.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/.local/share"); }
    // A new empty folder inside the home.
    QString makeFolder(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

} // namespace Testing
