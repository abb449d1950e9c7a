/*
 * Drives the Bluetooth connect page from the outside: a test puts adapters and devices into a
 * mocked BlueZ, opens the page over a host page and clicks its elements by object name. It then
 * compares the device list, the stored service index and the identifiers handed to the panes. The
 * mock and the two Bluetooth panes last for the whole run, while the window and the dialog
 * recorder are made anew for each test, so init() and cleanup() must bring the shared state back.
 * Changes in the mock reach the page asynchronously and are awaited with QTRY_ checks; a plain
 * check straight after a click claims that the effect is immediate.
 */
#include "GUI/Components/MBox.h"
#include "GUI/Frame.h"
#include "GUI/Ostrel/UI_BluetoothConnect.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Ostrel/WorkerBaseConnectBluetooth.h"
#include "GUI/Xtra/Sys.h"
#include "GUI/Xtra/Theme.h"
#include "GUI/Xtra/Utility.h"
#include "Platform/Bluetooth/DeviceWatcher.h"
#include "Platform/Bluetooth/RadioWatcher.h"
#include "Platform/LocalSettings.h"
#include "Platform/SystemNavigation.h"
#include "support/AccessibleNames.h"
#include "support/BluezMock.h"
#include "support/FolderBrowsingMode.h"
#include "support/HostPage.h"
#include "support/ObexTestPeer.h"
#include "support/Panes.h"
#include "support/QuickShell.h"
#include "support/RecordingPresenter.h"
#include "support/ScopedEnvironment.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using Platform::Bluetooth::DeviceWatcher;
using Platform::Bluetooth::RadioWatcher;
using Testing::ScopedEnvironment;
using TestSupport::Device1;
using TestSupport::Uuid1105;
using TestSupport::Uuid1106;
using TestSupport::Uuid112F;

namespace {

const QString Hci0 = QStringLiteral("hci0");

QString ftpId(const QString &address) { return QStringLiteral("obex-rfcomm://%1/1106").arg(address); }

} // namespace

