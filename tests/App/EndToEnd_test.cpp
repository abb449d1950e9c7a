// The program from start to a copied file: launched with OSTREL_OBEX_TCP naming the test peer, its
// Bluetooth pane connected through the connect page, a file of the device copied into a local folder
// with the panes' buttons, the bytes checked on disk.
#include "App/App.h"
#include "GUI/Controls/MenuBarControl.h"
#include "GUI/Frame.h"
#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/UI_BluetoothConnect.h"
#include "GUI/Ostrel/UI_MainPage.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Shell.h"
#include "GUI/Xtra/Utility.h"
#include "Platform/LocalSettings.h"
#include "support/FolderBrowsingMode.h"
#include "support/LocalFiles.h"
#include "support/ObexTestPeer.h"
#include "support/Panes.h"
#include "support/QuickShell.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTest>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;

class EndToEndTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

    // The first shown element of that name below root for which accept holds.
    static QQuickItem *find(QQuickItem *root, const QString &name, const std::function<bool(QQuickItem *)> &accept = {}) {
        return Corvane::GUI::Xtra::Utility::FindChild(root, [&](QQuickItem *item) {
            return item->objectName() == name && item->isVisible() && item->height() > 0 && (!accept || accept(item));
        });
    }
    // Clicks it once the window shows it.
    static bool click(QQuickWindow *window, const std::function<QQuickItem *()> &lookUp) {
        QQuickItem *item = nullptr;
        // Looks the item up anew at each poll, because it may not exist until a page has loaded;
        // false when the wait runs out.
        if (!QTest::qWaitFor([&] { return (item = lookUp()) != nullptr; }))
            return false;
        // The wait runs the event loop, so the centre below is computed from the final position
        // and not from one before the layout.
        QTest::qWait(50); // laid out
        QTest::mouseClick(window, Qt::LeftButton, {}, Testing::QuickShell::centre(item));
        // True says that the click was sent, not that it did anything; callers check the effect
        // themselves.
        return true;
    }
    // The command bar button of that command.
    static std::function<QQuickItem *()> buttonOf(Page *page, MenuCommand *command) {
        // Captured by value: click() runs this lambda after buttonOf has returned, when its
        // parameters are gone.
        return [page, command]() -> QQuickItem * {
            return Corvane::GUI::Xtra::Utility::FindChild(page->Root(), [&](QQuickItem *item) {
                auto *button = qobject_cast<Controls::MenuBarControl *>(item);
                return button && button->MenuCommand() == command && button->isVisible() && button->height() > 0;
            });
        };
    }

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }

    // The program runs in this process on the test's own thread, so it moves on only while a wait
    // runs the event loop. The peer is declared before the App and therefore outlives it.
    void copyFromTheDeviceIntoALocalFolder() {
        TestSupport::ObexTestPeer peer;
        auto device = std::make_shared<TestSupport::FolderBrowsingMode>();
        QByteArray photo(300 * 1024 + 17, Qt::Uninitialized);
        // The fixed seed gives the same words in each run. The count is in 32-bit words, not
        // bytes: 307217 / 4 = 76804.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(photo.data()), photo.size() / 4);
        QVERIFY(TestSupport::writeFile(device->root() + "/photo.jpg", photo));
        peer.setMode(device);
        // Both variables are set before the App exists, so its launch already sees them.
        qputenv("OSTREL_OBEX_TCP", peer.identifier().toUtf8());
        qputenv("OSTREL_DEVICE_FAMILY", "Windows.Desktop");
        const QString inbox = home->makeFolder(QStringLiteral("Inbox"));
        TestSupport::pickFolder(inbox);
        // Without this value the launch would put the tutorial over the main page, and the clicks
        // below would miss their buttons.
        Platform::LocalSettings::root().insert(UI_MainPage::FIRST_TUTORIAL, true);

        ::Ostrel::App app;
        app.OnLaunched(QString());
        QVERIFY(QTest::qWaitFor([&] { return app.IsLaunched(); }));
        QQuickWindow *window = app.Window()->Window();
        window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Frame *frame = app.RootFrame();
        auto *main = qobject_cast<UI_MainPage *>(frame->Content());
        QVERIFY(main);
        QTRY_VERIFY(main->IsLoaded());
        VM_Ambient *ambient = VM_Workspace::Instance()->ambientAt(0);
        QTRY_COMPARE(main->SelectedAmbient(), ambient);
        VM_Manager *local = ambient->One();
        VM_Manager *remote = ambient->Two();
        // The rest relies on the second pane being a Bluetooth one, as in the first ambient that a
        // launch without a saved workspace makes.
        QCOMPARE(remote->Type(), E_Manager::fmBluetooth);

        // Connect: the pane's button, the test peer on the connect page, OK.
        QVERIFY(click(window, [&] { return find(main->Root(), "BtnConnect"); }));
        // The page may change only after the click has been handled, so its pointer is taken once
        // the cast succeeds.
        QTRY_VERIFY(qobject_cast<UI_BluetoothConnect *>(frame->Content()));
        Page *connect = frame->Content();
        QVERIFY(click(window, [&] { return Testing::QuickShell::named(connect->Root(), "Device0"); }));
        QVERIFY(click(window, [&] { return Testing::QuickShell::named(connect->Root(), "CmdAccept"); }));
        // Compares pointers: the very same main page has to come back, which keeps main usable for
        // the later clicks.
        QTRY_COMPARE(frame->Content(), main);
        // Connecting goes on after the page has closed, so the state is read only once the pane is
        // idle.
        QVERIFY(TestSupport::waitIdle(remote));
        QVERIFY(remote->IsConnected());
        QTRY_VERIFY(TestSupport::itemWithText(*remote->Listing(), "photo.jpg"));

        // Copy the photo, paste it into the local folder.
        remote->ListingModel()->setSelected(remote->Listing()->indexOf(TestSupport::itemWithText(*remote->Listing(), "photo.jpg")), true);
        QVERIFY(click(window, buttonOf(main, remote->CommandCopy())));
        QVERIFY(TestSupport::waitIdle(local));
        QVERIFY(TestSupport::enterFolder(local, "Inbox"));
        // Checked before the click, so that a copy which never reached the local pane fails here
        // and not in a later wait.
        QVERIFY(local->CommandPaste()->MenuEnabled());
        QVERIFY(click(window, buttonOf(main, local->CommandPaste())));
        // Waits until the paste has visibly begun, since waitIdle could otherwise return before
        // any work started. A fast copy may be over between two polls, so finished bytes on disk
        // count as well.
        QTRY_VERIFY(local->IsWorking() || TestSupport::readFile(inbox + "/photo.jpg") == photo);
        QVERIFY(TestSupport::waitIdle(local, 30000));
        // The transfer involves both panes, so both have to be idle before the file is compared.
        QVERIFY(TestSupport::waitIdle(remote));
        QCOMPARE(TestSupport::readFile(inbox + "/photo.jpg"), photo);
        // The destination lists it.
        QTRY_VERIFY(TestSupport::itemWithText(*local->Listing(), "photo.jpg"));
    }
};

QTEST_MAIN(EndToEndTest)
#include "EndToEnd_test.moc"
