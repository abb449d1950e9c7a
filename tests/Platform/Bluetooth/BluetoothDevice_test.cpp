/*
 * Looks up Bluetooth devices and their services by identifier against a mocked BlueZ on a message
 * bus. An obex-rfcomm identifier is matched with a device that BlueZ knows, while an obex-tcp one
 * describes its own endpoint. The bus lives for the whole run and BlueZ is started and stopped
 * around each test, so each test adds the adapters and devices it needs. The cases separate an
 * unknown device, which gives an empty result, from a malformed identifier, which throws.
 */
#include "Platform/Bluetooth/BluetoothDevice.h"
#include "Platform/Bluetooth/RfcommDeviceService.h"
#include "Platform/Errors.h"
#include "support/BluezMock.h"
#include "support/ErrorText.h"
#include "support/TaskRun.h"

#include <QtTest>
#include <memory>

using namespace Platform::Bluetooth;
using Status = BluetoothDevice::BluetoothConnectionStatus;

namespace {

// Runs the asynchronous lookup to its end. An empty optional means that no such device was found;
// an exception from the lookup passes through to the caller.
std::optional<BluetoothDevice> deviceOf(const QString &id) { return TestSupport::runTask(BluetoothDevice::FromIdAsync(id)); }

} // namespace

class BluetoothDeviceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::BluezMock> m_mock;

