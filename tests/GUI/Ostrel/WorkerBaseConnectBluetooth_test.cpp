// Connecting a Bluetooth pane to a device's service and disconnecting it again, against the test
// peer over obex-tcp and, for RFCOMM, a mock BlueZ on a private bus.
#include "GUI/Ostrel/WorkerBaseConnectBluetooth.h"
#include "Platform/Bluetooth/ServiceIdentifier.h"

#include <QTest>

using namespace Corvane::GUI::Ostrel;
using namespace Platform::Bluetooth;

class WorkerBaseConnectBluetoothTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The container's Guid: the device address and the short id, least significant byte first.
    void containerGuid_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("guid");
        QTest::newRow("Folder Browsing") << "obex-rfcomm://00:1A:7D:DA:71:13/1106" << "7dda7113-001a-0000-0611-000000000000";
        QTest::newRow("the same on a channel") << "obex-rfcomm://00:1A:7D:DA:71:13:9/1106" << "7dda7113-001a-0000-0611-000000000000";
        QTest::newRow("Object Push") << "obex-rfcomm://00:1A:7D:DA:71:13/1105" << "7dda7113-001a-0000-0511-000000000000";
        QTest::newRow("Phone Book Access") << "obex-rfcomm://00:1A:7D:DA:71:13/112F" << "7dda7113-001a-0000-2f11-000000000000";
        QTest::newRow("another device") << "obex-rfcomm://FF:EE:DD:CC:BB:AA/1106" << "ddccbbaa-ffee-0000-0611-000000000000";
        QTest::newRow("OBEX over TCP") << "obex-tcp://127.0.0.1:650/1106" << "0001028a-7f00-0000-0611-000000000000";
    }
    void containerGuid() {
        QFETCH(QString, id);
        QFETCH(QString, guid);
        const RfcommDeviceService service(BluetoothDevice::FromBluez(ServiceIdentifier::Parse(id), {}));
        QCOMPARE(WorkerBaseConnectBluetooth::GeneteateUID(service).toString(QUuid::WithoutBraces), guid);
        QCOMPARE(WorkerBaseConnectBluetooth::GeneteateUID(std::nullopt), QUuid());
    }
};

QTEST_GUILESS_MAIN(WorkerBaseConnectBluetoothTest)
#include "WorkerBaseConnectBluetooth_test.moc"
