// Connecting a Bluetooth pane to a device's service and disconnecting it again, through the pane's
// entry points: the test peer over obex-tcp for the three profiles, and a mock BlueZ on a private
// bus for an RFCOMM service (which can only fail to connect on these machines).
#include "GUI/Components/MBox.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/WorkerBaseConnectBluetooth.h"
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/Bluetooth/ServiceIdentifier.h"
#include "support/BluezMock.h"
#include "support/FolderBrowsingMode.h"
#include "support/LocalFiles.h"
#include "support/ObexTestPeer.h"
#include "support/ObjectPushMode.h"
#include "support/Panes.h"
#include "support/PhoneBookMode.h"
#include "support/RecordingPresenter.h"
#include "support/RequestLog.h"
#include "support/TempHome.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <future>
#include <utility>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using namespace Platform::Bluetooth;
using namespace TestSupport;
using Answer = Testing::RecordingPresenter::Answer;

namespace {

// The operations that ran on a pane, by class name, and the steps its connect operations showed.
struct Watch {
    // Filled while the pane runs, in the order things happen, so a test can compare whole lists
    // and catch a missing, extra or misplaced operation or step.
    QStringList ran;
    QList<int> steps;
    QString device;
    // The callbacks hold a pointer to this object, so a Watch must stay at one address while its
    // pane runs operations. It records nothing that ran before it was made.
    explicit Watch(VM_Manager *pane) {
        onEveryOperation(pane, pane, [this](QObject *operation) {
            ran << operationName(operation);
            // The cast gives null for any other kind of operation, which then leaves just its name
            // in ran.
            if (auto *c = qobject_cast<WorkerBaseConnectBluetooth *>(operation))
                QObject::connect(c, &AbsViewModel::PropertyChanged, c, [this, c](const QString &q) {
                    // The signal carries a property name and no value, so Step is read back at
                    // once. A connect that gets through leaves 1, 2, 3, and one refused at CONNECT
                    // leaves 1, 2.
                    if (q == QLatin1String("Step"))
                        steps << c->Step();
                    // A notification with no device set is passed over. The name is copied, so it
                    // can still be compared after the operation has gone.
                    if (q == QLatin1String("Device") && c->Device())
                        device = c->Device()->Name();
                });
        });
    }
};

// A pane of its own ambient: the second pane is the Bluetooth one.
std::unique_ptr<VM_Ambient> bluetoothAmbient() {
    // The caller must keep the returned ambient while it uses the plain pointer it gets from
    // Two().
    auto a = std::make_unique<VM_Ambient>(E_Manager::fmBluetooth, E_Manager::fmBluetooth, std::nullopt, QUuid(), QUuid(), QUuid());
    return a;
}

} // namespace

class WorkerBaseConnectBluetoothTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BluezMock> bluez;
    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::RecordingPresenter> dialogs;

    // Connects the pane to the peer's service and waits for the connection and its first listing.
    void connectTo(VM_Manager *pane, const QString &id) {
        // The call just starts the work, and the operations run while waitIdle waits. A connect
        // that fails also ends in idle, so the failure tests use this helper too. A failed QVERIFY
        // here returns from the helper, not from the test that called it, which goes on to its
        // next check.
        pane->StartConnectBluetooth(id);
        QVERIFY(waitIdle(pane));
    }

