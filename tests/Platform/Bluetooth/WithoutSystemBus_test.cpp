/*
 * Points the system bus at a socket path that does not exist, then checks that both watchers still
 * signal completion and that a lookup by id yields nothing. The spies are attached before Start,
 * so that an early signal is not missed.
 */
#include "Platform/Bluetooth/BluetoothDevice.h"
#include "Platform/Bluetooth/DeviceWatcher.h"
#include "Platform/Bluetooth/RadioWatcher.h"
#include "support/TaskRun.h"

#include <QtTest>

using namespace Platform::Bluetooth;

// A machine without any system bus (a container, a build host) has no Bluetooth, but the
// watchers still complete and OBEX-over-TCP endpoints are still listed.
class WithoutSystemBusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // initTestCase runs before the other slots, so the address is in place before a test can open
    // a bus connection.
    void initTestCase() { qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/ostrel-no-system-bus"); }

    void radiosCompleteEmpty() {
        RadioWatcher watcher;
        QSignalSpy completed(&watcher, &RadioWatcher::EnumerationCompleted);
        QSignalSpy added(&watcher, &RadioWatcher::Added);
        watcher.Start();
        QVERIFY(completed.wait(2000));
        QCOMPARE(added.count(), 0);
    }

    void endpointsAreListed() {
        // Set before the watcher is created and started; the endpoint must then come back with
        // this same text as its device id.
        qputenv("OSTREL_OBEX_TCP", "obex-tcp://127.0.0.1:650/112F");
        DeviceWatcher watcher(RfcommServiceId::PhoneBookAccessPse());
        QSignalSpy completed(&watcher, &DeviceWatcher::EnumerationCompleted);
        QSignalSpy added(&watcher, &DeviceWatcher::Added);
        watcher.Start();
        QVERIFY(completed.wait(2000));
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(0).value<BluetoothDevice>().DeviceId(), QStringLiteral("obex-tcp://127.0.0.1:650/112F"));
        qunsetenv("OSTREL_OBEX_TCP");
    }

    void noDeviceIsFound() {
        // A lookup that cannot reach a bus ends with an empty result, not with an exception.
        QVERIFY(!TestSupport::runTask(BluetoothDevice::FromIdAsync(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:13/1106"))));
    }
};

QTEST_GUILESS_MAIN(WithoutSystemBusTest)
#include "WithoutSystemBus_test.moc"
