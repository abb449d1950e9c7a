/*
 * Walks a fixed list of desktop tools and starts the first one found on PATH as a detached
 * process.
 */
#include "Platform/Bluetooth/SettingsLauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace Platform::Bluetooth {

bool SettingsLauncher::OpenBluetoothSettings() {
    struct Tool {
        const char *program;
        const char *argument;
    };
    static const Tool tools[] = {
        {"gnome-control-center", "bluetooth"},
        {"systemsettings", "kcm_bluetooth"},
        {"blueman-manager", nullptr},
    };
    for (const Tool &tool : tools) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool.program));
        if (path.isEmpty())
            continue;
        QStringList arguments;
        // A null argument means the program is started with an empty argument list.
        if (tool.argument)
            arguments << QString::fromLatin1(tool.argument);
        // The first tool found decides the result: if it fails to start, the later ones are not
        // tried.
        return QProcess::startDetached(path, arguments);
    }
    return false;
}

} // namespace Platform::Bluetooth
