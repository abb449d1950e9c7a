// The main page in the window, offscreen, driven through the frame: the UI state, the tutorial on
// first use, one pane or two, the bar's pane headers, the phone's back key, deleting ambients, the
// connect button, the selection switches, the drops on the action bar and the view settings.
#include "GUI/Components/MBox.h"
#include "GUI/Controls/DragEventArgs.h"
#include "GUI/Controls/DragItemsStartingEventArgs.h"
#include "GUI/Controls/FileBaseView.h"
#include "GUI/Controls/FileItemsControl.h"
#include "GUI/Controls/MainPivot.h"
#include "GUI/Controls/MenuBarControl.h"
#include "GUI/Controls/PaneIconText.h"
#include "GUI/Frame.h"
#include "GUI/MenuCommand.h"
#include "GUI/Ostrel/DragDrop.h"
#include "GUI/Ostrel/Settings.h"
#include "GUI/Ostrel/UI_MainPage.h"
#include "GUI/Ostrel/VM_Ambient.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/VM_Workspace.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "GUI/Xtra/Utility.h"
#include "Platform/LocalSettings.h"
#include "Platform/Storage/ApplicationData.h"
#include "Platform/SystemNavigation.h"
#include "support/AccessibleNames.h"
#include "support/HostPage.h"
#include "support/LocalFiles.h"
#include "support/MainLoop.h"
#include "support/Panes.h"
#include "support/QuickShell.h"
#include "support/RecordingPresenter.h"
#include "support/TempHome.h"

#include <QAccessible>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;
using Answer = Testing::RecordingPresenter::Answer;
using TriState = Settings::TriState;

namespace {

const QString TUTORIAL = QStringLiteral("Corvane.GUI.Ostrel.UI_Tutorial");
const QString CONNECT = QStringLiteral("Corvane.GUI.Ostrel.UI_BluetoothConnect");

Platform::LocalSettings values() { return Platform::LocalSettings::root(); }

// The pages the main page opens, in their place: each remembers what it was given.
class StandIn : public Testing::HostPage {
public:
    static inline QVariant parameter;
    static inline int made = 0;
    StandIn() { ++made; }

protected:
    void OnNavigatedTo(const NavigationEventArgs &e) override {
        if (e.Mode == NavigationMode::New)
            parameter = e.Parameter;
    }
};

void setRule(int index, TriState value) { Settings::Current().SetItem(index, Settings::Box(value)); }

} // namespace