class UI_BluetoothConnectTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    // Made once in initTestCase(), before the panes. Tests start BlueZ on it as they need it, and
    // cleanup() stops BlueZ again but keeps the mock.
    std::unique_ptr<TestSupport::BluezMock> mock;
    std::unique_ptr<Testing::QuickShell> ui;
    // Records the dialogs requested during one test; init() replaces it, so its request count
    // starts at zero each time.
    std::unique_ptr<Testing::RecordingPresenter> dialogs;
    // The workspace's Bluetooth panes; the page is opened for the last one.
    QList<VM_Manager *> panes;
    // The Guid of the last pane, set once both panes exist. It is the page's navigation parameter
    // and the prefix of the entries expected in handed.
    QUuid paneUid;
    // The connect operations the panes started, as "<pane Guid> <service identifier>".
    QStringList handed;

    // Must build the same text as the serviceChanged handler in initTestCase(): Guid, one space,
    // identifier. The two are compared as whole strings.
    QString toPane(const QString &id) const { return paneUid.toString() + u' ' + id; }
    // Needs the list that initTestCase() fills; last() must not be called on an empty list.
    VM_Manager *pane() const { return panes.last(); }
    Frame &frame() { return *ui->shell().RootFrame(); }
    Platform::LocalSettings settings() { return Platform::LocalSettings::root(); }

    // The connect page over a stand-in main page, once it is on the window.
    UI_BluetoothConnect *open(const QVariant &parameter) {
        // Null stands both for a failed navigation and for a page that did not load and show its
        // root before the wait ran out, so callers check the pointer before they use it.
        auto *page = Testing::openOverHost<UI_BluetoothConnect>(frame(), parameter);
        if (!page || !QTest::qWaitFor([&] { return page->IsLoaded() && page->GridRootVisible(); }))
            return nullptr;
        return page;
    }
    UI_BluetoothConnect *open() { return open(QVariant::fromValue(paneUid)); }

    // BlueZ with one powered adapter.
    bool startWithAdapter() {
        // The adapter is added only if BlueZ started, and an empty path from addAdapter() counts
        // as failure, so one bool covers both steps.
        return mock->startBluez() && !mock->addAdapter(Hci0, QStringLiteral("laptop")).isEmpty();
    }
    // A device of hci0 that offers the services of uuids.
    QString addDevice(const QString &address, const QString &alias, const QStringList &uuids) {
        // The device is announced first and gets its services in a second step. The path comes
        // back only when both steps succeeded; otherwise it is empty, which is what callers test
        // for.
        const QString path = mock->addDevice(Hci0, address, alias);
        return !path.isEmpty() && mock->setDeviceUuids(path, uuids) ? path : QString();
    }

    // Names in row order. Compare this directly only where the test has fixed the order, by
    // waiting for one device to be listed before it adds the next.
    static QStringList names(const UI_BluetoothConnect *page) {
        QStringList out;
        for (int row = 0; row < page->Devices()->Count(); ++row)
            out << page->Devices()->ServiceAt(row)->Device().Name();
        return out;
    }
    // For devices that are found together, where the test makes no claim about which row each one
    // gets.
    static QStringList sortedNames(const UI_BluetoothConnect *page) {
        QStringList out = names(page);
        out.sort();
        return out;
    }
    static QVariant role(const UI_BluetoothConnect *page, int row, const char *name) {
        const auto *list = page->Devices();
        // Looks the role number up by its name, the reverse of what roleNames() maps. QHash::key()
        // gives 0 for a name it does not hold, so a misspelt role reads role 0 and reports no
        // error.
        return list->data(list->index(row), list->roleNames().key(name));
    }
    QQuickItem *item(const UI_BluetoothConnect *page, const QString &name) {
        return Testing::QuickShell::named(page->Root(), name);
    }
    // Clicks a named element once the window shows it (a list's delegates come with its next polish).
    bool click(const UI_BluetoothConnect *page, const QString &name) {
        // Set anew on each poll, because the delegate may not exist yet or may be replaced while
        // waiting. The element clicked is therefore the one that last passed the test for
        // visibility and height, and a timeout returns false without a click.
        QQuickItem *found = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            found = item(page, name);
            return found && found->isVisible() && found->height() > 0;
        });
        return shown && ui->click(found);
    }
    // Counts the running watchers of both kinds among the page's descendants, adding each bool as
    // 0 or 1. With one radio watcher and one device watcher running it gives 2, and 0 once the
    // page has stopped them.
    static int startedWatchers(const UI_BluetoothConnect *page) {
        int started = 0;
        for (const auto *w : page->findChildren<RadioWatcher *>())
            started += w->IsStarted();
        for (const auto *w : page->findChildren<DeviceWatcher *>())
            started += w->IsStarted();
        return started;
    }

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        // Before anything touches the system bus.
        mock = std::make_unique<TestSupport::BluezMock>();
        QVERIFY2(mock->isBusRunning(), qPrintable(mock->lastError()));
        // Endpoints in this variable are listed as devices, so a value inherited from the shell
        // would add rows to the lists compared here. Tests that want it set it through
        // ScopedEnvironment.
        qunsetenv("OSTREL_OBEX_TCP");
        Frame::Register<Testing::HostPage>();
        Frame::Register<UI_BluetoothConnect>();
        // Two ambients with a Bluetooth pane each.
        for (const char *name : {"first", "second"}) {
            VM_Workspace::Instance()->AddAmbient(E_Manager::fmBluetooth, QString::fromLatin1(name));
            // Relies on AddAmbient() appending: last() is then the ambient just added. The pane
            // named "second" ends up last in the list and is the one pane() returns.
            VM_Manager *bluetooth = VM_Workspace::Instance()->Ambients().last()->Two();
            panes << bluetooth;
            // Connected once for the whole run, as the panes outlive the single tests. The handler
            // sees every operation of the pane and drops those that are not Bluetooth connects.
            TestSupport::onEveryOperation(bluetooth, this, [this, bluetooth](QObject *operation) {
                auto *connecting = qobject_cast<WorkerBaseConnectBluetooth *>(operation);
                if (!connecting)
                    return;
                // The identifier is noted when the operation is given its service, not when it
                // starts, and a change to no service is left out. The entry carries the pane's
                // Guid, so a service that went to the wrong pane shows up in the comparison.
                connect(connecting, &WorkerBaseConnectBluetooth::serviceChanged, this, [this, bluetooth, connecting] {
                    if (connecting->Service())
                        handed << bluetooth->UID().toString() + u' ' + connecting->Service()->Identifier().Text();
                });
            });
        }
        paneUid = pane()->UID();
    }
    void init() {
        ui = std::make_unique<Testing::QuickShell>(Xtra::Sys::IsMobile());
        QVERIFY(ui->isShown());
        ui->goBackOnBackRequest();
        dialogs = std::make_unique<Testing::RecordingPresenter>();
        handed.clear();
        // The warning for the phone book is shown once per session, so without this its test would
        // depend on which tests ran before it. Removing the stored index in the next line likewise
        // makes each page start at service 0 unless the test stores another.
        Components::MBox::SESSION().clear();
        settings().Remove(UI_BluetoothConnect::LST_SERVICES);
    }
    void cleanup() {
        // The panes are shared by all tests, so a connection made in one must not be found by the
        // next. The pane has to be idle first; then its connection is replaced by none, and only
        // after that disposed, so the pane does not hold a disposed one.
        for (VM_Manager *bluetooth : panes) {
            QVERIFY(TestSupport::waitIdle(bluetooth));
            if (const auto connection = bluetooth->Connection()) {
                bluetooth->initConnection(nullptr, nullptr);
                connection->Dispose();
            }
        }
        dialogs.reset();
        ui.reset();
        // Comes after the window has gone, so that stopping BlueZ does not play into a page that
        // is still shown. The next test then begins without adapters or devices and decides for
        // itself whether to start BlueZ.
        QVERIFY2(mock->stopBluez(), qPrintable(mock->lastError()));
        // Look-ups still on their way finish before the next test.
        QTest::qWait(20);
    }
    void cleanupTestCase() {
        mock.reset();
    }

    // The three services and four commands; every control of the page has a name for assistive
    // technology and the touch target of the device family.
    void servicesCommandsAndControls() {
        // Opened without startWithAdapter(), so there is no radio and no device; the element
        // checks and the button count further down depend on that.
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        QStringList texts, icons, ids, selectors;
        for (const auto &service : page->Services()) {
            texts << service.Text();
            icons << service.Icon().toString();
            ids << service.UUID().ShortIdText();
            selectors << service.Selector();
        }
        QCOMPARE(texts, (QStringList{"File Transfer Profile", "Object Push Profile", "PhoneBook Access Profile"}));
        QCOMPARE(icons, (QStringList{"qrc:/Assets/GUI/fit_btftp.png", "qrc:/Assets/GUI/fit_btopp.png",
                                     "qrc:/Assets/GUI/fit_btpbap.png"}));
        QCOMPARE(ids, (QStringList{"1106", "1105", "112F"}));
        QCOMPARE(selectors, (QStringList{Uuid1106, Uuid1105, Uuid112F}));

        const QList<MenuCommand *> commands{page->CommandSettings(), page->CommandRefresh(), page->CommandAccept(),
                                            page->CommandCancel()};
        QStringList labels;
        QList<Platform::Symbol> symbols;
        for (MenuCommand *command : commands) {
            labels << command->MenuLabel();
            symbols << command->MenuIconObject().value<Platform::Symbol>();
            QVERIFY(command->MenuEnabled());
        }
        QCOMPARE(labels, (QStringList{"Settings", "Refresh", "OK", "Cancel"}));
        QCOMPARE(symbols, (QList<Platform::Symbol>{Platform::Symbol::Setting, Platform::Symbol::Refresh,
                                                   Platform::Symbol::Accept, Platform::Symbol::Cancel}));

        // No BlueZ: an empty enumeration, which shows the page and says why no device may be there.
        QVERIFY(!page->HasBluetoothRadio());
        QVERIFY(!page->IsBluetoothON());
        for (const char *name : {"GridRoot", "lst_services", "lst_devices", "RadioState", "NoDevices"})
            QVERIFY2(item(page, name) && item(page, name)->isVisible(), name);

        QCOMPARE(Testing::unnamedControls(page->Root()), QStringList());
        QCOMPARE(Testing::glyphNames(page->Root()), QStringList());
        QStringList small;
        int buttons = 0;
        const int target = ui->shell().Theme()->touchTarget();
        // The predicate returns false for each control, so the search never ends early and serves
        // as a walk over the whole tree.
        Xtra::Utility::FindChild(page->Root(), [&](QQuickItem *control) {
            if (control->isVisible() && control->inherits("QQuickAbstractButton")) {
                ++buttons;
                if (control->height() < target)
                    small << QStringLiteral("%1 %2 px high").arg(control->objectName()).arg(control->height());
            }
            return false;
        });
        QVERIFY2(small.isEmpty(), qPrintable(small.join(", ")));
        // Three service entries and four commands; with no device listed there are no further
        // buttons. The exact count also keeps the height check from passing merely because the
        // walk found no buttons.
        QCOMPARE(buttons, 3 + 4);

        // Only the page's own services can be chosen, by entry or by index.
        const UI_BluetoothConnect::RecordService stranger("Other", "/Assets/GUI/fit_btopp.png",
                                                          Platform::Bluetooth::RfcommServiceId::ObexObjectPush());
        // The stranger has the same service id as the page's second entry but is another object,
        // so it must be refused. Index 3 is one past the last service, and -2 lies below -1, which
        // stands for no service. After all three attempts the first service is still chosen.
        page->setCurrentService(&stranger);
        page->ListServices_SelectionChanged(3);
        page->ListServices_SelectionChanged(-2);
        QCOMPARE(page->CurrentService(), &page->Services()[0]);
        page->setCurrentService(&page->Services()[2]);
        QCOMPARE(page->ServiceIndex(), 2);
        QCOMPARE(item(page, "lst_services")->property("currentIndex").toInt(), 2);
    }

    // HasBluetoothRadio and IsBluetoothON follow the adapters, announced only when they change.
    void radiosFollowTheAdapters() {
        QVERIFY(mock->startBluez());
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        // Attached after the page has opened without an adapter, so the names compared at the end
        // begin with the first adapter's arrival.
        QSignalSpy changes(page, &UI_BluetoothConnect::PropertyChanged);
        QVERIFY(!page->HasBluetoothRadio());

        QVERIFY(!mock->addAdapter(Hci0, QStringLiteral("laptop")).isEmpty());
        QTRY_VERIFY(page->IsBluetoothON());
        QVERIFY(page->HasBluetoothRadio());
        QVERIFY(!item(page, "RadioState")->isVisible());
        QVERIFY(mock->setPowered(Hci0, false));
        QTRY_VERIFY(!page->IsBluetoothON());
        QVERIFY(page->HasBluetoothRadio());
        QVERIFY(item(page, "RadioState")->isVisible());

        // A second radio that is on; it goes again.
        QVERIFY(!mock->addAdapter(QStringLiteral("hci1"), QStringLiteral("dongle")).isEmpty());
        QTRY_VERIFY(page->IsBluetoothON());
        QVERIFY(mock->removeAdapter(QStringLiteral("hci1")));
        QTRY_VERIFY(!page->IsBluetoothON());
        QVERIFY(page->HasBluetoothRadio());

        // The only radio goes.
        QVERIFY(mock->setPowered(Hci0, true));
        QTRY_VERIFY(page->IsBluetoothON());
        QVERIFY(mock->removeAdapter(Hci0));
        QTRY_VERIFY(!page->HasBluetoothRadio());
        QVERIFY(!page->IsBluetoothON());

        // BlueZ stops while a radio is on.
        QVERIFY(!mock->addAdapter(Hci0, QStringLiteral("laptop")).isEmpty());
        QTRY_VERIFY(page->IsBluetoothON());
        QVERIFY(mock->stopBluez());
        QTRY_VERIFY(!page->HasBluetoothRadio());
        QVERIFY(!page->IsBluetoothON());

        QStringList names;
        for (const auto &change : changes)
            names << change[0].toString();
        const QString radio = QStringLiteral("HasBluetoothRadio"), on = QStringLiteral("IsBluetoothON");
        // In order: hci0 arrives (radio, on), is switched off (on), hci1 arrives (on) and goes
        // (on), hci0 is switched on (on) and removed (radio, on), returns (radio, on), and BlueZ
        // stops (radio, on). That makes twelve. hci1 causes no radio entry, because hci0 is still
        // present and HasBluetoothRadio stays true.
        QCOMPARE(names, (QStringList{radio, on, on, on, on, on, radio, on, radio, on, radio, on}));
    }

    // A device is listed for the services it offers, once; another service starts afresh.
    void devicesOfTheChosenService() {
        // These devices exist before the page opens, so they come from its first enumeration; the
        // tablet further down is found while the page is already watching.
        QVERIFY(startWithAdapter());
        const QString phone = addDevice(QStringLiteral("00:1A:7D:DA:71:13"), "Phone", {Uuid1105, Uuid1106, Uuid112F});
        QVERIFY(!phone.isEmpty());
        QVERIFY(!addDevice(QStringLiteral("00:11:22:33:44:55"), "Headset", {Uuid1105}).isEmpty());
        QVERIFY(!addDevice(QStringLiteral("00:11:22:33:44:66"), "Laptop", {Uuid1106}).isEmpty());
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        QCOMPARE(page->ServiceIndex(), 0);
        QTRY_COMPARE(sortedNames(page), (QStringList{"Laptop", "Phone"}));
        // The list view counts its rows when it next lays itself out.
        QTRY_VERIFY(!item(page, "NoDevices")->isVisible());

        // Announced again, the phone stays one row; a device added later shows up after it.
        QVERIFY(mock->setDeviceUuids(phone, {Uuid1106, Uuid1105}));
        QVERIFY(!addDevice(QStringLiteral("00:11:22:33:44:77"), "Tablet", {Uuid1106}).isEmpty());
        QTRY_COMPARE(page->Devices()->Count(), 3);
        QCOMPARE(sortedNames(page), (QStringList{"Laptop", "Phone", "Tablet"}));

        // Object Push: the list empties at once, then holds the devices that offer it.
        QVERIFY(click(page, "Service1"));
        QCOMPARE(page->ServiceIndex(), 1);
        QCOMPARE(page->CurrentService(), &page->Services()[1]);
        // Checked without waiting: the rows of the old service must be gone as soon as the click
        // returns, or a File Transfer device could be accepted while Object Push is chosen.
        QCOMPARE(page->Devices()->Count(), 0);
        QTRY_COMPARE(sortedNames(page), (QStringList{"Headset", "Phone"}));
        // The phone is now found under /1105 although it is the same device as before, since the
        // service is part of the identifier. An IndexOf() of -1 would mean that it is not listed.
        QCOMPARE(role(page, page->Devices()->IndexOf("obex-rfcomm://00:1A:7D:DA:71:13/1105"), "Name").toString(),
                 QStringLiteral("Phone"));
    }

    // An update changes the device's row where it stands: the order and the user's selection stay.
    void anUpdateKeepsRowAndSelection() {
        QVERIFY(startWithAdapter());
        const QString phone = addDevice(QStringLiteral("00:1A:7D:DA:71:13"), "Phone", {Uuid1106});
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        // Waiting for the phone before adding the tablet fixes the rows: phone 0, tablet 1. The
        // rest of the test compares unsorted names and clicks by row number.
        QTRY_COMPARE(names(page), QStringList{"Phone"});
        const QString tablet = addDevice(QStringLiteral("00:11:22:33:44:77"), "Tablet", {Uuid1106});
        QTRY_COMPARE(names(page), (QStringList{"Phone", "Tablet"}));

        QVERIFY(click(page, "Device1"));
        QCOMPARE(page->Devices()->SelectedIndex(), 1);
        QVERIFY(role(page, 1, "Selected").toBool());
        QCOMPARE(item(page, "lst_devices")->property("currentIndex").toInt(), 1);

        // The changed name shows when the update has arrived; the class and the connected state
        // come in the same update and can then be checked without waiting. The selected tablet is
        // updated too, as a row replaced by a new one would lose its selection.
        QVERIFY(mock->updateProperties(phone, Device1, {{QStringLiteral("Alias"), QStringLiteral("My phone")},
                                                        {QStringLiteral("Class"), 0x5A020Cu},
                                                        {QStringLiteral("Connected"), true}}));
        QVERIFY(mock->updateProperties(tablet, Device1, {{QStringLiteral("Alias"), QStringLiteral("Tablet X")}}));
        QTRY_COMPARE(names(page), (QStringList{"My phone", "Tablet X"}));
        QCOMPARE(role(page, 0, "ClassText").toString(), QStringLiteral("Phone > Smartphone"));
        QVERIFY(role(page, 0, "IsConnected").toBool());
        QCOMPARE(page->Devices()->SelectedIndex(), 1);
        QCOMPARE(item(page, "lst_devices")->property("currentIndex").toInt(), 1);

        // The device before the selected one goes: the selection goes along with its device.
        QVERIFY(mock->removeDevice(Hci0, phone));
        QTRY_COMPARE(names(page), QStringList{"Tablet X"});
        // The tablet moves from row 1 to row 0 and the selected index with it. Accepting
        // afterwards proves that the selection still means the tablet and not just a row number.
        QCOMPARE(page->Devices()->SelectedIndex(), 0);
        QVERIFY(click(page, "CmdAccept"));
        QTRY_COMPARE(handed, QStringList{toPane(ftpId("00:11:22:33:44:77"))});
    }

    // A device that loses the service while its addition is being looked up is not listed; an
    // answer for a service no longer chosen is dropped.
    void lateAnswersAreDropped() {
        QVERIFY(startWithAdapter());
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        QTRY_VERIFY(page->IsBluetoothON());
        // Once this device is listed the watcher is known to be running, so the phone's changes
        // that follow are seen as changes and not as part of the first enumeration.
        QVERIFY(!addDevice(QStringLiteral("00:11:22:33:44:01"), "First", {Uuid1106}).isEmpty());
        QTRY_COMPARE(names(page), QStringList{"First"});

        // Both changes are announced before the look-up of the addition can be answered.
        const QString phone = mock->addDevice(Hci0, QStringLiteral("00:1A:7D:DA:71:13"), QStringLiteral("Phone"));
        QVERIFY(mock->setDeviceUuids(phone, {Uuid1106}));
        QVERIFY(mock->setDeviceUuids(phone, {Uuid1105}));
        // Answered after the phone's look-up.
        QVERIFY(!addDevice(QStringLiteral("00:11:22:33:44:02"), "Second", {Uuid1106}).isEmpty());
        // The second device is looked up after the phone, so its row shows that the phone's answer
        // has already been dealt with. Without it, a missing phone could just mean that the answer
        // was still on its way.
        QTRY_COMPARE(names(page), (QStringList{"First", "Second"}));

        // The service changes while the phone's addition is being looked up.
        DeviceWatcher *watcher = nullptr;
        // The page may own watchers that are stopped; the started one is the watcher of the
        // service now chosen.
        for (DeviceWatcher *w : page->findChildren<DeviceWatcher *>())
            if (w->IsStarted())
                watcher = w;
        QVERIFY(watcher);
        // Changes the service from within the Added signal, when the page has asked for the phone
        // but cannot yet have the answer. This handler was connected after the page's own and so
        // runs after it.
        connect(watcher, &DeviceWatcher::Added, page, [page] { page->ListServices_SelectionChanged(1); });
        QVERIFY(mock->setDeviceUuids(phone, {Uuid1106, Uuid1105}));
        QTRY_COMPARE(page->ServiceIndex(), 1);
        QTRY_COMPARE(names(page), QStringList{"Phone"});
        QVERIFY(!addDevice(QStringLiteral("00:11:22:33:44:03"), "Third", {Uuid1105}).isEmpty());
        QTRY_COMPARE(names(page).size(), 2);
        // The phone is listed through the new service only. If the late answer had been taken, its
        // /1106 entry would stand beside the /1105 one.
        QCOMPARE(page->Devices()->IndexOf(ftpId("00:1A:7D:DA:71:13")), -1);
        QCOMPARE(page->Devices()->IndexOf("obex-rfcomm://00:1A:7D:DA:71:13/1105"), 0);
    }

    // Only Accept with a listed device selected hands its service to the pane, and only when the
    // navigation parameter is the pane's Guid; every way back stores the chosen service.
    void leavingThePage_data() {
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("connects");
        // Data functions run after initTestCase(), so the Guid is already set here.
        const QVariant uid = QVariant::fromValue(paneUid);
        QTest::newRow("accept") << uid << "CmdAccept" << true << true;
        QTest::newRow("accept without a device") << uid << "CmdAccept" << false << false;
        QTest::newRow("cancel") << uid << "CmdCancel" << true << false;
        QTest::newRow("escape") << uid << "Escape" << true << false;
        QTest::newRow("the window's back button") << uid << "BtnBack" << true << false;
        // The text of the right Guid, but as a string in the variant. The page must ask for the
        // type and not convert, so nothing is handed over although a device is selected.
        QTest::newRow("parameter not a Guid") << QVariant(paneUid.toString()) << "CmdAccept" << true << false;
    }
    void leavingThePage() {
        QFETCH(QVariant, parameter);
        QFETCH(QString, how);
        QFETCH(bool, select);
        QFETCH(bool, connects);
        auto &navigation = Platform::SystemNavigation::GetForCurrentView();
        // Gives the window its back button for the BtnBack row. The navigation object is shared
        // with the other tests, so the button is collapsed again below.
        navigation.setAppViewBackButtonVisibility(Platform::SystemNavigation::Visibility::Visible);
        QVERIFY(startWithAdapter());
        QVERIFY(!addDevice(QStringLiteral("00:1A:7D:DA:71:13"), "Phone", {Uuid1106, Uuid1105}).isEmpty());
        // A QPointer turns null when the page is destroyed, which is how the test later sees that
        // leaving has really ended it.
        QPointer<UI_BluetoothConnect> page = open(parameter);
        QVERIFY(page);
        // Moves away from the default service 0, so the stored 1 at the end can only come from
        // this choice, and the expected identifier ends in /1105.
        QVERIFY(click(page, "Service1"));
        QTRY_COMPARE(names(page), QStringList{"Phone"});
        if (select)
            QVERIFY(click(page, "Device0"));

        if (how == QLatin1String("Escape"))
            QTest::keyClick(ui->window(), Qt::Key_Escape);
        else if (how == QLatin1String("BtnBack"))
            QVERIFY(ui->click(ui->window()->findChild<QQuickItem *>(how)));
        else
            QVERIFY(click(page, how));
        navigation.setAppViewBackButtonVisibility(Platform::SystemNavigation::Visibility::Collapsed);
        QCOMPARE(frame().BackStackDepth(), 0);
        QTRY_VERIFY(page.isNull());
        // Accepting starts an operation on the pane; handed is complete only when that has run.
        // All panes are waited for, so that a hand-over to the wrong one would be noticed too.
        for (VM_Manager *bluetooth : panes)
            QVERIFY(TestSupport::waitIdle(bluetooth));
        QCOMPARE(handed, connects ? QStringList{toPane("obex-rfcomm://00:1A:7D:DA:71:13/1105")} : QStringList());
        QCOMPARE(settings().valueAs<qint32>(UI_BluetoothConnect::LST_SERVICES), std::optional<qint32>(1));
    }

    // The stored service is chosen on arrival when it is one of the three (or none); a value of
    // another kind or out of range counts as nothing stored.
    void storedServiceIndex_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("chosen");
        QTest::newRow("nothing stored") << QVariant() << 0;
        QTest::newRow("phone book") << QVariant(qint32(2)) << 2;
        QTest::newRow("none") << QVariant(qint32(-1)) << -1;
        QTest::newRow("beyond the services") << QVariant(qint32(3)) << 0;
        QTest::newRow("below none") << QVariant(qint32(-2)) << 0;
        // This text and the unsigned value below would both convert to 1, a valid index. Expecting
        // 0 shows that the stored type has to be qint32 and that no conversion takes place.
        QTest::newRow("a text") << QVariant(QStringLiteral("1")) << 0;
        QTest::newRow("unsigned") << QVariant::fromValue(quint32(1)) << 0;
    }
    void storedServiceIndex() {
        QFETCH(QVariant, stored);
        QFETCH(int, chosen);
        // Each value is inserted under its own type, as the type is part of what is tested. The
        // row without a value inserts nothing and leaves the setting as init() left it, removed.
        if (stored.typeId() == QMetaType::Int)
            settings().insert(UI_BluetoothConnect::LST_SERVICES, qint32(stored.toInt()));
        else if (stored.typeId() == QMetaType::QString)
            settings().insert(UI_BluetoothConnect::LST_SERVICES, stored.toString());
        else if (stored.isValid())
            settings().insert(UI_BluetoothConnect::LST_SERVICES, stored.value<quint32>());
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        QCOMPARE(page->ServiceIndex(), chosen);
        QCOMPARE(item(page, "lst_services")->property("currentIndex").toInt(), chosen);
        QCOMPARE(page->CurrentService(), chosen < 0 ? nullptr : &page->Services()[chosen]);
        QVERIFY(click(page, "CmdCancel"));
        // Leaving writes the index that was in use, not the one that was read: a stored 3 becomes
        // 0, the text "1" becomes the number 0, and -1 stays -1.
        QCOMPARE(settings().valueAs<qint32>(UI_BluetoothConnect::LST_SERVICES), std::optional<qint32>(chosen));
    }

    // OBEX-over-TCP endpoints are devices without BlueZ; the one accepted is what the pane
    // connects to, here the test peer.
    void tcpEndpointEndToEnd() {
        TestSupport::ObexTestPeer peer;
        peer.setMode(std::make_shared<TestSupport::FolderBrowsingMode>());
        const QString endpoint = peer.identifier();
        // Two entries separated by a comma: the peer's endpoint and one without a port, which is
        // skipped with a warning. Both the variable and the expected message must be in place
        // before the page opens; ignoreMessage() also fails the test if the warning never comes.
        ScopedEnvironment env("OSTREL_OBEX_TCP", (endpoint + QStringLiteral(",obex-tcp://nowhere")).toUtf8());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("OSTREL_OBEX_TCP: ignored"));
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        QVERIFY(!page->HasBluetoothRadio());
        QTRY_COMPARE(names(page), QStringList{QStringLiteral("127.0.0.1:%1").arg(peer.port())});
        QCOMPARE(role(page, 0, "ClassText").toString(), QStringLiteral("Uncategorized"));
        QVERIFY(click(page, "Device0"));
        QVERIFY(click(page, "CmdAccept"));
        QVERIFY(TestSupport::waitIdle(pane()));
        QCOMPARE(handed, QStringList{toPane(endpoint)});
        QVERIFY2(dialogs->requests.isEmpty(), qPrintable(dialogs->Titles().join(", ")));
        QVERIFY(pane()->IsConnected() && pane()->Connection()->isConnected());
        // Looks at the peer's side: its first request has to be a Connect that carries the folder
        // browsing target, so the accepted entry led to a real session and not just to a state in
        // the pane.
        QCOMPARE(peer.request(0).opcode(), TestSupport::Obex::Connect);
        QCOMPARE(peer.request(0).find(TestSupport::Obex::Target)->value(), QByteArray::fromHex(TestSupport::FolderBrowsingMode::TargetHex));
        QVERIFY(!panes.first()->IsConnected());
    }

    // The Phone Book warning: once per run, only while a radio is on.
    void phoneBookWarningOnce() {
        Testing::RecordingPresenter &presenter = *dialogs;
        QVERIFY(startWithAdapter());
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        // The warning depends on a radio being on, and the page learns of the adapter only after
        // it has opened; a click before that would show nothing.
        QTRY_VERIFY(page->IsBluetoothON());
        QVERIFY(click(page, "Service2"));
        QCOMPARE(presenter.Titles(), QStringList{"Phone book access"});
        QVERIFY(presenter.requests[0]->content.startsWith("Phone Book Access reads the contacts"));
        // The phone book has to be left before it can be chosen again, since clicking the chosen
        // service would be no change of selection.
        QVERIFY(click(page, "Service0"));
        QVERIFY(click(page, "Service2"));
        QCOMPARE(presenter.requests.size(), 1);

        // Forgets that the warning was shown. If none appears now, the reason is the radio that is
        // off and not the rule of once per run; the count stays at 1.
        Components::MBox::SESSION().clear();
        QVERIFY(mock->setPowered(Hci0, false));
        QTRY_VERIFY(!page->IsBluetoothON());
        QVERIFY(click(page, "Service0"));
        QVERIFY(click(page, "Service2"));
        QCOMPARE(presenter.requests.size(), 1);
    }

    // Refresh restarts discovery with the command disabled meanwhile, as does a radio turned on;
    // the settings command opens the desktop's Bluetooth settings.
    void commands() {
        QVERIFY(startWithAdapter());
        QVERIFY(mock->setPowered(Hci0, false));
        QVERIFY(!addDevice(QStringLiteral("00:1A:7D:DA:71:13"), "Phone", {Uuid1106}).isEmpty());
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        QTRY_COMPARE(names(page), QStringList{"Phone"});
        // Selects a device so that the refresh has a selection to lose; the index must be -1
        // afterwards, even though the same phone is listed again.
        QVERIFY(click(page, "Device0"));

        QSignalSpy enabled(page->CommandRefresh(), &MenuCommand::menuEnabledChanged);
        QSignalSpy reset(page->Devices(), &QAbstractItemModel::modelReset);
        QList<bool> states;
        // Notes the state at each signal, because the command is disabled and enabled again before
        // the click returns and a later look would find it enabled.
        connect(page->CommandRefresh(), &MenuCommand::menuEnabledChanged, page,
                [&] { states << page->CommandRefresh()->MenuEnabled(); });
        QVERIFY(click(page, "CmdRefresh"));
        QCOMPARE(states, (QList<bool>{false, true}));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(page->Devices()->SelectedIndex(), -1);
        QTRY_COMPARE(names(page), QStringList{"Phone"});

        QVERIFY(mock->setPowered(Hci0, true));
        // The refresh gave two changes, false and true; the radio switched on gives another two,
        // which makes four, and a second reset of the list.
        QTRY_COMPARE(states.size(), 4);
        QCOMPARE(reset.size(), 2);
        QTRY_COMPARE(names(page), QStringList{"Phone"});

        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("started"));
        QFile tool(bin.filePath(QStringLiteral("gnome-control-center")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write(QStringLiteral("#!/bin/sh\necho \"$*\" > '%1'\n").arg(marker).toUtf8());
        tool.close();
        QVERIFY(tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        ScopedEnvironment path("PATH", QFile::encodeName(bin.path()));
        QVERIFY(click(page, "CmdSettings"));
        QTRY_VERIFY(QFile::exists(marker));
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(started.readAll().trimmed(), QByteArray("bluetooth"));
    }

    // The watchers stop when the page leaves the window and when it goes; a look-up answered
    // after the page went finds nothing to reach.
    void theWatchersGoWithThePage() {
        QVERIFY(startWithAdapter());
        QVERIFY(!addDevice(QStringLiteral("00:1A:7D:DA:71:13"), "Phone", {Uuid1106}).isEmpty());
        QPointer<UI_BluetoothConnect> page = open();
        QVERIFY(page);
        QTRY_COMPARE(names(page), QStringList{"Phone"});
        QCOMPARE(startedWatchers(page), 2);

        // Covered by another page: nothing is watched, nothing listed.
        QVERIFY(frame().Navigate<Testing::HostPage>());
        // Checked at once: the page is still alive below the new one, but must have stopped both
        // watchers and emptied its list by the time Navigate() returns.
        QCOMPARE(startedWatchers(page), 0);
        QCOMPARE(page->Devices()->Count(), 0);
        QVERIFY(!addDevice(QStringLiteral("00:11:22:33:44:77"), "Tablet", {Uuid1106}).isEmpty());
        // That nothing happens cannot be awaited, so the test allows a fixed time in which a
        // watcher left running would have listed the tablet.
        QTest::qWait(100);
        QCOMPARE(page->Devices()->Count(), 0);

        // Back on the window: the same service, watched again.
        frame().GoBack();
        QTRY_COMPARE(sortedNames(page), (QStringList{"Phone", "Tablet"}));
        QCOMPARE(startedWatchers(page), 2);
        QCOMPARE(page->ServiceIndex(), 0);

        // Left while an addition is being looked up.
        DeviceWatcher *watcher = nullptr;
        for (DeviceWatcher *w : page->findChildren<DeviceWatcher *>())
            if (w->IsStarted())
                watcher = w;
        QVERIFY(watcher);
        bool gone = false;
        // Leaves the page in the middle of the look-up. GoBack() runs inside the signal, while the
        // deletion is queued, so the page is not destroyed while its own watcher is still
        // emitting. Sending the deferred deletions by hand then ends the page in that queued call,
        // ahead of BlueZ's answer.
        connect(watcher, &DeviceWatcher::Added, this, [&] {
            // The page has just asked BlueZ; it is left and destroyed before the answer can be in.
            QMetaObject::invokeMethod(
                this,
                [&] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    gone = page.isNull();
                },
                Qt::QueuedConnection);
            frame().GoBack();
        });
        QVERIFY(!addDevice(QStringLiteral("00:11:22:33:44:88"), "Late", {Uuid1106}).isEmpty());
        QTRY_VERIFY(gone);
        // The answer comes.
        QTest::qWait(200);
        // The main point is getting here at all: an answer that still reached for the destroyed
        // page would have done so during the wait. The page was left without Accept, so no pane
        // was given a service either.
        QVERIFY(handed.isEmpty());
    }

    // What a reviewer looks at (OSTREL_SCREENSHOTS names the folder): a few devices, one selected;
    // then no radio and no device.
    void screenshot_data() { Testing::addScreenshotRows(); }
    void screenshot() {
        QFETCH(QSize, size);
        // An empty path means that no folder was named, and the row is skipped before any window
        // work is done.
        if (Testing::screenshotPath(QString(), size).isEmpty())
            QSKIP("OSTREL_SCREENSHOTS is not set");
        ui->window()->resize(size);
        {
            // Limited to this block, so that the second page, opened after it, lists no TCP
            // device. Inside it the endpoint, the phone and the laptop make the three rows awaited
            // below.
            ScopedEnvironment env("OSTREL_OBEX_TCP", "obex-tcp://127.0.0.1:650/1106");
            QVERIFY(startWithAdapter());
            const QString phone = addDevice(QStringLiteral("00:1A:7D:DA:71:13"), "Anna's phone", {Uuid1106, Uuid1105});
            QVERIFY(mock->updateProperties(phone, Device1, {{QStringLiteral("Class"), 0x5A020Cu},
                                                            {QStringLiteral("Connected"), true}}));
            const QString laptop = addDevice(QStringLiteral("00:11:22:33:44:66"), "Work laptop", {Uuid1106});
            QVERIFY(mock->updateProperties(laptop, Device1, {{QStringLiteral("Class"), 0x10010Cu}}));
            UI_BluetoothConnect *page = open();
            QVERIFY(page);
            QTRY_COMPARE(page->Devices()->Count(), 3);
            QVERIFY(click(page, "Device1"));
            QTest::qWait(50);
            QVERIFY(ui->grab(Testing::screenshotPath("connect", size)));
            // Leaves the first page, so the second one opens from the host page again and not on
            // top of it.
            QVERIFY(click(page, "CmdCancel"));
        }
        QVERIFY(mock->stopBluez());
        UI_BluetoothConnect *page = open();
        QVERIFY(page);
        QTest::qWait(50);
        QVERIFY(ui->grab(Testing::screenshotPath("connect-noradio", size)));
    }
};

QTEST_MAIN(UI_BluetoothConnectTest)
#include "UI_BluetoothConnect_test.moc"
