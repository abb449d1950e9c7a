/*
 * Checks which Bluetooth adapters RadioWatcher reports, and when, against a mocked BlueZ that the
 * tests start, change and stop. An Events object connected before Start() writes the signals down
 * as texts, and a test waits until that list equals the expected one. As the list keeps growing
 * until it is cleared, a comparison also catches extra or repeated signals that came before the
 * last expected one. The mock's bus serves the whole run, but its BlueZ is stopped after each
 * test, so the tests start it and add adapters themselves.
 */
#include "Platform/Bluetooth/RadioWatcher.h"
#include "support/BluezMock.h"

#include <QtTest>
#include <memory>

using namespace Platform::Bluetooth;
using State = Radio::RadioState;

namespace {

// Any state other than On reads "off", so these texts cannot tell Off from a further state.
QString stateText(State s) { return s == State::On ? QStringLiteral("on") : QStringLiteral("off"); }

// What a watcher announced, in order, as short texts.
struct Events {
    QStringList list;
    // The connections hold this pointer, so an Events must not be moved or copied, and it has to
    // be alive whenever the watcher emits.
    explicit Events(RadioWatcher &w) {
        QObject::connect(&w, &RadioWatcher::Added, [this](const Radio &r) {
            list << QStringLiteral("added %1 %2 %3").arg(r.Id(), r.Name(), stateText(r.State()));
        });
        QObject::connect(&w, &RadioWatcher::Removed, [this](const QString &id) { list << QStringLiteral("removed ") + id; });
        QObject::connect(&w, &RadioWatcher::StateChanged, [this](const QString &id, State s) {
            list << QStringLiteral("state %1 %2").arg(id, stateText(s));
        });
        QObject::connect(&w, &RadioWatcher::EnumerationCompleted, [this] { list << QStringLiteral("completed"); });
    }
};

const QString Hci0 = QStringLiteral("/org/bluez/hci0");

} // namespace

class RadioWatcherTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::BluezMock> m_mock;

    // QVERIFY(startBluez()) alone would show just the failed expression, so the mock's reason is
    // logged here first.
    bool startBluez() {
        const bool up = m_mock->startBluez();
        if (!up)
            qWarning("%s", qPrintable(m_mock->lastError()));
        return up;
    }

