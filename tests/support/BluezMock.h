#pragma once

#include "support/ScopedEnvironment.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace TestSupport {

// The service classes a mock device offers, as BlueZ spells them (object push, folder browsing,
// phone book), and the interface of its devices.
inline const QString Uuid1105 = QStringLiteral("00001105-0000-1000-8000-00805f9b34fb");
inline const QString Uuid1106 = QStringLiteral("00001106-0000-1000-8000-00805f9b34fb");
inline const QString Uuid112F = QStringLiteral("0000112f-0000-1000-8000-00805f9b34fb");
inline const QString Device1 = QStringLiteral("org.bluez.Device1");

// A private system bus (a dbus-daemon of our own, exported as DBUS_SYSTEM_BUS_ADDRESS) on which
// python3-dbusmock's bluez5 template stands in for BlueZ. Qt keeps the first system bus it
// connects to for the whole process, so create this before anything touches the system bus (in
// initTestCase). Everything started is killed, and the environment restored, on destruction.
//
// The mock is driven through its own methods: adapters named "hci0"... get the path
// "/org/bluez/hci0" and start powered; devices start with class 0, no UUIDs, unpaired. Every
// call is blocking and gives false (or an empty path) on failure, with the reason in lastError().
class BluezMock {
public:
    BluezMock();
    ~BluezMock();
    BluezMock(const BluezMock &) = delete;
    BluezMock &operator=(const BluezMock &) = delete;

    // Whether the private bus is up (set up by the constructor).
    bool isBusRunning() const { return m_bus.isConnected(); }
    const QString &address() const { return m_address; }
    const QString &lastError() const { return m_error; }

    // Puts a fresh mock BlueZ on the bus and waits until it owns its name.
    bool startBluez();
    // Kills the mock BlueZ (it leaves the bus without announcing anything) and waits until its
    // name is gone.
    bool stopBluez();
    bool isBluezRunning() const;

    QString addAdapter(const QString &name, const QString &alias);
    // Removes the adapter only: its devices stay behind in the tree, as the template does.
    bool removeAdapter(const QString &name);
    bool removeAdapterWithDevices(const QString &name);
    bool setPowered(const QString &adapter, bool on);
    QString addDevice(const QString &adapter, const QString &address, const QString &alias);
    bool removeDevice(const QString &adapter, const QString &devicePath);
    // Changes properties of an object's interface and announces them (PropertiesChanged).
    bool updateProperties(const QString &path, const QString &interface, const QVariantMap &properties);
    bool setDeviceUuids(const QString &devicePath, const QStringList &uuids);

private:
    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments);
    bool succeeded(const QDBusMessage &reply);
    static void end(QProcess &process);

    QProcess m_daemon;
    QProcess m_bluez;
    QString m_address;
    QDBusConnection m_bus{QString()};
    QString m_error;
    // The test's system bus while the mock lives.
    std::optional<Testing::ScopedEnvironment> m_systemBus;
};

} // namespace TestSupport
