/*
 * Points the home and XDG variables of the process at folders inside a temporary directory and
 * puts the earlier values back at the end; both halves walk one list of names, so a variable set
 * here must also stand in that list.
 */
#include "support/TempHome.h"

#include <QDir>

namespace Testing {

namespace {
const char *const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
                                  "XDG_DATA_DIRS"};
} // namespace

TempHome::TempHome() {
    // Saved before the first qputenv; an unset variable is kept as a null array, a variable set to
    // nothing as an empty one.
    for (const char *name : kVariables)
        m_saved.append({name, qgetenv(name)});
    const QString home = m_dir.path();
    const QStringList folders = {QStringLiteral(".local/share"), QStringLiteral(".config"), QStringLiteral(".cache"),
                                 QStringLiteral("runtime")};
    for (const QString &folder : folders)
        QDir(home).mkpath(folder);
    // Mode 0700, which the XDG rules demand of the runtime folder.
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + QStringLiteral("/runtime")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home + QStringLiteral("/.local/share")));
}

TempHome::~TempHome() {
    for (const auto &[name, value] : m_saved) {
        // isNull rather than isEmpty, so a variable that was set but empty comes back as empty.
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

QString TempHome::makeFolder(const QString &name) const {
    const QString folder = m_dir.path() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}

} // namespace Testing
