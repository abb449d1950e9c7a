// The application object in this process: launch, back button and back requests, navigation
// failure, the saves on the way out; and the program itself, started as a child: the signals, a
// second start, no display.
#include "App/App.h"
#include "GUI/Components/MBox.h"
#include "GUI/Frame.h"
#include "GUI/Ostrel/Settings.h"
#include "GUI/Ostrel/UI_MainPage.h"
#include "GUI/Ostrel/UI_Tutorial.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Page.h"
#include "GUI/Shell.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/LocalSettingsStore.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/SystemNavigation.h"
#include "GUI/MenuCommand.h"
#include "support/DesktopOpener.h"
#include "support/FolderBrowsingMode.h"
#include "support/HostPage.h"
#include "support/LocalFiles.h"
#include "support/MainLoop.h"
#include "support/ObexTestPeer.h"
#include "support/Panes.h"
#include "support/ProgramRun.h"
#include "support/RecordingPresenter.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using ::Ostrel::App;
using Platform::SystemNavigation;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

const QString AMBIENT = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><ambient-list><ambient><name>Kept</name>"
    "<guid>2df88b5f-c6f9-47fe-bcbd-b83d368deecc</guid><one-type>0</one-type><two-type>0</two-type>"
    "<one-guid>deb453aa-209f-4dd7-a1c4-3fa01847061b</one-guid><two-guid>7bfdc29f-aac5-4c6b-9460-9353ac1b16f9</two-guid>"
    "</ambient></ambient-list>");

QString localFolder() { return Platform::Storage::ApplicationData::LocalFolderPath(); }
QString workspaceFile() { return localFolder() + QStringLiteral("/workspace.xml"); }

struct Ambient {
    int two;
    QString name;
    bool operator==(const Ambient &o) const { return two == o.two && name == o.name; }
};
QList<Ambient> ambients() {
    QList<Ambient> list;
    for (VM_Ambient *a : VM_Workspace::Instance()->Ambients())
        list << Ambient{int(a->Two()->Type()), a->AmbientName().value_or(QStringLiteral("(none)"))};
    return list;
}

// Waits until no pane of the workspace runs an operation.
bool allPanesIdle() {
    for (VM_Ambient *a : VM_Workspace::Instance()->Ambients())
        for (VM_Manager *pane : a->Managers())
            if (!TestSupport::waitIdle(pane))
                return false;
    return true;
}

// Launches and waits until the first page has been loaded.
bool launch(App &app) {
    app.OnLaunched(QString());
    return QTest::qWaitFor([&] { return app.IsLaunched() && app.RootFrame()->Content()->IsLoaded(); }, 10000);
}

QString program() { return qEnvironmentVariable("OSTREL_PROGRAM"); }

// The program's own data folder in a home, and its local settings as a returning user left them.
QString programData(const QString &home) { return home + QStringLiteral("/.local/share/Ostrel"); }
void returningUser(const QString &home) {
    auto store = Platform::LocalSettingsStore::open(programData(home) + QStringLiteral("/local-settings.sqlite"));
    store->write(std::nullopt, UI_MainPage::FIRST_TUTORIAL, true);
}
QProcessEnvironment childEnvironment() {
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ostrel.app.info=true"));
    return env;
}

} // namespace

Q_DECLARE_METATYPE(QList<Ambient>)

class AppTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        Frame::Register<Testing::HostPage>();
    }
    void init() {
        qunsetenv("OSTREL_DEVICE_FAMILY");
        delete VM_Workspace::Instance();
        QFile::remove(workspaceFile());
        // A returning user: the tutorial has been seen.
        Platform::LocalSettings::root().insert(UI_MainPage::FIRST_TUTORIAL, true);
    }

    // What the launch makes of the workspace file.
    void launchTable_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<Ambient>>("expected");
        QTest::addColumn<bool>("setAside");
        const QList<Ambient> defaults{{1, "(none)"}, {0, "(none)"}};
        QTest::newRow("no workspace") << QString() << defaults << false;
        QTest::newRow("empty list") << "<?xml version=\"1.0\"?><ambient-list/>" << defaults << false;
        QTest::newRow("one ambient") << AMBIENT << QList<Ambient>{{0, "Kept"}} << false;
        QTest::newRow("damaged") << AMBIENT.left(120) << defaults << true;
    }
    void launchTable() {
        QFETCH(QString, file);
        QFETCH(QList<Ambient>, expected);
        QFETCH(bool, setAside);
        if (!file.isNull())
            QVERIFY(writeFile(workspaceFile(), file.toUtf8()));
        App app;
        QVERIFY(launch(app));
        QCOMPARE(ambients(), expected);
        QVERIFY(qobject_cast<UI_MainPage *>(app.RootFrame()->Content()));
        QVERIFY(app.Window()->Window()->isVisible());
        // A damaged file is kept aside, word for word, before anything can replace it.
        const QStringList aside = QDir(localFolder()).entryList({"workspace.xml.bad*"});
        QCOMPARE(aside.size(), setAside ? 1 : 0);
        if (setAside) {
            QCOMPARE(readFile(localFolder() + "/" + aside.first()), file.toUtf8());
            QFile::remove(localFolder() + "/" + aside.first());
        }
    }

    // The first launch makes the application's contact list and shows the tutorial over the main
    // page; later launches do neither.
    void firstLaunch() {
        const Platform::LocalSettings values = Platform::LocalSettings::root();
        values.Remove(App::FIRST_LAUNCH);
        values.Remove(UI_MainPage::FIRST_TUTORIAL);
        QDir(localFolder() + "/contacts").removeRecursively();
        const auto lists = [] {
            return QDir(localFolder() + "/contacts").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        };
        {
            App app;
            QVERIFY(launch(app));
            QCOMPARE(lists(), 1);
            QCOMPARE(values.valueAs<bool>(App::FIRST_LAUNCH), std::optional<bool>(false));
            QTRY_VERIFY(qobject_cast<UI_Tutorial *>(app.RootFrame()->Content()));
            QCOMPARE(app.RootFrame()->BackStackDepth(), 1);
        }
        // The user removed the list: a later launch leaves that be, and shows the main page.
        QDir(localFolder() + "/contacts").removeRecursively();
        delete VM_Workspace::Instance();
        App app;
        QVERIFY(launch(app));
        QTest::qWait(50);
        QVERIFY(qobject_cast<UI_MainPage *>(app.RootFrame()->Content()));
        QCOMPARE(lists(), 0);
    }

    // A phone always shows the back button; a desktop only when the frame can go back. A back
    // request the frame cannot serve is left to the others.
    void backButton_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("firstPage");
        QTest::newRow("desktop") << "Windows.Desktop" << false;
        QTest::newRow("phone") << "Windows.Mobile" << true;
    }
    void backButton() {
        QFETCH(QString, family);
        QFETCH(bool, firstPage);
        qputenv("OSTREL_DEVICE_FAMILY", family.toUtf8());
        auto &navigation = SystemNavigation::GetForCurrentView();
        const auto visible = [&] { return navigation.AppViewBackButtonVisibility() == SystemNavigation::Visibility::Visible; };
        App app;
        QVERIFY(launch(app));
        QCOMPARE(visible(), firstPage);
        QVERIFY(app.RootFrame()->Navigate<Testing::HostPage>());
        QVERIFY(visible());

        Platform::BackRequestedEventArgs e;
        app.OnBackRequested(nullptr, &e);
        QVERIFY(e.Handled);
        QVERIFY(qobject_cast<UI_MainPage *>(app.RootFrame()->Content()));
        QCOMPARE(visible(), firstPage);
        Platform::BackRequestedEventArgs again;
        app.OnBackRequested(nullptr, &again);
        QVERIFY(!again.Handled);
    }

    // A later start while the program runs: the settings are read again and the window comes to the
    // front; the window, the workspace and the subscriptions stay as they were.
    void laterActivation() {
        App app;
        QVERIFY(launch(app));
        Shell *window = app.Window();
        Page *page = app.RootFrame()->Content();
        Settings &settings = Settings::Current();
        settings.SetItem(Settings::DUAL_PORTRAIT, Settings::Box(Settings::TriState::DISABLED));
        QVERIFY(settings.saveXML(Settings::FILENAME));
        settings.SetItem(Settings::DUAL_PORTRAIT, Settings::Box(Settings::TriState::AUTO));
        VM_Workspace::Instance()->AddAmbient(E_Manager::fmLocal, QStringLiteral("Later"));

        QSignalSpy launched(&app, &App::launched);
        app.OnLaunched(QStringLiteral("again"));
        QCOMPARE(launched.size(), 1);
        QCOMPARE(app.Window(), window);
        QCOMPARE(app.RootFrame()->Content(), page);
        QCOMPARE(VM_Workspace::Instance()->Count(), 3);
        QCOMPARE(settings.DualManagerPortrait(), Settings::TriState::DISABLED);
        // One subscription to the back request: one request, one step back.
        QVERIFY(app.RootFrame()->Navigate<Testing::HostPage>());
        QVERIFY(app.RootFrame()->Navigate<Testing::HostPage>());
        QVERIFY(SystemNavigation::GetForCurrentView().RequestBack());
        QCOMPARE(app.RootFrame()->BackStackDepth(), 1);
        settings.SetItem(Settings::DUAL_PORTRAIT, Settings::Box(Settings::TriState::AUTO));
        QFile::remove(localFolder() + "/" + Settings::FILENAME);
    }

    // A page that cannot be loaded ends the program with the page's full type name.
    void navigationFailure() {
        App app;
        QVERIFY(launch(app));
        QVERIFY_THROWS_EXCEPTION(Platform::Exception, app.OnNavigationFailed(nullptr, {"Corvane.GUI.Ostrel.UI_MainPage"}));
        try {
            app.OnNavigationFailed(nullptr, {"Corvane.GUI.Ostrel.UI_MainPage"});
        } catch (const Platform::Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("Failed to load Page Corvane.GUI.Ostrel.UI_MainPage"));
        }
        QSignalSpy failed(&app, &App::failed);
        QTest::ignoreMessage(QtCriticalMsg, "Failed to load Page Corvane.GUI.Ostrel.NoSuchPage");
        QVERIFY(!app.RootFrame()->Navigate(QStringLiteral("Corvane.GUI.Ostrel.NoSuchPage")));
        QCOMPARE(failed.size(), 1);
    }

    // The save while the program ends: the workspace always, the main page's state while it shows.
    void suspension() {
        App app;
        QVERIFY(launch(app));
        const Platform::LocalSettings values = Platform::LocalSettings::root();
        VM_Workspace::Instance()->AddAmbient(E_Manager::fmLocal, QStringLiteral("Saved"));
        values.Remove(UI_MainPage::LST_AMBIENT);
        app.OnSuspending();
        QVERIFY(readFile(workspaceFile()).contains("<name>Saved</name>"));
        QCOMPARE(values.valueAs<qint32>(UI_MainPage::LST_AMBIENT), std::optional<qint32>(0));

        QVERIFY(app.RootFrame()->Navigate<Testing::HostPage>());
        values.Remove(UI_MainPage::LST_AMBIENT);
        QFile::remove(workspaceFile());
        app.OnSuspending();
        QVERIFY(readFile(workspaceFile()).contains("<name>Saved</name>"));
        QVERIFY(!values.ContainsKey(UI_MainPage::LST_AMBIENT));
    }

    // Ending the program by closing the window or answering the close question keeps what the
    // user added.
    void quitPaths_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("window closed") << "window closed";
        QTest::newRow("close question") << "close question";
    }
    void quitPaths() {
        QFETCH(QString, way);
        qputenv("OSTREL_DEVICE_FAMILY", "Windows.Mobile");
        App app;
        QVERIFY(launch(app));
        QQuickWindow *window = app.Window()->Window();
        VM_Workspace::Instance()->AddAmbient(E_Manager::fmLocal, QStringLiteral("Fresh"));
        // The user quits once the panes show their folders, not while the new ones still list theirs.
        QVERIFY(allPanesIdle());
        Platform::LocalSettings::root().Remove(UI_MainPage::SINGLE_VIEW);
        Testing::RecordingPresenter presenter;
        presenter.Script(Testing::RecordingPresenter::Answer::Choose(Components::MBox::ID_YES));
        QTimer::singleShot(0, window, [&] {
            if (way == QLatin1String("window closed"))
                window->close();
            else
                QTest::keyClick(window, Qt::Key_Back);
        });
        QCOMPARE(TestSupport::runMainLoop(), 0);
        QVERIFY(readFile(workspaceFile()).contains("<name>Fresh</name>"));
        QVERIFY(Platform::LocalSettings::root().ContainsKey(UI_MainPage::SINGLE_VIEW));
        QCOMPARE(presenter.requests.size(), way == QLatin1String("close question") ? 1 : 0);
    }

    // Quitting while a transfer waits on a device that stopped answering: the connection is closed,
    // the operation ends, and the program ends at once instead of waiting for the device.
    void quitWhileADeviceIsSilent() {
        TestSupport::ObexTestPeer peer;
        auto device = std::make_shared<TestSupport::FolderBrowsingMode>();
        QVERIFY(writeFile(device->root() + "/big.bin", QByteArray(1 << 20, 'b')));
        peer.setMode(device);
        peer.setHandler([](const TestSupport::ObexRequest &request, const TestSupport::ObexPeerSession &)
                            -> std::optional<TestSupport::ObexResponse> {
            const TestSupport::ObexHeader *name = request.find(TestSupport::Obex::Name);
            if (name && name->textValue() == QStringLiteral("big.bin"))
                return TestSupport::ObexResponse::silence();
            return std::nullopt;
        });
        App app;
        QVERIFY(launch(app));
        VM_Ambient *ambient = VM_Workspace::Instance()->ambientAt(0);
        VM_Manager *local = ambient->One();
        VM_Manager *remote = ambient->Two();
        QVERIFY(TestSupport::waitIdle(local));
        remote->StartConnectBluetooth(peer.identifier());
        QVERIFY(TestSupport::waitIdle(remote));
        QVERIFY(remote->IsConnected());
        const auto big = TestSupport::itemWithText(*remote->Listing(), "big.bin");
        QVERIFY(big);
        remote->Selected()->Add(big);
        remote->CommandCopy()->Execute();
        const QString inbox = home->makeFolder("Silent");
        TestSupport::pickFolder(inbox);
        local->CommandRefresh()->Execute();
        QVERIFY(TestSupport::waitIdle(local));
        QVERIFY(TestSupport::enterFolder(local, "Silent"));
        local->CommandPaste()->Execute();
        QVERIFY(local->IsWorking());
        QTRY_VERIFY(peer.requestCount() > 0 && peer.requests().last().find(TestSupport::Obex::Name) &&
                    peer.requests().last().find(TestSupport::Obex::Name)->textValue() == QStringLiteral("big.bin"));
        VM_Workspace::Instance()->AddAmbient(E_Manager::fmLocal, QStringLiteral("Waited"));

        QElapsedTimer clock;
        QTimer::singleShot(0, [&] {
            clock.start();
            app.Window()->Window()->close();
        });
        QCOMPARE(TestSupport::runMainLoop(), 0);
        QVERIFY2(clock.elapsed() < App::QUIT_WAIT_MS, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(readFile(workspaceFile()).contains("<name>Waited</name>"));
        // Nothing half-copied is left behind.
        QTRY_VERIFY(!QFileInfo::exists(inbox + "/big.bin"));
        QVERIFY(TestSupport::waitIdle(local));
    }

    // The temporary folder holds this run's copies only: what an earlier run left goes at the launch,
    // and a contact card opened on the desktop goes when the program ends.
    void temporaryCopiesEndWithTheRun() {
        const QString book = home->makeFolder("book");
        QVERIFY(writeFile(book + "/displayname", "Friends\n"));
        QVERIFY(QFile::copy(qEnvironmentVariable("OSTREL_SOURCE_DIR") + "/tests/fixtures/vcard/qp21-utf8.vcf", book + "/card.vcf"));
        Testing::ScopedEnvironment books("OSTREL_CONTACTS_READONLY", QFile::encodeName(book));
        QVERIFY(writeFile(Platform::Storage::ApplicationData::TemporaryFolder()->Path() + "/earlier/card.vcf"));
        App app;
        QVERIFY(launch(app));
        QCOMPARE(TestSupport::filesInTemporaryFolder(), QStringList());

        VM_Manager *local = VM_Workspace::Instance()->ambientAt(0)->One();
        QVERIFY(TestSupport::waitIdle(local));
        QVERIFY(TestSupport::enterFolder(local, "Contacts"));
        QVERIFY(TestSupport::enterFolder(local, "Friends"));
        TestSupport::DesktopOpener opener;
        local->OnFileItemClicked(nullptr, QVariant::fromValue(local->Listing()->items().value(0)));
        QTRY_COMPARE(opener.opened.size(), 1);
        QCOMPARE(TestSupport::filesInTemporaryFolder().size(), 1);
        QTimer::singleShot(0, [&] { app.Window()->Window()->close(); });
        QTimer::singleShot(15000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(TestSupport::filesInTemporaryFolder(), QStringList());
    }

    // The signals end the program the orderly way: what it had is saved.
    void signalsSave_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalsSave() {
        QFETCH(int, signal);
        Testing::TempHome child;
        returningUser(child.path());
        TestSupport::StartedProgram ostrel(program(), {}, child.path(), childEnvironment());
        QVERIFY2(ostrel.waitForOutput("window activated"), qPrintable(ostrel.output()));
        ostrel.signal(signal);
        const TestSupport::ProgramRun run = ostrel.finish();
        QCOMPARE(run.code, 0);
        // The two ambients of a first start were only in memory.
        const QByteArray saved = readFile(programData(child.path()) + "/workspace.xml");
        QCOMPARE(saved.count("<ambient>"), 2);
        auto store = Platform::LocalSettingsStore::open(programData(child.path()) + "/local-settings.sqlite");
        QVERIFY(store->contains(std::nullopt, UI_MainPage::LST_AMBIENT));
    }

    // A second start hands over to the running program, which comes to the front, and ends.
    void secondInstanceHandsOver() {
        Testing::TempHome child;
        returningUser(child.path());
        TestSupport::StartedProgram first(program(), {}, child.path(), childEnvironment());
        QVERIFY2(first.waitForOutput("window activated"), qPrintable(first.output()));
        const TestSupport::ProgramRun second = TestSupport::runProgram(program(), {"again"}, child.path(), {}, childEnvironment());
        QCOMPARE(second.code, 0);
        QVERIFY(!second.out.contains("window activated"));
        QVERIFY2(first.waitForOutput("window activated", 2), qPrintable(first.output()));
        QVERIFY(first.isRunning());
        first.signal(SIGTERM);
        QCOMPARE(first.finish().code, 0);
    }

    // Without a display the program says so and fails.
    void noDisplay() {
        QProcessEnvironment env;
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.insert(QString::fromLatin1(name), QString());
        const TestSupport::ProgramRun run = TestSupport::runProgram(program(), {}, home->path(), {}, env);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.out.contains("needs a graphical display"), qPrintable(run.out));
    }
};

QTEST_MAIN(AppTest)
#include "App_test.moc"