class UI_MainPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::QuickShell> ui;
    QString folder;
    // A folder of many files and one sub-folder, enough to fill a pane.
    QString many;

    Frame &frame() { return *ui->shell().RootFrame(); }
    UI_MainPage *page() { return qobject_cast<UI_MainPage *>(frame().Content()); }
    QQuickItem *named(const char *name) { return page() ? page()->FindName<QQuickItem>(QString::fromLatin1(name)) : nullptr; }
    VM_Workspace *workspace() { return VM_Workspace::Instance(); }

    // A window of the family and size showing the main page over n ambients (local + Bluetooth, then
    // local + local).
    bool show(bool mobile, QSize size, int ambients = 2) {
        qputenv("OSTREL_DEVICE_FAMILY", mobile ? "Windows.Mobile" : "Windows.Desktop");
        ui = std::make_unique<Testing::QuickShell>(mobile);
        if (!ui->isShown())
            return false;
        ui->window()->resize(size);
        for (int i = 0; i < ambients; ++i)
            workspace()->AddAmbient(i == 0 ? E_Manager::fmBluetooth : E_Manager::fmLocal, QStringLiteral("A%1").arg(i));
        if (!frame().Navigate<UI_MainPage>())
            return false;
        return QTest::qWaitFor([&] { return page()->IsLoaded(); }) &&
               TestSupport::waitIdle(workspace()->ambientAt(0)->One());
    }
    // The shown items of that name (a name may stand once in each pane).
    QList<QQuickItem *> shown(const char *name) {
        QList<QQuickItem *> found;
        Corvane::GUI::Xtra::Utility::FindChild(page()->Root(), [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String(name) && item->isVisible())
                found << item;
            return false;
        });
        return found;
    }
    // The desktop layout showing the second ambient's two local panes side by side, both idle.
    bool showTwoLocalPanes() {
        if (!show(false, {1280, 800}, 2))
            return false;
        named("LstAmbient")->setProperty("currentIndex", 1);
        VM_Ambient *ambient = workspace()->ambientAt(1);
        return QTest::qWaitFor([&] { return page()->SelectedAmbient() == ambient; }) &&
               TestSupport::waitIdle(ambient->One()) && TestSupport::waitIdle(ambient->Two());
    }
    // The list view shown for the pane; null when none.
    Controls::FileItemsControl *listOf(VM_Manager *pane) {
        for (QQuickItem *item : shown("FileListView"))
            if (auto *view = qobject_cast<Controls::FileItemsControl *>(item); view && view->DataContext() == pane)
                return view;
        return nullptr;
    }
    VM_Manager *localPane() { return workspace()->ambientAt(0)->One(); }
    VM_Manager *bluetoothPane() { return workspace()->ambientAt(0)->Two(); }
    // The button of the pane's command bar that runs command; null when none is shown.
    QQuickItem *barButton(const MenuCommand *command) {
        QQuickItem *button = nullptr;
        Corvane::GUI::Xtra::Utility::FindChild(page()->Root(), [&](QQuickItem *item) {
            auto *bar = qobject_cast<Controls::MenuBarControl *>(item);
            if (bar && bar->isVisible() && bar->MenuCommand() == command)
                button = Corvane::GUI::Xtra::Utility::FindChild(bar, "QQuickAbstractButton");
            return button != nullptr;
        });
        return button;
    }
    bool enterFolder(VM_Manager *pane) {
        return TestSupport::enterFolder(pane, QFileInfo(folder).fileName()) && !pane->IsRoot();
    }

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        folder = home->makeFolder(QStringLiteral("Work"));
        for (const char *name : {"a.txt", "b.txt", "sub/c.txt"})
            QVERIFY(TestSupport::writeFile(folder + "/" + name));
        TestSupport::pickFolder(folder);
        many = home->makeFolder(QStringLiteral("Many"));
        QVERIFY(QDir(many).mkdir(QStringLiteral("box")));
        for (int i = 0; i < 30; ++i)
            QVERIFY(TestSupport::writeFile(many + QStringLiteral("/file%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
        TestSupport::pickFolder(many);
        Frame::Register(TUTORIAL, [] { return std::make_unique<StandIn>(); });
        Frame::Register(CONNECT, [] { return std::make_unique<StandIn>(); });
        Frame::Register<Testing::HostPage>();
        Frame::Register<UI_MainPage>();
    }
    void init() {
        delete VM_Workspace::Instance();
        QFile::remove(Platform::Storage::ApplicationData::LocalFolderPath() + "/workspace.xml");
        workspace()->load();
        const Platform::LocalSettings store = values();
        for (const QString &key : {UI_MainPage::BTN_HAMBURGER, UI_MainPage::LST_AMBIENT, UI_MainPage::SINGLE_VIEW})
            store.Remove(key);
        store.insert(UI_MainPage::FIRST_TUTORIAL, true);
        for (int index : {Settings::DUAL_PORTRAIT, Settings::DUAL_LANDSCAPE})
            setRule(index, TriState::AUTO);
        StandIn::made = 0;
        StandIn::parameter = QVariant();
    }
    void cleanup() {
        ui.reset();
        DragDrop::clear();
    }

    // The stored UI state is applied when it fits, and ignored when it is of another kind or out of
    // range.
    void uiStateTable_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("ambient");
        QTest::addColumn<int>("pane");
        QTest::addColumn<bool>("open");
        QTest::newRow("nothing stored") << QString() << QVariant() << 0 << 0 << false;
        QTest::newRow("second ambient") << UI_MainPage::LST_AMBIENT << QVariant(qint32(1)) << 1 << 0 << false;
        QTest::newRow("ambient 5 of 2") << UI_MainPage::LST_AMBIENT << QVariant(qint32(5)) << 0 << 0 << false;
        QTest::newRow("ambient -3") << UI_MainPage::LST_AMBIENT << QVariant(qint32(-3)) << 0 << 0 << false;
        QTest::newRow("ambient as text") << UI_MainPage::LST_AMBIENT << QVariant(QStringLiteral("1")) << 0 << 0 << false;
        QTest::newRow("ambient unsigned") << UI_MainPage::LST_AMBIENT << QVariant(quint32(1)) << 0 << 0 << false;
        QTest::newRow("second pane") << UI_MainPage::SINGLE_VIEW << QVariant(qint32(1)) << 0 << 1 << false;
        QTest::newRow("pane 5 of 2") << UI_MainPage::SINGLE_VIEW << QVariant(qint32(5)) << 0 << 0 << false;
        QTest::newRow("pane as Boolean") << UI_MainPage::SINGLE_VIEW << QVariant(true) << 0 << 0 << false;
        QTest::newRow("hamburger open") << UI_MainPage::BTN_HAMBURGER << QVariant(true) << 0 << 0 << true;
        QTest::newRow("hamburger as number") << UI_MainPage::BTN_HAMBURGER << QVariant(qint32(1)) << 0 << 0 << false;
    }
    void uiStateTable() {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, ambient);
        QFETCH(int, pane);
        QFETCH(bool, open);
        if (!key.isEmpty()) {
            if (stored.metaType() == QMetaType::fromType<qint32>())
                values().insert(key, stored.value<qint32>());
            else if (stored.metaType() == QMetaType::fromType<quint32>())
                values().insert(key, stored.value<quint32>());
            else if (stored.metaType() == QMetaType::fromType<bool>())
                values().insert(key, stored.toBool());
            else
                values().insert(key, stored.toString());
        }
        QVERIFY(show(true, {360, 640}));
        QTRY_COMPARE(named("LstAmbient")->property("currentIndex").toInt(), ambient);
        QCOMPARE(page()->SelectedAmbient(), workspace()->ambientAt(ambient));
        QVERIFY(workspace()->ambientAt(ambient)->IsSelected());
        QTRY_COMPARE(named("SingleView")->property("selectedIndex").toInt(), pane);
        QCOMPARE(named("BtnHamburger")->property("checked").toBool(), open);
        // Later changes are the user's.
        named("SingleView")->setProperty("selectedIndex", 0);
        QTest::qWait(20);
        QCOMPARE(named("SingleView")->property("selectedIndex").toInt(), 0);
    }

    // Every control a user operates has a name for screen readers, in both layouts and with the
    // ambients, a selection and the view settings shown.
    void accessibleNames() {
        setRule(Settings::DUAL_LANDSCAPE, TriState::ENABLED);
        QVERIFY(show(false, {1280, 800}));
        QVERIFY(enterFolder(localPane()));
        named("BtnHamburger")->setProperty("checked", true);
        localPane()->ListingModel()->setSelected(0, true);
        QObject *flyout = page()->FindName(QStringLiteral("FlyoutViewSettings"));
        flyout->setProperty("pane", QVariant::fromValue<QObject *>(localPane()));
        QMetaObject::invokeMethod(flyout, "open");
        QTRY_VERIFY(flyout->property("opened").toBool());
        QTest::qWait(50);
        const auto told = [](QQuickItem *root) {
            return Testing::unnamedControls(root) + Testing::glyphNames(root) + Testing::misreportedStates(root);
        };
        QCOMPARE(told(page()->Root()), QStringList());
        QCOMPARE(told(flyout->property("contentItem").value<QQuickItem *>()), QStringList());
        QMetaObject::invokeMethod(flyout, "close");
        ui->window()->resize(360, 640);
        QTRY_COMPARE(page()->VisualState(), QStringLiteral("SingleManager"));
        QTest::qWait(50);
        QCOMPARE(told(page()->Root()), QStringList());
    }

    // A screen reader is told which buttons can be used, as they are drawn, also when that changes:
    // Up at the local root cannot be used, in a folder it can; the view settings of a pane without a
    // device cannot.
    void accessibleStates() {
        QVERIFY(show(true, {360, 640}));
        QTRY_COMPARE(page()->VisualState(), QStringLiteral("SingleManager"));
        QQuickItem *up = barButton(localPane()->CommandBack());
        QVERIFY(up);
        QVERIFY(!up->isEnabled());
        QVERIFY(QAccessible::queryAccessibleInterface(up)->state().disabled);
        QCOMPARE(Testing::misreportedStates(page()->Root()), QStringList());

        // A tap on a folder enters it.
        QTRY_COMPARE(shown("FileListView").size(), 1);
        const int row = int(localPane()->Listing()->indexOf(TestSupport::itemWithText(*localPane()->Listing(), "Work")));
        QQuickItem *work = Testing::QuickShell::named(shown("FileListView").first(), QStringLiteral("FileItem%1").arg(row));
        QTRY_VERIFY(work && work->isVisible() && work->height() > 0);
        QVERIFY(ui->click(work));
        QTRY_VERIFY(!localPane()->IsRoot());
        QVERIFY(TestSupport::waitIdle(localPane()));
        QVERIFY(up->isEnabled());
        QVERIFY(!QAccessible::queryAccessibleInterface(up)->state().disabled);
        QCOMPARE(Testing::misreportedStates(page()->Root()), QStringList());

        named("SingleView")->setProperty("selectedIndex", 1);
        QQuickItem *view = nullptr;
        for (QQuickItem *button : shown("BtnView"))
            for (QQuickItem *up = button; up && !view; up = up->parentItem())
                if (up->property("pane").value<QObject *>() == bluetoothPane())
                    view = button;
        QVERIFY(view);
        QVERIFY(!view->isEnabled());
        QVERIFY(QAccessible::queryAccessibleInterface(view)->state().disabled);
        QCOMPARE(Testing::misreportedStates(page()->Root()), QStringList());
    }

    // Leaving the page for another one writes the state, of the kinds it is read back with.
    void uiStateWritten() {
        QVERIFY(show(true, {360, 640}));
        named("LstAmbient")->setProperty("currentIndex", 1);
        QTRY_COMPARE(page()->SelectedAmbient(), workspace()->ambientAt(1));
        QVERIFY(!workspace()->ambientAt(0)->IsSelected());
        named("SingleView")->setProperty("selectedIndex", 1);
        named("BtnHamburger")->setProperty("checked", true);
        QVERIFY(frame().Navigate<Testing::HostPage>());
        QCOMPARE(values().valueAs<qint32>(UI_MainPage::LST_AMBIENT), std::optional<qint32>(1));
        QCOMPARE(values().valueAs<qint32>(UI_MainPage::SINGLE_VIEW), std::optional<qint32>(1));
        QCOMPARE(values().valueAs<bool>(UI_MainPage::BTN_HAMBURGER), std::optional<bool>(true));
        // Coming back restores it.
        frame().GoBack();
        QTRY_VERIFY(page()->IsLoaded());
        QCOMPARE(named("LstAmbient")->property("currentIndex").toInt(), 1);
        QVERIFY(named("BtnHamburger")->property("checked").toBool());
    }

    // The tutorial covers the main page on the first start only.
    void firstTutorial() {
        values().Remove(UI_MainPage::FIRST_TUTORIAL);
        QVERIFY(show(false, {1024, 640}));
        QTRY_COMPARE(StandIn::made, 1);
        QCOMPARE(MarkupElement::FullTypeName(*frame().Content()->metaObject()),
                 MarkupElement::FullTypeName(Testing::HostPage::staticMetaObject));
        QCOMPARE(values().valueAs<bool>(UI_MainPage::FIRST_TUTORIAL), std::optional<bool>(true));
        frame().GoBack();
        QTRY_VERIFY(page() && page()->IsLoaded());
        ui.reset();
        delete VM_Workspace::Instance();
        QVERIFY(show(false, {1024, 640}));
        QTest::qWait(20);
        QCOMPARE(StandIn::made, 1);
    }

    // One pane or two, from the window's shape and the setting for it; left to automatic, from the
    // width against the dual-pane threshold.
    void orientationTable_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("portrait");
        QTest::addColumn<int>("landscape");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QString>("state");
        const auto A = int(TriState::AUTO), E = int(TriState::ENABLED), D = int(TriState::DISABLED);
        QTest::newRow("portrait, automatic, narrow") << QSize(360, 640) << A << E << 640.0 << "SingleManager";
        QTest::newRow("portrait, automatic, wide enough") << QSize(360, 640) << A << D << 300.0 << "DoubleManager";
        QTest::newRow("portrait, enabled") << QSize(360, 640) << E << D << 640.0 << "DoubleManager";
        QTest::newRow("portrait, disabled") << QSize(800, 1280) << D << E << 640.0 << "SingleManager";
        QTest::newRow("landscape, automatic, wide enough") << QSize(640, 360) << D << A << 640.0 << "DoubleManager";
        QTest::newRow("landscape, automatic, narrow") << QSize(640, 360) << E << A << 700.0 << "SingleManager";
        QTest::newRow("landscape, disabled") << QSize(1280, 800) << E << D << 640.0 << "SingleManager";
        QTest::newRow("landscape, enabled") << QSize(640, 360) << D << E << 2000.0 << "DoubleManager";
    }
    void orientationTable() {
        QFETCH(QSize, size);
        QFETCH(int, portrait);
        QFETCH(int, landscape);
        QFETCH(double, threshold);
        QFETCH(QString, state);
        setRule(Settings::DUAL_PORTRAIT, TriState(portrait));
        setRule(Settings::DUAL_LANDSCAPE, TriState(landscape));
        Settings::Current().SetItem(Settings::DUAL_THRESHOLD, Settings::Box(threshold));
        QVERIFY(show(true, size));
        QTRY_COMPARE(page()->VisualState(), state);
        QCOMPARE(page()->Root()->property("state").toString(), state);
        QCOMPARE(named("SingleView")->isVisible(), state == QLatin1String("SingleManager"));
        QCOMPARE(named("DoubleView")->isVisible(), state == QLatin1String("DoubleManager"));
        Settings::Current().SetItem(Settings::DUAL_THRESHOLD, Settings::Box(640.0));
    }

    // In one pane, the bar's header of a pane names its current folder, and follows it.
    void barHeaderFollowsFolder() {
        QVERIFY(show(true, {360, 640}));
        QTRY_COMPARE(page()->VisualState(), QStringLiteral("SingleManager"));
        Controls::PaneIconText *header = nullptr;
        Corvane::GUI::Xtra::Utility::FindChild(page()->Root(), [&](QQuickItem *item) {
            auto *text = qobject_cast<Controls::PaneIconText *>(item);
            if (text && text->isVisible() && text->DataContext() == localPane())
                header = text;
            return header != nullptr;
        });
        QVERIFY(header);
        QCOMPARE(header->Text(), QStringLiteral("This device"));
        // A picked folder is one of the pane's roots: the pane's kind still names it.
        QVERIFY(enterFolder(localPane()));
        QCOMPARE(header->Text(), QStringLiteral("This device"));
        QVERIFY(TestSupport::enterFolder(localPane(), QStringLiteral("sub")));
        QCOMPARE(header->Text(), QStringLiteral("sub"));
    }

    // Turning the window turns the layout; a page that is gone hears nothing more.
    void rotation() {
        setRule(Settings::DUAL_PORTRAIT, TriState::ENABLED);
        setRule(Settings::DUAL_LANDSCAPE, TriState::DISABLED);
        QVERIFY(show(true, {360, 640}));
        QCOMPARE(page()->VisualState(), QStringLiteral("DoubleManager"));
        ui->window()->resize(640, 360);
        QTRY_COMPARE(page()->VisualState(), QStringLiteral("SingleManager"));
        QVERIFY(frame().Navigate<UI_MainPage>());
        QPointer<Page> second = frame().Content();
        frame().GoBack();
        QTRY_VERIFY(second.isNull());
        ui->window()->resize(360, 640);
        QTRY_COMPARE(page()->VisualState(), QStringLiteral("DoubleManager"));
    }

    // The phone's back key: up one folder where the pivot shows a pane that can go up, the close
    // question otherwise; with the question open, the key only closes it.
    void backKeyTable_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("question");
        QTest::newRow("single, local pane in a folder") << "in a folder" << false;
        QTest::newRow("single, local root") << "root" << true;
        QTest::newRow("dual, local pane in a folder") << "dual" << true;
        QTest::newRow("single, busy pane") << "busy" << true;
        QTest::newRow("single, Bluetooth root not connected") << "bluetooth" << true;
    }
    void backKeyTable() {
        QFETCH(QString, situation);
        QFETCH(bool, question);
        if (situation == QLatin1String("dual"))
            setRule(Settings::DUAL_PORTRAIT, TriState::ENABLED);
        QVERIFY(show(true, {360, 640}));
        Testing::RecordingPresenter dialogs;
        VM_Manager *pane = localPane();
        if (situation != QLatin1String("root") && situation != QLatin1String("bluetooth"))
            QVERIFY(enterFolder(pane));
        if (situation == QLatin1String("bluetooth"))
            named("SingleView")->setProperty("selectedIndex", 1);
        if (situation == QLatin1String("busy")) {
            dialogs.Script(Answer::LeaveOpen());
            pane->CommandCreate()->Execute();
            QVERIFY(pane->IsWorking());
        }
        dialogs.Script(Answer::LeaveOpen());
        auto &navigation = Platform::SystemNavigation::GetForCurrentView();
        QVERIFY(navigation.RequestBack());
        if (situation == QLatin1String("busy")) {
            QCOMPARE(dialogs.requests.size(), 1); // the question waits behind the create dialog
            dialogs.AnswerOpen(Answer::Cancel());
            QVERIFY(TestSupport::waitIdle(pane));
        }
        if (!question) {
            QVERIFY(TestSupport::waitIdle(pane));
            QVERIFY(pane->IsRoot());
            QVERIFY(dialogs.requests.isEmpty());
            return;
        }
        QTRY_VERIFY(dialogs.Open());
        QCOMPARE(dialogs.Open()->title, QStringLiteral("Ostrel"));
        QCOMPARE(dialogs.Open()->content, QStringLiteral("Close Ostrel?"));
        const int asked = dialogs.requests.size();
        // Back again, as the window sends it: the question closes, nothing new is asked.
        QVERIFY(ui->shell().RequestBack());
        QVERIFY(!dialogs.Open());
        QTest::qWait(20);
        QCOMPARE(dialogs.requests.size(), asked);
        QVERIFY(!pane->IsRoot() || situation != QLatin1String("dual"));
    }

    // The close question answered Yes saves the workspace and the page's state before the program ends.
    void closeQuestionSavesFirst() {
        QVERIFY(show(true, {360, 640}));
        Testing::RecordingPresenter dialogs;
        dialogs.Script(Answer::Choose(Components::MBox::ID_YES));
        workspace()->AddAmbient(E_Manager::fmLocal, QStringLiteral("Fresh"));
        QVERIFY(TestSupport::waitIdle(workspace()->ambientAt(2)->One()));
        QVERIFY(TestSupport::waitIdle(workspace()->ambientAt(2)->Two()));
        // The page itself saves: no application object here saves on the way out.
        QTimer::singleShot(0, [] { QVERIFY(Platform::SystemNavigation::GetForCurrentView().RequestBack()); });
        QCOMPARE(TestSupport::runMainLoop(), 0);
        QVERIFY(values().ContainsKey(UI_MainPage::LST_AMBIENT));
        const QString file = Platform::Storage::ApplicationData::LocalFolderPath() + "/workspace.xml";
        QVERIFY(TestSupport::readFile(file).contains("<name>Fresh</name>"));
    }

    // Deleting asks about the selected ambient and deletes that one, whatever was selected meanwhile.
    void deleteAmbient() {
        QVERIFY(show(false, {1024, 640}, 3));
        Testing::RecordingPresenter dialogs;
        dialogs.Script(Answer::LeaveOpen());
        QPointer<VM_Ambient> asked = workspace()->ambientAt(0);
        page()->BtnAmbientDel_Click();
        QVERIFY(dialogs.Open());
        QCOMPARE(dialogs.Open()->content, QStringLiteral("Delete the ambient \"A0\"? Its panes are closed; no file is deleted."));
        // A second click while the question is open asks nothing more.
        page()->BtnAmbientDel_Click();
        named("LstAmbient")->setProperty("currentIndex", 2);
        dialogs.AnswerOpen(Answer::Choose(Components::MBox::ID_YES));
        QTRY_VERIFY(asked.isNull());
        QCOMPARE(workspace()->Count(), 2);
        QCOMPARE(dialogs.requests.size(), 1);
        // The index before the deleted one, or the first.
        QCOMPARE(named("LstAmbient")->property("currentIndex").toInt(), 0);
        QCOMPARE(page()->SelectedAmbient(), workspace()->ambientAt(0));
    }

    // The last ambient, and one whose panes work, are not deleted; No deletes nothing.
    void deleteRefused() {
        QVERIFY(show(false, {1024, 640}, 2));
        Testing::RecordingPresenter dialogs;
        dialogs.Script(Answer::Choose(Components::MBox::ID_NO));
        page()->BtnAmbientDel_Click();
        QTRY_COMPARE(dialogs.requests.size(), 1);
        QCOMPARE(workspace()->Count(), 2);

        dialogs.Script(Answer::LeaveOpen());
        localPane()->Breadcrumb()->Add(TestSupport::itemWithText(*localPane()->Listing(), "Work"));
        localPane()->CommandCreate()->Execute();
        QVERIFY(localPane()->IsWorking());
        page()->BtnAmbientDel_Click();
        QCOMPARE(dialogs.requests.size(), 2); // only the create dialog
        QVERIFY(!named("BtnAmbientDel")->isEnabled());
        dialogs.AnswerOpen(Answer::Cancel());
        QVERIFY(TestSupport::waitIdle(localPane()));

        QVERIFY(workspace()->DelAmbient(1));
        page()->BtnAmbientDel_Click();
        QCOMPARE(dialogs.requests.size(), 2);
        QCOMPARE(workspace()->Count(), 1);
    }

    // The connect button opens the connect page with the pane's Guid, only while the pane has no
    // connection and runs nothing.
    void connectButton() {
        QVERIFY(show(false, {1024, 640}));
        const QList<QQuickItem *> buttons = shown("BtnConnect");
        QCOMPARE(buttons.size(), 1); // the local pane has none
        QVERIFY(buttons[0]->isEnabled());
        QVERIFY(ui->click(buttons[0]));
        QTRY_COMPARE(StandIn::made, 1);
        QCOMPARE(StandIn::parameter.value<QUuid>(), bluetoothPane()->UID());
        frame().GoBack();
        QTRY_VERIFY(page() && page()->IsLoaded());
        page()->BtnConnect_Click(localPane());
        QTest::qWait(20);
        QCOMPARE(StandIn::made, 1);
    }

    // Press and hold, and the right button, switch the view to multiple selection and back.
    void selectionSwitches() {
        QVERIFY(show(false, {1024, 640}));
        VM_Manager *pane = localPane();
        QVERIFY(enterFolder(pane));
        QCOMPARE(pane->Listing()->Count(), 3);
        QTRY_COMPARE(shown("FileListView").size(), 1);
        auto *view = qobject_cast<Controls::FileItemsControl *>(shown("FileListView").first());
        QVERIFY(view);
        const QVariant second = QVariant::fromValue(pane->Listing()->at(1));
        page()->FileView_Holding(pane, second); // a pane is no view
        QVERIFY(pane->StandardSelection());
        page()->FileView_Holding(view, QVariant());
        QVERIFY(pane->StandardSelection());
        page()->FileView_Holding(view, second);
        QVERIFY(pane->MultipleSelection());
        QCOMPARE(pane->Selected()->Count(), 1);
        QCOMPARE(pane->Selected()->at(0), pane->Listing()->at(1));
        page()->FileView_Holding(view, QVariant::fromValue(pane->Listing()->at(2))); // already selecting
        QCOMPARE(pane->Selected()->Count(), 1);
        // Right button: with a selection nothing changes; without one back to standard selection.
        page()->FileView_RightTapped(view);
        QVERIFY(pane->MultipleSelection());
        pane->Selected()->Clear();
        pane->setSelectionMode(Platform::ListViewSelectionMode::Multiple);
        page()->FileView_RightTapped(view);
        QVERIFY(pane->StandardSelection());
        page()->FileView_RightTapped(view);
        QVERIFY(pane->MultipleSelection());
        pane->setSelectionMode(Platform::ListViewSelectionMode::None);

        // A real hold on the first item of the view.
        QQuickItem *first = Testing::QuickShell::named(view, QStringLiteral("FileItem0"));
        QTRY_VERIFY(first && first->isVisible() && first->height() > 0);
        const QPoint at = Testing::QuickShell::centre(first);
        QTest::mousePress(ui->window(), Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(pane->MultipleSelection(), 3000);
        QTest::mouseRelease(ui->window(), Qt::LeftButton, {}, at);
        QCOMPARE(pane->Selected()->Count(), 1);
        QCOMPARE(pane->Selected()->at(0), pane->Listing()->at(0));
        // An empty folder takes no right tap.
        pane->Selected()->Clear();
        pane->setSelectionMode(Platform::ListViewSelectionMode::None);
        pane->Listing()->Clear();
        page()->FileView_RightTapped(view);
        QVERIFY(pane->StandardSelection());
    }

    // A right click with the mouse, on a file, on a folder or between the items, in either layout:
    // one click switches to multiple selection, the next one back; a folder is never entered.
    void rightClickTable_data() {
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<QString>("where");
        for (const bool mobile : {false, true})
            for (const char *where : {"a.txt", "sub", "empty area"})
                QTest::addRow("%s, %s", mobile ? "phone" : "desktop", where) << mobile << QString::fromLatin1(where);
    }
    void rightClickTable() {
        QFETCH(bool, mobile);
        QFETCH(QString, where);
        QVERIFY(show(mobile, mobile ? QSize(360, 640) : QSize(1024, 640)));
        VM_Manager *pane = localPane();
        QVERIFY(enterFolder(pane));
        const VM_Manager::FileItemPtr folder = pane->CurrentItem();
        QTRY_COMPARE(shown("FileListView").size(), 1);
        QQuickItem *view = shown("FileListView").first();
        QPoint at = view->mapToScene(QPointF(view->width() / 2, view->height() - 20)).toPoint();
        if (where != QLatin1String("empty area")) {
            const int row = int(pane->Listing()->indexOf(TestSupport::itemWithText(*pane->Listing(), where)));
            QQuickItem *item = Testing::QuickShell::named(view, QStringLiteral("FileItem%1").arg(row));
            QTRY_VERIFY(item && item->isVisible() && item->height() > 0);
            ui->settle();
            at = Testing::QuickShell::centre(item);
        }
        QTest::mouseClick(ui->window(), Qt::RightButton, {}, at);
        QVERIFY(pane->MultipleSelection());
        QTest::mouseClick(ui->window(), Qt::RightButton, {}, at);
        QVERIFY(pane->StandardSelection());
        QVERIFY(TestSupport::waitIdle(pane));
        QCOMPARE(pane->CurrentItem(), folder);
    }

    // Items dragged out of a pane's view are taken by that pane's own action bar only.
    void actionBarDrops() {
        QVERIFY(showTwoLocalPanes());
        VM_Manager *a = workspace()->ambientAt(1)->One();
        VM_Manager *b = workspace()->ambientAt(1)->Two();
        QVERIFY(enterFolder(a));
        QVERIFY(enterFolder(b));
        b->ListingModel()->setSelected(0, true); // b shows its action bar too
        QTRY_COMPARE(shown("FileListView").size(), 2);
        Controls::FileItemsControl *viewA = listOf(a);
        QVERIFY(viewA);
        // The drag of an item out of a's view, as the view starts it.
        const QString key = viewA->Fbv()->DragItemsStarting(1);
        QVERIFY(!key.isEmpty());
        QCOMPARE(DragDrop::guid(), std::optional<QString>(key));
        QVERIFY(a->ActionBar());
        QCOMPARE(DragDrop::pack()->Listing()->size(), 1);
        QVERIFY(a->CommandDelete()->MenuEnabled());

        QTRY_COMPARE(shown("ActionDelete").size(), 2);
        QTest::qWait(50); // the bars lay their new buttons out
        const auto buttonOf = [&](VM_Manager *pane) {
            for (QQuickItem *item : shown("ActionDelete"))
                if (auto *button = qobject_cast<Controls::MenuBarControl *>(item); button && button->DataContext() == pane)
                    return button;
            return static_cast<Controls::MenuBarControl *>(nullptr);
        };
        QMimeData data;
        data.setData(Controls::DragEventArgs::PRIVATE_FORMAT, key.toUtf8());
        const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

        // Over the other pane's delete button: refused.
        Controls::MenuBarControl *other = buttonOf(b);
        QVERIFY(other);
        QDragEnterEvent refused(Testing::QuickShell::centre(other), all, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &refused);
        QVERIFY(!refused.isAccepted());
        QCOMPARE(other->Background(), UI_MainPage::NO_DRAGENTER_BRUSH);
        QDragLeaveEvent away;
        QCoreApplication::sendEvent(ui->window(), &away);

        // Over its own: accepted with the delete command's operation and caption, green.
        Controls::MenuBarControl *own = buttonOf(a);
        QVERIFY(own);
        const QPoint at = Testing::QuickShell::centre(own);
        QDragEnterEvent enter(at, all, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at + QPoint(1, 0), all, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &move);
        QVERIFY(move.isAccepted());
        QCOMPARE(move.dropAction(), Qt::LinkAction);
        QCOMPARE(own->DragCaption(), a->CommandDelete()->DropLabel());
        QCOMPARE(own->Background(), UI_MainPage::OK_DRAGENTER_BRUSH);

        // Dropping runs the delete command on the dragged items: it asks first.
        Testing::RecordingPresenter dialogs;
        dialogs.Script(Answer::Choose(Components::MBox::ID_NO));
        QDropEvent drop(at, Qt::LinkAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ui->window(), &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(dialogs.requests.size(), 1);
        QCOMPARE(own->Background(), UI_MainPage::NO_DRAGENTER_BRUSH);
        QVERIFY(own->DragCaption().isEmpty());
        QVERIFY(TestSupport::waitIdle(a));

        viewA->Fbv()->DragItemsCompleted();
        QVERIFY(!DragDrop::pack());
        QVERIFY(!a->ActionBar());
    }

    // Drags with the mouse onto a folder of the other pane and onto the pane's own Delete button, whose
    // question then opens: the dragged item is not left pressed. While the question is open, a press
    // and move on it where an item lies beneath starts no drag nor takes its button's click away, and
    // no drag over the views or the bar beneath is taken.
    void dragsAndAQuestion() {
        QVERIFY(showTwoLocalPanes());
        VM_Manager *a = workspace()->ambientAt(1)->One();
        VM_Manager *b = workspace()->ambientAt(1)->Two();
        QVERIFY(TestSupport::enterFolder(a, QStringLiteral("Many")));
        QVERIFY(TestSupport::enterFolder(b, QStringLiteral("Many")));
        a->ListingModel()->setSelected(1, true); // a's bar shows, and the drag takes what is selected
        QTRY_COMPARE(shown("FileListView").size(), 2);
        Controls::FileItemsControl *viewA = listOf(a), *viewB = listOf(b);
        QVERIFY(viewA && viewB);
        const auto row = [](QQuickItem *view, int index) {
            return Testing::QuickShell::named(view, QStringLiteral("FileItem%1").arg(index));
        };
        QTRY_VERIFY(row(viewA, 1) && row(viewB, 0) && !shown("ActionDelete").isEmpty());
        ui->settle();
        QQuickItem *dragged = row(viewA, 1);
        const QString draggedFile = many + QLatin1Char('/') + a->Listing()->at(1)->Text();

        // Where the platform runs the drag, the window gets a press and moves on the item; once the drag
        // has started, the platform sends drag events up to the drop at to, then the button's release.
        const auto dragTo = [&](const QPoint &to) {
            const QPoint from = Testing::QuickShell::centre(dragged);
            const auto platform = [&](Controls::DragItemsStartingEventArgs *e) {
                QMimeData data;
                data.setData(Controls::DragEventArgs::PRIVATE_FORMAT, e->Text().toUtf8());
                const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
                QDragEnterEvent enter(to, all, &data, Qt::LeftButton, {});
                QCoreApplication::sendEvent(ui->window(), &enter);
                QDragMoveEvent move(to + QPoint(1, 0), all, &data, Qt::LeftButton, {});
                QCoreApplication::sendEvent(ui->window(), &move);
                QDropEvent drop(to, move.dropAction(), &data, Qt::LeftButton, {});
                QCoreApplication::sendEvent(ui->window(), &drop);
                QTest::mouseRelease(ui->window(), Qt::LeftButton, {}, to);
            };
            const QMetaObject::Connection during =
                connect(viewA, &Controls::FileItemsControl::dragItemsStarting, this, platform);
            QTest::mousePress(ui->window(), Qt::LeftButton, {}, from);
            for (int step = 1; step <= 4; ++step)
                QTest::mouseMove(ui->window(), from + QPoint(8 * step, 4 * step));
            disconnect(during);
        };

        // Onto the folder at the top of b: its menu asks copy or move.
        QObject *menuB = viewB->findChild<QObject *>(QStringLiteral("DropMenu"));
        dragTo(Testing::QuickShell::centre(row(viewB, 0)));
        QTRY_VERIFY(menuB->property("opened").toBool());
        QCOMPARE(viewB->Fbv()->MenuHeader(), QStringLiteral("Into \"box\":"));
        QTRY_VERIFY(!dragged->property("down").toBool());
        QTest::keyClick(ui->window(), Qt::Key_Escape);
        QTRY_VERIFY(!menuB->property("visible").toBool());

        // Onto a's own Delete button: the question.
        Controls::MenuBarControl *deleteA = nullptr;
        for (QQuickItem *item : shown("ActionDelete"))
            if (auto *button = qobject_cast<Controls::MenuBarControl *>(item); button->DataContext() == a)
                deleteA = button;
        QVERIFY(deleteA);
        dragTo(Testing::QuickShell::centre(deleteA));
        QTRY_VERIFY(ui->dialog());
        QTRY_VERIFY(!dragged->property("down").toBool());
        QObject *question = ui->dialog();
        QTRY_VERIFY(question->property("opened").toBool());
        QCOMPARE(ui->shownDialogs(), 1);

        // On the question where an item of a lies beneath it.
        const QRectF box = QRectF(question->property("x").toReal(), question->property("y").toReal(),
                                  question->property("width").toReal(), question->property("height").toReal())
                               .adjusted(8, 8, -8, -8);
        QPoint on;
        for (int index = 0; index < a->Listing()->Count() && on.isNull(); ++index)
            if (QQuickItem *item = row(viewA, index); item && item->isVisible())
                if (const QRectF both = item->mapRectToScene(item->boundingRect()) & box; !both.isEmpty())
                    on = both.center().toPoint();
        QVERIFY(!on.isNull());
        QSignalSpy startedA(viewA, &Controls::FileItemsControl::dragItemsStarting);
        QSignalSpy startedB(viewB, &Controls::FileItemsControl::dragItemsStarting);
        QTest::mousePress(ui->window(), Qt::LeftButton, {}, on);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(ui->window(), on + QPoint(40 * step, 0));
        QTest::mouseRelease(ui->window(), Qt::LeftButton, {}, on + QPoint(320, 0));
        QCOMPARE(startedA.count() + startedB.count(), 0);
        QVERIFY(!DragDrop::pack());

        // Files from another program over b's folder, and a's own items over its Delete button.
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(draggedFile)});
        QMimeData own;
        own.setData(Controls::DragEventArgs::PRIVATE_FORMAT,
                    DragDrop::addData(a, QVariantList{QVariant::fromValue(a->Listing()->at(1))}).toUtf8());
        const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        using Over = std::pair<QMimeData *, QPoint>;
        for (const auto &[data, at] : {Over{&files, Testing::QuickShell::centre(row(viewB, 0))},
                                       Over{&own, Testing::QuickShell::centre(deleteA)}}) {
            QDragEnterEvent enter(at, all, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(ui->window(), &enter);
            QDragMoveEvent move(at + QPoint(1, 0), all, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(ui->window(), &move);
            QVERIFY(!move.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(ui->window(), &drop);
            QVERIFY(!drop.isAccepted());
        }
        DragDrop::clear();
        QVERIFY(!menuB->property("visible").toBool());
        QCOMPARE(ui->shownDialogs(), 1);

        // No, pressed where an item of b lies beneath and let go a little aside, as a hand does: the
        // click is the button's, nothing beneath takes it over. Nothing is deleted.
        QQuickItem *no = ui->command(1);
        const QPoint at = Testing::QuickShell::centre(no);
        bool beneath = false;
        for (int index = 0; index < b->Listing()->Count(); ++index)
            if (QQuickItem *item = row(viewB, index); item && item->isVisible())
                beneath = beneath || item->mapRectToScene(item->boundingRect()).contains(at);
        QVERIFY(beneath);
        QTest::mousePress(ui->window(), Qt::LeftButton, {}, at);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(ui->window(), at + QPoint(5 * step, 0));
        QTest::mouseRelease(ui->window(), Qt::LeftButton, {}, at + QPoint(20, 0));
        QTRY_COMPARE(ui->shownDialogs(), 0);
        QVERIFY(TestSupport::waitIdle(a));
        QVERIFY(QFile::exists(draggedFile));
    }

    // The view settings: the flyout shows the pane's, the radio buttons set the view mode, only
    // numeric tags count.
    void viewSettings() {
        QVERIFY(show(false, {1024, 640}));
        VM_Manager *pane = localPane();
        QVERIFY(enterFolder(pane));
        ViewSettings *settings = pane->ViewSettings();
        QObject *flyout = page()->FindName(QStringLiteral("FlyoutViewSettings"));
        flyout->setProperty("pane", QVariant::fromValue<QObject *>(pane));
        QMetaObject::invokeMethod(flyout, "open");
        QTRY_VERIFY(flyout->property("opened").toBool());
        QVERIFY(named("RadListMode")->property("checked").toBool());
        QVERIFY(!named("RadGridMode")->property("checked").toBool());
        QVERIFY(ui->click(named("RadGridMode")));
        QCOMPARE(settings->ViewMode(), 1u);
        page()->ViewSettingsRadioButton_Checked(settings, QStringLiteral("list"));
        QCOMPARE(settings->ViewMode(), 1u);
        page()->ViewSettingsRadioButton_Checked(settings, QVariant());
        QCOMPARE(settings->ViewMode(), 0u);
        page()->ViewSettingsRadioButton_Checked(settings, 1);
        // The toggle closes the flyout; closing applies the settings to this folder.
        QVERIFY(ui->click(named("BtnViewSettings")));
        QTRY_VERIFY(!flyout->property("visible").toBool());
        QVERIFY(pane->ViewSettings()->IsCurrentFolder());
        QCOMPARE(pane->ViewSettings()->ViewMode(), 1u);
    }
};

QTEST_MAIN(UI_MainPageTest)
#include "UI_MainPage_test.moc"