private Q_SLOTS:
    void initTestCase() {
        m_mock = std::make_unique<TestSupport::BluezMock>();
        QVERIFY2(m_mock->isBusRunning(), qPrintable(m_mock->lastError()));
    }
    // Runs after each test, also after those that never started BlueZ or have stopped it already,
    // so stopping twice must count as success.
    void cleanup() { QVERIFY2(m_mock->stopBluez(), qPrintable(m_mock->lastError())); }
    void cleanupTestCase() { m_mock.reset(); }

    void withoutBluezTheEnumerationIsEmptyAndComplete() {
        RadioWatcher watcher;
        Events events(watcher);
        watcher.Start();
        // The completion must come even if nobody answers for BlueZ, or a caller waiting for the
        // end of the enumeration would wait forever.
        QTRY_COMPARE(events.list, QStringList{QStringLiteral("completed")});
        QVERIFY(watcher.Radios().isEmpty());
    }

    void radiosComeAndGoWithTheirState() {
        QVERIFY(startBluez());
        // The mock returns the adapter's object path, and the same path is the radio's id in the
        // texts below.
        QCOMPARE(m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("laptop")), Hci0);
        RadioWatcher watcher;
        Events events(watcher);
        watcher.Start();
        QTRY_COMPARE(events.list, (QStringList{QStringLiteral("added /org/bluez/hci0 laptop on"), QStringLiteral("completed")}));
        QCOMPARE(watcher.Radios().size(), 1);
        QCOMPARE(watcher.Radios().constFirst().Kind(), Radio::RadioKind::Bluetooth);
        events.list.clear();

        QVERIFY(m_mock->setPowered(QStringLiteral("hci0"), false));
        QTRY_COMPARE(events.list, QStringList{QStringLiteral("state /org/bluez/hci0 off")});
        QCOMPARE(watcher.Radios().constFirst().State(), State::Off);
        // Told again what it already is, a radio has no news; switched back on, it has.
        QVERIFY(m_mock->setPowered(QStringLiteral("hci0"), false));
        // The list still holds the first "off". A wrongly repeated one would stand between it and
        // this "on", so the comparison below needs no fixed wait to rule it out.
        QVERIFY(m_mock->setPowered(QStringLiteral("hci0"), true));
        QTRY_COMPARE(events.list, (QStringList{QStringLiteral("state /org/bluez/hci0 off"), QStringLiteral("state /org/bluez/hci0 on")}));
        events.list.clear();

        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci1"), QStringLiteral("dongle")).isEmpty());
        QTRY_COMPARE(events.list, QStringList{QStringLiteral("added /org/bluez/hci1 dongle on")});
        QVERIFY(m_mock->removeAdapter(QStringLiteral("hci0")));
        // The first radio's removal is told by its id alone, and the second one stays listed.
        QTRY_COMPARE(events.list, (QStringList{QStringLiteral("added /org/bluez/hci1 dongle on"), QStringLiteral("removed /org/bluez/hci0")}));
        QCOMPARE(watcher.Radios().size(), 1);
    }

    void bluezStoppingAndStartingIsRemovalAndAddition() {
        QVERIFY(startBluez());
        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("laptop")).isEmpty());
        RadioWatcher watcher;
        Events events(watcher);
        watcher.Start();
        QTRY_COMPARE(events.list.size(), 2);
        events.list.clear();

        QVERIFY(m_mock->stopBluez());
        QTRY_COMPARE(events.list, QStringList{QStringLiteral("removed /org/bluez/hci0")});
        // The same watcher runs on across the restart, without a new Start(). The changed name
        // "again" proves that the adapter was read afresh although its id is the same, and no
        // second completion is expected.
        QVERIFY(startBluez());
        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("again")).isEmpty());
        QTRY_COMPARE(events.list, (QStringList{QStringLiteral("removed /org/bluez/hci0"), QStringLiteral("added /org/bluez/hci0 again on")}));
    }

    void nothingIsAnnouncedAfterStop() {
        QVERIFY(startBluez());
        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("laptop")).isEmpty());
        RadioWatcher watcher;
        Events events(watcher);
        // Stopped before the tree arrived: its answer is dropped.
        watcher.Start();
        watcher.Stop();
        QTest::qWait(200);
        QVERIFY(events.list.isEmpty());

        watcher.Start();
        QTRY_COMPARE(events.list.size(), 2);
        watcher.Stop();
        // Stop() empties the list of radios without announcing removals: the event list is
        // expected to stay at what the start produced.
        QVERIFY(watcher.Radios().isEmpty());
        events.list.clear();
        // For a running watcher these calls would mean a state change, an addition and removals.
        QVERIFY(m_mock->setPowered(QStringLiteral("hci0"), false));
        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci1"), QStringLiteral("dongle")).isEmpty());
        QVERIFY(m_mock->removeAdapter(QStringLiteral("hci0")));
        QVERIFY(m_mock->stopBluez());
        QTest::qWait(200);
        QVERIFY(events.list.isEmpty());
    }

    void aHandlerMayStopTheWatcher() {
        QVERIFY(startBluez());
        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci0"), QStringLiteral("a")).isEmpty());
        QVERIFY(!m_mock->addAdapter(QStringLiteral("hci1"), QStringLiteral("b")).isEmpty());
        RadioWatcher watcher;
        Events events(watcher);
        // Connected after Events, so it runs second for the same signal: the first radio is
        // written down, then the watcher is stopped in the middle of its own announcement.
        connect(&watcher, &RadioWatcher::Added, &watcher, [&watcher] { watcher.Stop(); });
        watcher.Start();
        // Two adapters and the completion would give three entries. One means that the rest of the
        // enumeration is given up once a handler has called Stop().
        QTRY_COMPARE(events.list.size(), 1);
        // The count is already right at this point, so a late second entry could show up only
        // after a wait.
        QTest::qWait(100);
        QCOMPARE(events.list.size(), 1);
    }
};

QTEST_GUILESS_MAIN(RadioWatcherTest)
#include "RadioWatcher_test.moc"
