/*
 * Runs DeviceWatcher against a mocked BlueZ on a test bus and compares what it announces with
 * short texts. Each watcher is built for one service; an Events object attached before Start()
 * turns its signals into a string list, which a test polls, compares and clears between phases.
 * The tests share one mock, whose bus lasts for the whole run, while its BlueZ is stopped after
 * each test, so a test that needs devices has to set them up itself. TCP endpoints come from an
 * environment variable rather than from BlueZ, so the tests about them set it before creating the
 * watcher.
 */
#include "Platform/Bluetooth/DeviceWatcher.h"
#include "Platform/Bluetooth/RadioWatcher.h"
#include "support/BluezMock.h"
#include "support/ScopedEnvironment.h"

#include <QtTest>
#include <memory>

using namespace Platform::Bluetooth;
using Testing::ScopedEnvironment;
using TestSupport::Device1;
using TestSupport::Uuid1105;
using TestSupport::Uuid1106;
using TestSupport::Uuid112F;

namespace {

const QString PhoneAddress = QStringLiteral("00:1A:7D:DA:71:13");
// The id joins the device address and the short id of the service, so it must change together with
// PhoneAddress. The same phone seen by an Object Push watcher ends in /1105 instead.
const QString PhoneId = QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:13/1106");

// The class is printed in hex without padding: 0x5A020C gives "class=5a020c" and an unset class
// "class=0". The last two parts are empty unless the flag is set, so a plain device ends right
// after its class.
QString deviceText(const BluetoothDevice &d) {
    return QStringLiteral("%1 %2 class=%3%4%5")
        .arg(d.DeviceId(), d.Name())
        .arg(d.ClassOfDevice(), 0, 16)
        .arg(d.ConnectionStatus() == BluetoothDevice::BluetoothConnectionStatus::Connected ? QStringLiteral(" connected")
                                                                                             : QString())
        .arg(d.IsPaired() ? QStringLiteral(" paired") : QString());
}

// What a watcher announced, in order, as short texts.
struct Events {
    QStringList list;
    // The lambdas keep this pointer and have no context object that would disconnect them, so an
    // Events must stay where it was built and be alive whenever the watcher emits. Build it before
    // Start(), or early announcements are lost.
    explicit Events(DeviceWatcher &w) {
        QObject::connect(&w, &DeviceWatcher::Added, [this](const BluetoothDevice &d) { list << "added " + deviceText(d); });
        QObject::connect(&w, &DeviceWatcher::Updated, [this](const BluetoothDevice &d) { list << "updated " + deviceText(d); });
        QObject::connect(&w, &DeviceWatcher::Removed, [this](const QString &id) { list << "removed " + id; });
        QObject::connect(&w, &DeviceWatcher::EnumerationCompleted, [this] { list << QStringLiteral("completed"); });
    }
};

} // namespace

class DeviceWatcherTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::BluezMock> m_mock;

    // hci0 with a phone offering 1105, 1106 and 112F, a headset offering 1105 only, and a mouse
    // offering nothing.
    QString m_phone, m_headset, m_mouse;
    // Leaves three devices under one adapter, of which the mouse never gets UUIDs. On false the
    // callers print the mock's lastError(), so nothing may call the mock between the failure and
    // that message.
    bool populate() {
        if (!m_mock->startBluez() || m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("laptop")).isEmpty())
            return false;
        m_phone = m_mock->addDevice(QStringLiteral("hci0"), PhoneAddress, QStringLiteral("Phone"));
        m_headset = m_mock->addDevice(QStringLiteral("hci0"), QStringLiteral("00:11:22:33:44:55"), QStringLiteral("Headset"));
        m_mouse = m_mock->addDevice(QStringLiteral("hci0"), QStringLiteral("00:11:22:33:44:66"), QStringLiteral("Mouse"));
        // The phone's 1106 is given in upper case on purpose: the Folder Browsing tests still
        // expect the phone, so the watcher has to match UUIDs without regard to case.
        return m_mock->setDeviceUuids(m_phone, {Uuid1105, Uuid1106.toUpper(), Uuid112F}) &&
               m_mock->setDeviceUuids(m_headset, {Uuid1105});
    }