private Q_SLOTS:
    // The mock is created once here, and its bus must be running before init() can start BlueZ on
    // it.
    void initTestCase() {
        m_mock = std::make_unique<TestSupport::BluezMock>();
        QVERIFY2(m_mock->isBusRunning(), qPrintable(m_mock->lastError()));
    }
    void init() { QVERIFY2(m_mock->startBluez(), qPrintable(m_mock->lastError())); }
    // This must succeed even when a test has already stopped BlueZ itself, as
    // unknownDevicesAreNone() does.
    void cleanup() { QVERIFY2(m_mock->stopBluez(), qPrintable(m_mock->lastError())); }
    void cleanupTestCase() { m_mock.reset(); }

    void findsTheBluezDeviceByAddress() {
        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("laptop")).isEmpty());
        // A second device on the same adapter, added first, so a lookup that simply took the first
        // device would return the wrong one.
        QVERIFY(!m_mock->addDevice(QStringLiteral("hci0"), QStringLiteral("00:11:22:33:44:55"), QStringLiteral("Other")).isEmpty());
        const QString path = m_mock->addDevice(QStringLiteral("hci0"), QStringLiteral("00:1A:7D:DA:71:13"), QStringLiteral("Phone"));
        QVERIFY2(!path.isEmpty(), qPrintable(m_mock->lastError()));
        // The alias is set to differ from the name "Phone", so the check on Name() shows which of
        // the two is used.
        QVERIFY(m_mock->updateProperties(path, QStringLiteral("org.bluez.Device1"),
                                         {{QStringLiteral("Alias"), QStringLiteral("My phone")},
                                          {QStringLiteral("Class"), 0x5A020Cu},
                                          {QStringLiteral("Connected"), true},
                                          {QStringLiteral("Paired"), true}}));

        // The address is given in lower case, but BlueZ has it in upper case. The lookup must
        // match anyway, and DeviceId() returns the upper-case form.
        const auto device = deviceOf(QStringLiteral("obex-rfcomm://00:1a:7d:da:71:13/1106"));
        QVERIFY(device);
        QCOMPARE(device->DeviceId(), QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:13/1106"));
        QCOMPARE(device->Name(), QStringLiteral("My phone"));
        QCOMPARE(device->ClassOfDevice(), 0x5A020Cu);
        // The six octets read as one 48-bit number, the first octet being the highest.
        QCOMPARE(device->BluetoothAddress(), 0x001A7DDA7113ull);
        QCOMPARE(device->HostName(), QStringLiteral("00:1A:7D:DA:71:13"));
        QCOMPARE(device->ConnectionStatus(), Status::Connected);
        QVERIFY(device->IsPaired());

        // The service of the same identifier carries that device; its channel comes from SDP
        // unless the identifier gives one.
        const auto service = TestSupport::runTask(RfcommDeviceService::FromIdAsync(device->DeviceId()));
        QVERIFY(service);
        QVERIFY(service->Device() == *device);
        QVERIFY(service->ServiceId() == RfcommServiceId::ObexFileTransfer());
        QCOMPARE(service->ConnectionHostName(), QStringLiteral("00:1A:7D:DA:71:13"));
        // Without a channel in the identifier, the service name is the short id 1106 written out
        // as a full UUID on the Bluetooth base UUID, which SDP can resolve.
        QCOMPARE(service->ConnectionServiceName(), QStringLiteral("00001106-0000-1000-8000-00805f9b34fb"));
        // The ":9" after the address is the channel. It replaces the UUID as the service name, and
        // the device is still found by its address alone.
        const auto onChannel = TestSupport::runTask(RfcommDeviceService::FromIdAsync(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:13:9/1105")));
        QVERIFY(onChannel);
        QCOMPARE(onChannel->ConnectionServiceName(), QStringLiteral("9"));
        QCOMPARE(onChannel->Device().Name(), QStringLiteral("My phone"));
    }

    void aDeviceWithoutAliasIsNamedByBluez() {
        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("laptop")).isEmpty());
        const QString path = m_mock->addDevice(QStringLiteral("hci0"), QStringLiteral("00:1A:7D:DA:71:13"), QStringLiteral("Phone"));
        // An empty alias must not be shown as the name, so Name() falls back to the name BlueZ
        // holds.
        QVERIFY(m_mock->updateProperties(path, QStringLiteral("org.bluez.Device1"), {{QStringLiteral("Alias"), QString()}}));
        const auto device = deviceOf(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:13/1105"));
        QVERIFY(device);
        QCOMPARE(device->Name(), QStringLiteral("Phone"));
        // This test sets no class, connection or pairing, and the device then reads as class 0,
        // disconnected and not paired.
        QCOMPARE(device->ClassOfDevice(), 0u);
        QCOMPARE(device->ConnectionStatus(), Status::Disconnected);
        QVERIFY(!device->IsPaired());
    }

    void unknownDevicesAreNone() {
        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("laptop")).isEmpty());
        QVERIFY(!m_mock->addDevice(QStringLiteral("hci0"), QStringLiteral("00:1A:7D:DA:71:13"), QStringLiteral("Phone")).isEmpty());
        // Only the last octet differs from the known device (14 instead of 13), so the whole
        // address has to match.
        QVERIFY(!deviceOf(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:14/1106")));
        QVERIFY(!TestSupport::runTask(RfcommDeviceService::FromIdAsync(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:14/1106"))));
        // A device left behind by its adapter cannot be reached any more.
        QVERIFY(m_mock->removeAdapter(QStringLiteral("hci0")));
        QVERIFY(!deviceOf(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:13/1106")));
        // Nor can any without BlueZ.
        QVERIFY(m_mock->stopBluez());
        QVERIFY(!deviceOf(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:13/1106")));
    }

    // No adapter or device is added here, as the endpoint's host and port come from the identifier
    // itself. The host and port together serve as the name, and the port alone as the service
    // name.
    void anEndpointIsItsOwnDevice() {
        const auto device = deviceOf(QStringLiteral("obex-tcp://127.0.0.1:650/1106"));
        QVERIFY(device);
        QCOMPARE(device->Name(), QStringLiteral("127.0.0.1:650"));
        QCOMPARE(device->ClassOfDevice(), 0u);
        QCOMPARE(device->HostName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(device->DeviceId(), QStringLiteral("obex-tcp://127.0.0.1:650/1106"));
        const auto service = TestSupport::runTask(RfcommDeviceService::FromIdAsync(device->DeviceId()));
        QVERIFY(service);
        QCOMPARE(service->ConnectionServiceName(), QStringLiteral("650"));
    }

    // The address has five octets instead of six. This is reported as an exception, not as an
    // unknown device, and the message quotes the identifier so that the caller can see which one
    // was wrong.
    void aMalformedIdentifierIsAFormatError() {
        const QString message = TestSupport::messageOf<Platform::FormatException>(
            [] { deviceOf(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71/1106")); });
        QVERIFY2(message.contains(QStringLiteral("\"obex-rfcomm://00:1A:7D:DA:71/1106\"")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(BluetoothDeviceTest)
#include "BluetoothDevice_test.moc"