private Q_SLOTS:
    void initTestCase() {
        // Before anything reaches for the system bus: Qt keeps the first one for the whole process.
        bluez = std::make_unique<BluezMock>();
        home = std::make_unique<Testing::TempHome>();
        dialogs = std::make_unique<Testing::RecordingPresenter>();
    }
    void cleanupTestCase() {
        // The home folder is not released here and lasts until the test object itself is
        // destroyed.
        dialogs.reset();
        bluez.reset();
    }
    // Qt Test calls this before every data row, so the request counts in the tests start from
    // zero.
    void init() { dialogs->requests.clear(); }
    void cleanup() {
        // By now the row's local panes and peers are gone. Pending events are delivered first,
        // since handling them can queue more objects for deletion.
        QCoreApplication::processEvents();
        flushDeletions();
    }

    // The container's Guid: the device address and the short id, least significant byte first.
    void containerGuid_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("guid");
        // Read as one number the address is 0x001A7DDA7113: its low 32 bits give 7dda7113 and its
        // high 16 bits 001a. The short id 0x1106 follows with its low byte first, as 0611.
        QTest::newRow("Folder Browsing") << "obex-rfcomm://00:1A:7D:DA:71:13/1106" << "7dda7113-001a-0000-0611-000000000000";
        // The channel, 9 here, stays out of the Guid, so a service keeps its identity when its
        // channel changes.
        QTest::newRow("the same on a channel") << "obex-rfcomm://00:1A:7D:DA:71:13:9/1106" << "7dda7113-001a-0000-0611-000000000000";
        QTest::newRow("Object Push") << "obex-rfcomm://00:1A:7D:DA:71:13/1105" << "7dda7113-001a-0000-0511-000000000000";
        QTest::newRow("Phone Book Access") << "obex-rfcomm://00:1A:7D:DA:71:13/112F" << "7dda7113-001a-0000-2f11-000000000000";
        QTest::newRow("another device") << "obex-rfcomm://FF:EE:DD:CC:BB:AA/1106" << "ddccbbaa-ffee-0000-0611-000000000000";
        QTest::newRow("OBEX over TCP") << "obex-tcp://127.0.0.1:650/1106" << "0001028a-7f00-0000-0611-000000000000";
    }
    void containerGuid() {
        QFETCH(QString, id);
        QFETCH(QString, guid);
        // The identifier alone is enough here, and the obex-tcp row goes through FromBluez as
        // well. The mock BlueZ has not been started by this test.
        const RfcommDeviceService service(BluetoothDevice::FromBluez(ServiceIdentifier::Parse(id), {}));
        QCOMPARE(WorkerBaseConnectBluetooth::GeneteateUID(service).toString(QUuid::WithoutBraces), guid);
        // With no service the result is the null Guid.
        QCOMPARE(WorkerBaseConnectBluetooth::GeneteateUID(std::nullopt), QUuid());
    }

    // Each profile over OBEX over TCP: connected, listed, then disconnected by back at the root.
    void connectAndDisconnect_data() {
        QTest::addColumn<QString>("shortId");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("empty");
        QTest::newRow("Folder Browsing") << "1106" << "Device files" << "This folder is empty.";
        QTest::newRow("Object Push") << "1105" << "Send to device" << "Drop or paste files here to send them to the device.";
        QTest::newRow("Phone Book Access") << "112F" << "Device phone book" << "This folder is empty.";
    }
    void connectAndDisconnect() {
        QFETCH(QString, shortId);
        QFETCH(QString, top);
        QFETCH(QString, empty);
        std::shared_ptr<ObexPeerMode> mode;
        if (shortId == "1106") {
            // Held by its own type first, because root() is needed to put a file in place before
            // the pane lists the folder.
            auto ftp = std::make_shared<FolderBrowsingMode>();
            QVERIFY(writeFile(ftp->root() + "/hello.txt", "hello"));
            mode = ftp;
        } else if (shortId == "1105") {
            mode = std::make_shared<ObjectPushMode>();
        } else {
            mode = std::make_shared<PhoneBookMode>();
        }
        // Declared before the ambient, so it is destroyed after it and the pane never outlives the
        // peer it talks to.
        ObexTestPeer peer;
        peer.setMode(mode);
        const auto ambient = bluetoothAmbient();
        VM_Manager *pane = ambient->Two();
        Watch watch(pane);
        connectTo(pane, peer.identifier(shortId));

        QVERIFY(dialogs->requests.isEmpty());
        // The first listing is a separate operation that follows the connect, and waitIdle has
        // waited for both.
        QCOMPARE(watch.ran, (QStringList{"WorkerBaseConnectBluetooth", "WorkerBaseFileRefresh"}));
        QCOMPARE(watch.steps, (QList<int>{1, 2, 3}));
        // Over TCP the device has no name of its own and shows its address and port.
        QCOMPARE(watch.device, QStringLiteral("127.0.0.1:%1").arg(peer.port()));
        QVERIFY(pane->IsConnected());
        QVERIFY(pane->Connection() && pane->Connection()->isConnected());
        // The two entries are the root and the device's top folder, which is the current item
        // after a connect.
        QCOMPARE(textsOf(*pane->Breadcrumb()).size(), 2);
        QVERIFY(pane->Breadcrumb()->items().first() == pane->RootItem());
        QCOMPARE(pane->CurrentItem()->Text(), top);
        // The peer's port is known only at run time, so the expected Guid is computed from the
        // identifier instead of being written out.
        const RfcommDeviceService service(BluetoothDevice::FromTcp(ServiceIdentifier::Parse(peer.identifier(shortId))));
        QCOMPARE(pane->RootItem()->UID(), WorkerBaseConnectBluetooth::GeneteateUID(service));
        QCOMPARE(pane->EmptyFolderMessage(), empty);
        if (shortId == "1106")
            QCOMPARE(textsOf(*pane->Listing()), QStringList{"hello.txt"});

        // Back at the device's top folder goes to the root; back at the root asks, then disconnects.
        const auto client = pane->Connection();
        pane->CommandBack()->Execute();
        QVERIFY(waitIdle(pane));
        QVERIFY(pane->IsRoot());
        dialogs->Script(Answer::Choose(Components::MBox::ID_YES));
        // Marks where the requests of the second back begin. A lone DISCONNECT after it shows that
        // leaving the device sends nothing else.
        const int from = peer.requestCount();
        pane->CommandBack()->Execute();
        QVERIFY(waitIdle(pane));
        QCOMPARE(describeRequests(peer, from), QStringList{"DISCONNECT"});
        QCOMPARE(dialogs->requests.size(), 1); // the question, and nothing after it
        QCOMPARE(dialogs->requests[0]->content, QStringLiteral("Disconnect from this device?"));
        QVERIFY(!pane->IsConnected());
        QVERIFY(!pane->RootItem() && !pane->Connection());
        // The pane has dropped its connection by now, so the client is asked through the pointer
        // taken before the disconnect.
        QVERIFY(client->isClosed());
        QVERIFY(peer.waitForClosedConnections(1));
    }

    // Nothing of a failed connect reaches the pane, and nothing stays open.
    void connectFails_data() {
        QTest::addColumn<QString>("shortId");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("connections");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("CONNECT refused") << "1106" << true
                                         << "The operation failed (step: Core): BTFTPClient::connect - Negative response "
                                            "from remote side: FORBIDDEN (0xC3)." << 1 << QList<int>{1, 2};
        // The short id is turned down in the Before step, so no step is shown and the peer sees no
        // connection. The message is compared as a prefix, which leaves the rest of the text open.
        QTest::newRow("unknown short id") << "1107" << false << "The operation failed (step: Before): " << 0 << QList<int>{};
    }
    void connectFails() {
        QFETCH(QString, shortId);
        QFETCH(bool, refuse);
        QFETCH(QString, message);
        QFETCH(int, connections);
        QFETCH(QList<int>, steps);
        ObexTestPeer peer;
        peer.setMode(std::make_shared<FolderBrowsingMode>());
        // Has to be set before the connect, as it applies to the next CONNECT the peer receives.
        // The connection itself still opens, hence the count of 1 in that row.
        if (refuse)
            peer.failNext(0xC3, Obex::Connect);
        const auto ambient = bluetoothAmbient();
        VM_Manager *pane = ambient->Two();
        Watch watch(pane);
        connectTo(pane, peer.identifier(shortId));
        QCOMPARE(dialogs->requests.size(), 1);
        QVERIFY2(dialogs->requests[0]->content.startsWith(message), qPrintable(dialogs->requests[0]->content));
        // No listing is started after a failed connect.
        QCOMPARE(watch.ran, QStringList{"WorkerBaseConnectBluetooth"});
        QCOMPARE(watch.steps, steps);
        QVERIFY(!pane->IsConnected() && !pane->RootItem() && !pane->Connection());
        QCOMPARE(peer.connectionCount(), connections);
        QVERIFY(peer.waitForClosedConnections(connections));
    }

    // A second connect on a connected pane ends the first session before it opens another.
    void reconnectEndsTheFirstSession() {
        ObexTestPeer peer;
        peer.setMode(std::make_shared<FolderBrowsingMode>());
        const auto ambient = bluetoothAmbient();
        VM_Manager *pane = ambient->Two();
        connectTo(pane, peer.identifier());
        // Keeping this pointer lets the test ask the old client whether it closed, and keeps the
        // comparison with the new one meaningful.
        const auto first = pane->Connection();
        // Made after the first connect, so ran holds just the operations of the second.
        Watch watch(pane);
        connectTo(pane, peer.identifier());
        QCOMPARE(watch.ran, (QStringList{"WorkerBaseDisconnectBluetooth", "WorkerBaseConnectBluetooth", "WorkerBaseFileRefresh"}));
        QVERIFY(first->isClosed());
        QVERIFY(pane->IsConnected() && pane->Connection() != first);
        QCOMPARE(peer.connectionCount(), 2);
        const QList<ObexRequest> requests = peer.requests();
        // The value -1 means not found. Connection 0 is the first session and connection 1 the
        // second, and the request indexes give their order across both.
        int disconnectAt = -1, secondConnectAt = -1;
        for (const ObexRequest &r : requests) {
            if (r.opcode() == Obex::Disconnect && r.connection == 0)
                disconnectAt = r.index;
            if (r.opcode() == Obex::Connect && r.connection == 1)
                secondConnectAt = r.index;
        }
        // The first half is needed because a missing DISCONNECT, at -1, would pass the comparison
        // alone. A missing second CONNECT fails it, since no found index is below -1.
        QVERIFY(disconnectAt >= 0 && disconnectAt < secondConnectAt);
        QVERIFY(dialogs->requests.isEmpty());
    }

    // A device that hangs up, or goes silent until a cancel cuts the wait short, leaves the pane
    // disconnected with its client closed, after the operation's own report.
    void deadConnectionEmptiesThePane_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("hang-up") << false << "The operation failed (step: Core): ";
        QTest::newRow("silent, cancelled") << true << "The operation was cancelled (step: Core).";
    }
    void deadConnectionEmptiesThePane() {
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        ObexTestPeer peer;
        auto ftp = std::make_shared<FolderBrowsingMode>();
        QDir(ftp->root()).mkdir("docs");
        peer.setMode(ftp);
        const auto ambient = bluetoothAmbient();
        VM_Manager *pane = ambient->Two();
        connectTo(pane, peer.identifier());
        const auto client = pane->Connection();
        // The peer changes its behaviour after the connect, so the session is sound until the
        // refresh meets silence or a closed connection.
        if (cancel)
            peer.setHandler([](const ObexRequest &, const ObexPeerSession &) { return ObexResponse::silence(); });
        else
            peer.closeAfterResponses(0);
        // The timer repeats, so a tick that finds no operation running does nothing and a later
        // one can still cancel.
        QTimer cancelling;
        QObject::connect(&cancelling, &QTimer::timeout, pane, [pane] {
            if (auto *w = qobject_cast<WorkerBase *>(pane->Worker()))
                w->CommandCancel()->Execute();
        });
        if (cancel)
            cancelling.start(200);
        pane->CommandRefresh()->Execute();
        QVERIFY(waitIdle(pane));
        // One dialog means the disconnect that follows the failed refresh adds no report of its
        // own.
        QCOMPARE(dialogs->requests.size(), 1);
        QVERIFY2(dialogs->requests[0]->content.startsWith(message), qPrintable(dialogs->requests[0]->content));
        QVERIFY(!pane->IsConnected() && !pane->RootItem() && !pane->Connection());
        QVERIFY(client->isClosed());
    }

    // The ambient goes while its pane waits for the device to answer CONNECT or DISCONNECT: the
    // answer finds the pane gone, leaves it alone, and the connection that nobody holds is closed.
    void paneGoneBeforeTheAnswer_data() {
        QTest::addColumn<quint8>("held");
        QTest::newRow("connect") << Obex::Connect;
        QTest::newRow("disconnect") << Obex::Disconnect;
    }
    void paneGoneBeforeTheAnswer() {
        QFETCH(quint8, held);
        ObexTestPeer peer;
        peer.setMode(std::make_shared<FolderBrowsingMode>());
        auto ambient = bluetoothAmbient();
        VM_Manager *pane = ambient->Two();
        if (held == Obex::Disconnect) {
            connectTo(pane, peer.identifier());
            pane->CommandBack()->Execute();
            QVERIFY(waitIdle(pane));
            dialogs->Script(Answer::Choose(Components::MBox::ID_YES));
        }
        // The device answers when the test lets it, at the latest when the test ends.
        struct Gate {
            std::promise<void> opened;
            std::shared_future<void> passage = opened.get_future().share();
            bool open = false;
            void release() {
                if (!std::exchange(open, true))
                    opened.set_value();
            }
            ~Gate() { release(); }
        } gate;
        peer.setHandler([held, passage = gate.passage](const ObexRequest &request, const ObexPeerSession &) {
            if (request.opcode() == held)
                passage.wait();
            return std::optional<ObexResponse>();
        });
        QPointer<QObject> operation;
        onEveryOperation(pane, pane, [&operation](QObject *started) { operation = started; });
        const int from = peer.requestCount();
        if (held == Obex::Connect)
            pane->StartConnectBluetooth(peer.identifier());
        else
            pane->CommandBack()->Execute();
        QVERIFY(peer.waitForRequests(from + 1));
        QVERIFY(operation);
        const qsizetype shown = dialogs->requests.size();

        ambient.reset();
        gate.release();
        QTRY_VERIFY(!operation);
        QVERIFY(peer.waitForClosedConnections(1));
        QCOMPARE(describeRequests(peer, from), QStringList{held == Obex::Connect ? "CONNECT" : "DISCONNECT"});
        QCOMPARE(dialogs->requests.size(), shown);
    }

    // Back at the root of a pane that is not connected asks, and the disconnect then changes nothing.
    void disconnectWithoutConnection() {
        const auto ambient = bluetoothAmbient();
        VM_Manager *pane = ambient->Two();
        Watch watch(pane);
        dialogs->Script(Answer::Choose(Components::MBox::ID_YES));
        pane->CommandBack()->Execute();
        QVERIFY(waitIdle(pane));
        // The operation runs even with nothing to disconnect, and the single dialog is the
        // question.
        QCOMPARE(watch.ran, QStringList{"WorkerBaseDisconnectBluetooth"});
        QCOMPARE(dialogs->requests.size(), 1);
        QVERIFY(!pane->IsConnected() && !pane->RootItem());
        // No: nothing runs.
        dialogs->Script(Answer::Choose(Components::MBox::ID_NO));
        pane->CommandBack()->Execute();
        QVERIFY(waitIdle(pane));
        // The same Watch is still counting, so a size of 1 means the refused question started no
        // operation.
        QCOMPARE(watch.ran.size(), 1);
    }

    // RFCOMM: the device comes from BlueZ; the socket can only fail here, and says why.
    void rfcommThroughBluez_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("steps");
        // The device is found and shown in step 1, then the socket fails.
        QTest::newRow("known device") << "obex-rfcomm://00:1A:7D:DA:71:13:5/1106" << "The operation failed (step: Core): "
                                      << QList<int>{1};
        QTest::newRow("unknown device") << "obex-rfcomm://00:11:22:33:44:55:5/1106"
                                        << "The operation failed (step: Before): (null)" << QList<int>{};
    }
    void rfcommThroughBluez() {
        QFETCH(QString, id);
        QFETCH(QString, message);
        QFETCH(QList<int>, steps);
        // Without a running bus the row is skipped, and startBluez is not even tried.
        if (!bluez->isBusRunning() || !bluez->startBluez())
            QSKIP(qPrintable("no mock BlueZ: " + bluez->lastError()));
        // The adapter and the phone must be in place before the connect looks the device up.
        QVERIFY(!bluez->addAdapter("hci0", "laptop").isEmpty());
        QVERIFY(!bluez->addDevice("hci0", "00:1A:7D:DA:71:13", "Phone").isEmpty());
        const auto ambient = bluetoothAmbient();
        VM_Manager *pane = ambient->Two();
        Watch watch(pane);
        connectTo(pane, id);
        // Stopped ahead of the checks, because a failed check returns at once and would leave the
        // mock running into the next row.
        QVERIFY(bluez->stopBluez());
        QCOMPARE(dialogs->requests.size(), 1);
        const QString shown = dialogs->requests[0]->content;
        // The socket's reason follows the step; an unknown device has none to give.
        if (steps.isEmpty())
            QCOMPARE(shown, message);
        else
            QVERIFY2(shown.startsWith(message) && shown.size() > message.size(), qPrintable(shown));
        QCOMPARE(watch.steps, steps);
        // Here the name is the one given to BlueZ, not the address.
        if (!steps.isEmpty())
            QCOMPARE(watch.device, QStringLiteral("Phone"));
        QVERIFY(!pane->IsConnected() && !pane->Connection());
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(WorkerBaseConnectBluetoothTest)
#include "WorkerBaseConnectBluetooth_test.moc"