private Q_SLOTS:
    void initTestCase() {
        // A value inherited from the shell would put extra TCP endpoints at the head of the lists
        // expected below.
        qunsetenv("OSTREL_OBEX_TCP");
        m_mock = std::make_unique<TestSupport::BluezMock>();
        QVERIFY2(m_mock->isBusRunning(), qPrintable(m_mock->lastError()));
    }
    // Qt Test calls this after each test function, failed ones included, so no adapter or device
    // leaks into the next test. It also runs when BlueZ was never started or is already stopped,
    // and stopBluez() has to succeed then too.
    void cleanup() { QVERIFY2(m_mock->stopBluez(), qPrintable(m_mock->lastError())); }
    void cleanupTestCase() { m_mock.reset(); }

    void listsTheDevicesOfItsServiceOnce() {
        QVERIFY2(populate(), qPrintable(m_mock->lastError()));
        DeviceWatcher watcher(RfcommServiceId::ObexFileTransfer());
        Events events(watcher);
        watcher.Start();
        // Announcements arrive through the event loop, so QTRY_COMPARE keeps it running until the
        // list matches or the time is up. The headset and the mouse lack 1106 and must not appear.
        QTRY_COMPARE(events.list, (QStringList{"added " + PhoneId + " Phone class=0", QStringLiteral("completed")}));
        // Announced again with the same UUIDs, the phone is not listed twice.
        QVERIFY(m_mock->setDeviceUuids(m_phone, {Uuid1106, Uuid1105}));
        // An event that must not come cannot be polled for: QTRY_COMPARE would pass at once on the
        // two entries already there. The fixed wait gives a wrong third one time to arrive.
        QTest::qWait(100);
        QCOMPARE(events.list.size(), 2);
        QCOMPARE(watcher.Devices().size(), 1);

        DeviceWatcher push(RfcommServiceId::ObexObjectPush());
        Events pushed(push);
        push.Start();
        // The headset comes before the phone although populate() adds it later, so the order of
        // the list is not the order of addition. Here 00:11 sorts before 00:1A.
        QTRY_COMPARE(pushed.list, (QStringList{QStringLiteral("added obex-rfcomm://00:11:22:33:44:55/1105 Headset class=0"),
                                               QStringLiteral("added obex-rfcomm://00:1A:7D:DA:71:13/1105 Phone class=0"),
                                               QStringLiteral("completed")}));
    }

    void followsChangesOfTheListedDevices() {
        QVERIFY2(populate(), qPrintable(m_mock->lastError()));
        DeviceWatcher watcher(RfcommServiceId::ObexFileTransfer());
        Events events(watcher);
        watcher.Start();
        QTRY_COMPARE(events.list.size(), 2);
        events.list.clear();

        // Signal strength and other properties nobody lists change nothing.
        QVERIFY(m_mock->updateProperties(m_phone, Device1, {{QStringLiteral("RSSI"), QVariant::fromValue(qint16(-40))},
                                                           {QStringLiteral("ServicesResolved"), true}}));
        // Each property is set in a call of its own, so each gives one update carrying what has
        // changed so far. Had RSSI or ServicesResolved been announced, an extra entry would stand
        // before these four and the comparison would fail.
        QVERIFY(m_mock->updateProperties(m_phone, Device1, {{QStringLiteral("Alias"), QStringLiteral("My phone")}}));
        QVERIFY(m_mock->updateProperties(m_phone, Device1, {{QStringLiteral("Class"), 0x5A020Cu}}));
        QVERIFY(m_mock->updateProperties(m_phone, Device1, {{QStringLiteral("Connected"), true}}));
        QVERIFY(m_mock->updateProperties(m_phone, Device1, {{QStringLiteral("Paired"), true}}));
        const QString phone = QStringLiteral("updated ") + PhoneId + QStringLiteral(" My phone class=");
        QTRY_COMPARE(events.list, (QStringList{phone + "0", phone + "5a020c", phone + "5a020c connected",
                                               phone + "5a020c connected paired"}));
        events.list.clear();

        // The mouse gains the service, the phone loses it, the mouse goes.
        QVERIFY(m_mock->setDeviceUuids(m_mouse, {Uuid1106}));
        QTRY_COMPARE(events.list, QStringList{QStringLiteral("added obex-rfcomm://00:11:22:33:44:66/1106 Mouse class=0")});
        // The phone still exists and keeps 1105, but without 1106 it is no longer a device of this
        // watcher, so losing the UUID counts as a removal. The list is not cleared here, hence
        // index 1 after the mouse's entry at 0.
        QVERIFY(m_mock->setDeviceUuids(m_phone, {Uuid1105}));
        QTRY_COMPARE(events.list.size(), 2);
        QCOMPARE(events.list.at(1), "removed " + PhoneId);
        QVERIFY(m_mock->removeDevice(QStringLiteral("hci0"), m_mouse));
        QTRY_COMPARE(events.list.size(), 3);
        QCOMPARE(events.list.at(2), QStringLiteral("removed obex-rfcomm://00:11:22:33:44:66/1106"));
        // Empty although the phone is still in BlueZ's tree, since it no longer offers the watched
        // service.
        QVERIFY(watcher.Devices().isEmpty());
    }

    void devicesGoWithTheirAdapterOrBluez() {
        QVERIFY2(populate(), qPrintable(m_mock->lastError()));
        DeviceWatcher watcher(RfcommServiceId::ObexObjectPush());
        Events events(watcher);
        watcher.Start();
        // Headset, phone and the completion make three.
        QTRY_COMPARE(events.list.size(), 3);
        events.list.clear();
        // The adapter goes and leaves its devices behind in the tree: they cannot be reached any more.
        QVERIFY(m_mock->removeAdapter(QStringLiteral("hci0")));
        QTRY_COMPARE(events.list, (QStringList{QStringLiteral("removed obex-rfcomm://00:11:22:33:44:55/1105"),
                                               QStringLiteral("removed obex-rfcomm://00:1A:7D:DA:71:13/1105")}));
        events.list.clear();

        // Nobody adds the devices again: those left in the tree become reachable once their
        // adapter is back, which gives two events. A repeated completion would make it three.
        QVERIFY(m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("laptop")).size());
        QTRY_COMPARE(events.list.size(), 2);
        events.list.clear();
        QVERIFY(m_mock->stopBluez());
        QTRY_COMPARE(events.list.size(), 2);
        QVERIFY(watcher.Devices().isEmpty());
    }

    void tcpEndpointsAreListedWithoutBluez() {
        // The first entry is taken after its blanks are trimmed. "garbage" and the obex-rfcomm id
        // are dropped with a warning each; the 1105 entry belongs to another service, the fifth
        // repeats the first and the last is empty, and these three go without a warning expected
        // here. One endpoint remains.
        ScopedEnvironment env("OSTREL_OBEX_TCP", " obex-tcp://127.0.0.1:650/1106 ,garbage,obex-rfcomm://AA:BB:CC:DD:EE:FF/1106,"
                                                 "obex-tcp://127.0.0.1:651/1105,obex-tcp://127.0.0.1:650/1106,");
        // Both expectations have to be registered before Start() can log. Qt Test also fails the
        // test when an expected message does not come, so these lines check that the warnings are
        // given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^OSTREL_OBEX_TCP: ignored: Invalid service identifier \"garbage\"")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^OSTREL_OBEX_TCP: ignored \"obex-rfcomm://AA:BB:CC:DD:EE:FF/1106\": not an obex-tcp endpoint")));
        DeviceWatcher watcher(RfcommServiceId::ObexFileTransfer());
        Events events(watcher);
        watcher.Start();
        QTRY_COMPARE(events.list, (QStringList{QStringLiteral("added obex-tcp://127.0.0.1:650/1106 127.0.0.1:650 class=0"),
                                               QStringLiteral("completed")}));
        QCOMPARE(watcher.Devices().constFirst().HostName(), QStringLiteral("127.0.0.1"));
    }

    void tcpEndpointsComeFirstAndStayWhenBluezGoes() {
        ScopedEnvironment env("OSTREL_OBEX_TCP", "obex-tcp://localhost:650/1106");
        QVERIFY2(populate(), qPrintable(m_mock->lastError()));
        DeviceWatcher watcher(RfcommServiceId::ObexFileTransfer());
        Events events(watcher);
        watcher.Start();
        QTRY_COMPARE(events.list, (QStringList{QStringLiteral("added obex-tcp://localhost:650/1106 localhost:650 class=0"),
                                               "added " + PhoneId + " Phone class=0", QStringLiteral("completed")}));
        events.list.clear();
        QVERIFY(m_mock->stopBluez());
        // Only the phone depends on BlueZ. The TCP endpoint stays, which is the one device counted
        // below.
        QTRY_COMPARE(events.list, QStringList{"removed " + PhoneId});
        QCOMPARE(watcher.Devices().size(), 1);
    }

    void nothingIsAnnouncedAfterStop() {
        QVERIFY2(populate(), qPrintable(m_mock->lastError()));
        DeviceWatcher watcher(RfcommServiceId::ObexFileTransfer());
        Events events(watcher);
        watcher.Start();
        // No event loop runs between Start() and Stop(), so the enumeration is still under way
        // when it is called off, and not even its completion may be announced.
        watcher.Stop();
        QTest::qWait(200);
        QVERIFY(events.list.isEmpty());
        // A stopped watcher can be started again and lists from scratch: the phone and the
        // completion.
        watcher.Start();
        QTRY_COMPARE(events.list.size(), 2);
        watcher.Stop();
        events.list.clear();
        // While the watcher runs, these three calls would give an update, an addition and a
        // removal.
        QVERIFY(m_mock->updateProperties(m_phone, Device1, {{QStringLiteral("Alias"), QStringLiteral("My phone")}}));
        QVERIFY(m_mock->setDeviceUuids(m_mouse, {Uuid1106}));
        QVERIFY(m_mock->removeDevice(QStringLiteral("hci0"), m_phone));
        QTest::qWait(200);
        QVERIFY(events.list.isEmpty());
    }

    // A device that comes while the watcher is still asking BlueZ for its objects is listed,
    // whichever of BlueZ's answer and its announcements is handled first.
    void aDeviceAddedDuringTheEnumerationIsListed() {
        QVERIFY(m_mock->startBluez());
        // The order in which the messages are handled depends on timing, so the race is tried
        // twenty times, with new watchers each round.
        for (int round = 0; round < 20; ++round) {
            DeviceWatcher watcher(RfcommServiceId::ObexFileTransfer());
            RadioWatcher radios;
            // Starting the watcher from the radio's announcement puts its enumeration close to the
            // addDevice() call below. The lambda uses watcher by reference, and naming it as
            // context ends the connection when it is destroyed.
            QObject::connect(&radios, &RadioWatcher::Added, &watcher, [&] { watcher.Start(); });
            radios.Start();
            QVERIFY(!m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("laptop")).isEmpty());
            // Polling runs the loop that delivers the radio's Added, and ends as soon as Start()
            // has been called. Waiting for the completion here instead would remove the overlap
            // being tested.
            QTRY_VERIFY(watcher.IsStarted());
            const QString phone = m_mock->addDevice(QStringLiteral("hci0"), PhoneAddress, QStringLiteral("Phone"));
            // The device first appears without UUIDs and gets them in a second step, so the
            // watcher may have to combine its enumeration, an addition and a property change to
            // find it.
            QVERIFY(m_mock->setDeviceUuids(phone, {Uuid1106}));
            QTRY_COMPARE_WITH_TIMEOUT(watcher.Devices().size(), 1, 2000);
            watcher.Stop();
            radios.Stop();
            // Takes the phone away too; a device left in the tree would already be there in the
            // next round and hide a missed addition.
            QVERIFY(m_mock->removeAdapterWithDevices(QStringLiteral("hci0")));
        }
    }
};

// Defines main(), so this file makes a program of its own, with a QCoreApplication but no GUI. The
// moc file has to be included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(DeviceWatcherTest)
#include "DeviceWatcher_test.moc"
