/*
 * Checks which settings tool is started when several are installed, and that the call returns
 * false when none is. Each data row fills a new directory with fake executables, makes it the
 * whole PATH, and compares the expected command line with the one the started script leaves in a
 * marker file.
 */
#include "Platform/Bluetooth/SettingsLauncher.h"
#include "support/ScopedEnvironment.h"

#include <QtTest>

using Platform::Bluetooth::SettingsLauncher;

class SettingsLauncherTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Stand-ins for the desktops' tools, alone on PATH, write how they were started.
    void startsTheFirstInstalledTool_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("Blueman") << QStringList{"blueman-manager"} << "blueman-manager";
        QTest::newRow("KDE before Blueman") << QStringList{"blueman-manager", "systemsettings"} << "systemsettings kcm_bluetooth";
        QTest::newRow("GNOME first") << QStringList{"blueman-manager", "systemsettings", "gnome-control-center"}
                                     << "gnome-control-center bluetooth";
    }

    void startsTheFirstInstalledTool() {
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("started"));
        for (const QString &tool : installed) {
            QFile script(bin.filePath(tool));
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The expansion of $0 strips the directory, so systemsettings started with
            // kcm_bluetooth writes "systemsettings kcm_bluetooth". echo is a shell builtin, so it
            // works with this PATH.
            script.write(QStringLiteral("#!/bin/sh\necho \"${0##*/} $*\" > '%1'\n").arg(marker).toUtf8());
            // Linux refuses to execute a file that is still open for writing.
            script.close();
            QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        const Testing::ScopedEnvironment path("PATH", QFile::encodeName(bin.path()));

        QCOMPARE(SettingsLauncher::OpenBluetoothSettings(), !started.isEmpty());
        if (started.isEmpty()) {
            // A tool started by mistake would write a little later, so it gets 100 ms before the
            // marker is looked for.
            QTest::qWait(100);
            QVERIFY(!QFile::exists(marker));
            return;
        }
        auto written = [&] {
            QFile result(marker);
            return result.open(QIODevice::ReadOnly) ? QString::fromUtf8(result.readAll()).trimmed() : QString();
        };
        // The script may still be running when the call returns. A marker that is absent or still
        // empty reads as an empty string and is polled again.
        QTRY_COMPARE(written(), started);
    }
};

QTEST_GUILESS_MAIN(SettingsLauncherTest)
#include "SettingsLauncher_test.moc"
