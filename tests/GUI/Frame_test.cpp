/*
 * Drives the navigation frame of a real shell window through forward, back, failed and nested
 * navigations and checks what the pages are told, and in which order. The test pages append to one
 * static log. A plain comparison right after a call covers what happened inside it, while the
 * QTRY_ macros wait for what arrives later through the event loop. Page types are registered once
 * for the run; the shell, the log and the page counter start anew for each test row, so ids begin
 * again at p1.
 */
#include "GUI/Components/DialogService.h"
#include "GUI/Components/MBox.h"
#include "GUI/Frame.h"
#include "GUI/Page.h"
#include "GUI/Shell.h"
#include "Platform/SystemNavigation.h"
#include "support/QuickShell.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Corvane::GUI;

namespace Testing {

// Writes every navigation it sees into one log shared by all pages, as "<id> <what> <mode> <parameter>".
class NavPage : public Page {
    Q_OBJECT
public:
    // Static because the frame creates the pages from a type name, so a test has no instance to
    // attach to before the first entry is written.
    static inline QStringList log;
    static inline int made = 0;

    // The handlers are connected in the constructor, before the page can be shown, so the first
    // Loaded is not missed. With the page as context the connections end together with it.
    NavPage() : id(QStringLiteral("p%1").arg(++made)) {
        InitializeComponent();
        connect(this, &MarkupElement::Loaded, this, [this] { log << id + QStringLiteral(" Loaded"); });
        connect(this, &MarkupElement::Unloaded, this, [this] { log << id + QStringLiteral(" Unloaded"); });
    }
    const QString id;
    QString parameter;

    // The markup's button: the parameter says what the click does.
    Q_INVOKABLE void Next_Click() {
        // The page is popped from inside its own click handler, so it has to outlive this call;
        // handlersNavigate therefore waits for its destruction instead of expecting it at once.
        if (parameter == QLatin1String("back"))
            Frame()->GoBack();
        else
            Frame()->Navigate(MarkupElement::FullTypeName(staticMetaObject), QStringLiteral("clicked"));
    }

protected:
    void OnNavigatedTo(const NavigationEventArgs &e) override {
        // A page that is returned to keeps the parameter of its New navigation, since the Back
        // event brings an empty one.
        if (e.Mode == NavigationMode::New)
            parameter = e.Parameter.toString();
        // The form of arg() with several strings fills all places in one pass, so a parameter that
        // contains "%1" would not be replaced again.
        log << QStringLiteral("%1 To %2 %3").arg(id, mode(e), e.Parameter.toString());
        // A navigation asked for from inside another one.
        if (e.Mode == NavigationMode::New && parameter == QLatin1String("chain"))
            Frame()->Navigate(MarkupElement::FullTypeName(staticMetaObject), QStringLiteral("chained"));
        // Thrown after the entry is logged and while the frame is still inside Navigate(), which
        // must keep the exception from reaching its caller.
        if (parameter == QLatin1String("throw"))
            throw std::runtime_error("page failure");
    }
    void OnNavigatedFrom(const NavigationEventArgs &e) override {
        // The mode is that of the navigation leading away from the page: New when another page
        // covers it, Back when it is popped.
        log << QStringLiteral("%1 From %2").arg(id, mode(e));
    }

private:
    // Only New is tested for, so a further mode would show up in the log as Back.
    static QString mode(const NavigationEventArgs &e) {
        return e.Mode == NavigationMode::New ? QStringLiteral("New") : QStringLiteral("Back");
    }
};

// A page whose markup cannot be created.
class BrokenPage : public Page {
    Q_OBJECT
public:
    // Its markup names an element that does not exist, so creation fails inside Navigate(), before
    // the current page is told that it is being left.
    BrokenPage() { InitializeComponent(); }
};

} // namespace Testing

// The helpers look up the frame, the stack and the page anew on each call, because init() replaces
// the whole shell and a stored pointer would dangle.
class FrameTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::QuickShell> ui;
    const QString NAV = MarkupElement::FullTypeName(Testing::NavPage::staticMetaObject);

    Frame &frame() { return *ui->shell().RootFrame(); }
    // Read from the stack item in the scene, found by its object name, so the tests check what is
    // really stacked and not just what the frame reports. The current page counts too.
    int depth() { return ui->window()->findChild<QQuickItem *>("RootStack")->property("depth").toInt(); }
    // Null when the current page is of another type.
    Testing::NavPage *current() { return qobject_cast<Testing::NavPage *>(frame().Content()); }

private Q_SLOTS:
    void initTestCase() {
        // Navigate() finds a page by its full type name, so the types have to be registered before
        // the first navigation. They stay known when the shells are replaced.
        Frame::Register<Testing::NavPage>();
        Frame::Register<Testing::BrokenPage>();
    }
    void init() {
        ui = std::make_unique<Testing::QuickShell>(false);
        QVERIFY(ui->isShown());
        // Both are static and would carry over from the row before; the first page of a test would
        // then no longer be p1.
        Testing::NavPage::log.clear();
        Testing::NavPage::made = 0;
    }
    // Ends the old shell before init() builds the next. Assigning a new one without this would
    // have two shells alive at the same time.
    void cleanup() { ui.reset(); }

    // New and Back in the platform's order; a popped page is destroyed; Loaded follows the navigation.
    void navigationOrder() {
        QSignalSpy navigated(&frame(), &Frame::Navigated);
        QSignalSpy canGoBack(&frame(), &Frame::canGoBackChanged);
        auto &log = Testing::NavPage::log;

        QVERIFY(frame().Navigate(NAV, QStringLiteral("one")));
        // No event loop has run yet, so Loaded is still missing here; the next line waits for it.
        QCOMPARE(log, QStringList{"p1 To New one"});
        QTRY_COMPARE(log.size(), 2);
        QCOMPARE(log.last(), QStringLiteral("p1 Loaded"));
        QVERIFY(!frame().CanGoBack());

        log.clear();
        QVERIFY(frame().Navigate(NAV, QStringLiteral("two")));
        // Leaving and arriving both happen inside Navigate(): the old page is told and unloaded
        // before the new one hears of the navigation. Only Loaded comes later.
        QCOMPARE(log, (QStringList{"p1 From New", "p1 Unloaded", "p2 To New two"}));
        QTRY_COMPARE(log.last(), QStringLiteral("p2 Loaded"));
        QCOMPARE(depth(), 2);
        QVERIFY(frame().CanGoBack());
        // The first navigation left CanGoBack at false and raised nothing, so two navigations make
        // one change.
        QCOMPARE(canGoBack.size(), 1);
        // Becomes null when the page is destroyed, which lets the test watch its end without
        // owning it.
        QPointer<Page> second = frame().Content();

        log.clear();
        frame().GoBack();
        // The last entry ends in a blank because a Back navigation brings an empty parameter.
        QCOMPARE(log, (QStringList{"p2 From Back", "p2 Unloaded", "p1 To Back "}));
        QCOMPARE(depth(), 1);
        QCOMPARE(current()->id, QStringLiteral("p1"));
        QVERIFY(!frame().CanGoBack());
        QCOMPARE(canGoBack.size(), 2);
        // The popped page may outlive GoBack(), so its end is waited for.
        QTRY_VERIFY(second.isNull());
        QTRY_COMPARE(log.last(), QStringLiteral("p1 Loaded"));
        QCOMPARE(navigated.size(), 3);
        QCOMPARE(navigated[2][0].value<NavigationEventArgs>().Mode, NavigationMode::Back);

        // Nothing to go back to: nothing happens.
        log.clear();
        frame().GoBack();
        // Gives work that might have been posted a chance to run; without the wait a late
        // navigation would go unnoticed.
        QTest::qWait(5);
        QCOMPARE(depth(), 1);
        QVERIFY(log.isEmpty());
    }

    void navigationFailure_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("reported");
        QTest::newRow("markup fails to load")
            << MarkupElement::FullTypeName(Testing::BrokenPage::staticMetaObject) << true;
        // An unknown name fails before any markup is read, so no warning is expected for it.
        QTest::newRow("unknown page type") << QStringLiteral("Corvane.GUI.Ostrel.NoSuchPage") << false;
    }
    void navigationFailure() {
        QFETCH(QString, type);
        QFETCH(bool, reported);
        // A page has to be there first, or the checks at the end could not show that it is kept.
        QVERIFY(frame().Navigate(NAV, QStringLiteral("one")));
        QSignalSpy failed(&frame(), &Frame::NavigationFailed);
        Testing::NavPage::log.clear();
        if (reported) { // the markup's errors are written out
            // Has to be set before the call that writes the messages. An expected message that
            // never comes fails the test, so these lines also prove that the errors are reported.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("markup qrc:/Testing/BrokenPage.qml not loaded"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NoSuchElement is not a type"));
        }
        QVERIFY(!frame().Navigate(type));
        QCOMPARE(failed.size(), 1);
        // The event carries the name that was asked for, even when no type goes by it.
        QCOMPARE(failed[0][0].value<NavigationFailedEventArgs>().SourcePageType, type);
        // The current page was not left.
        QVERIFY(!Testing::NavPage::log.contains("p1 From New"));
        QCOMPARE(current()->id, QStringLiteral("p1"));
        QCOMPARE(depth(), 1);
    }

    // A navigation asked for while one is under way runs after it, not inside it.
    void nestedNavigationIsPosted() {
        QVERIFY(frame().Navigate(NAV, QStringLiteral("chain")));
        // The first page has already asked for the second, yet neither the log nor the depth shows
        // it. The request waits for the event loop, which the next QTRY_ line runs.
        QCOMPARE(Testing::NavPage::log, QStringList{"p1 To New chain"});
        QCOMPARE(depth(), 1);
        QTRY_COMPARE(depth(), 2);
        QCOMPARE(current()->parameter, QStringLiteral("chained"));
        // The first page was covered before it could be loaded.
        QTRY_COMPARE(Testing::NavPage::log,
                     (QStringList{"p1 To New chain", "p1 From New", "p2 To New chained", "p2 Loaded"}));
    }

    // A page's handler navigates and goes back from its own click; an error in a page stays there.
    void handlersNavigate() {
        QVERIFY(frame().Navigate(NAV, QStringLiteral("first")));
        auto *button = frame().Content()->FindName<QQuickItem>("BtnNext");
        // Any parameter other than "back" makes the click navigate forward, so "first" leads to a
        // second page that was given "clicked".
        QVERIFY(ui->click(button));
        QCOMPARE(depth(), 2);
        QCOMPARE(current()->parameter, QStringLiteral("clicked"));

        QVERIFY(frame().Navigate(NAV, QStringLiteral("back")));
        QPointer<Page> leaving = frame().Content();
        // The third page goes back from its own click: the depth falls from 3 to 2 at once, while
        // the page itself goes later.
        QVERIFY(ui->click(leaving->FindName<QQuickItem>("BtnNext")));
        QCOMPARE(depth(), 2);
        QTRY_VERIFY(leaving.isNull());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("OnNavigatedTo failed"));
        // A page that throws does not undo its navigation: the call returns true, the page stays
        // on the stack as the third one, and a warning is written.
        QVERIFY(frame().Navigate(NAV, QStringLiteral("throw")));
        QCOMPARE(depth(), 3);
    }

    // Every way of asking to go back makes one back request.
    void backRequests_data() {
        QTest::addColumn<QString>("input");
        for (const char *input : {"Escape", "Back key", "Alt+Left", "mouse back button", "window back button"})
            QTest::newRow(input) << QString::fromLatin1(input);
    }
    void backRequests() {
        QFETCH(QString, input);
        auto &navigation = Platform::SystemNavigation::GetForCurrentView();
        // The row with the window's own button needs it visible to click on; the last line of the
        // test collapses it again for the next row.
        navigation.setAppViewBackButtonVisibility(Platform::SystemNavigation::Visibility::Visible);
        QVERIFY(frame().Navigate(NAV, QStringLiteral("one")));
        QVERIFY(frame().Navigate(NAV, QStringLiteral("two")));
        // What the program does with a back request: go back when the frame can.
        QStringList seen;
        // Context of both connections. It is declared after the list the handlers write to, so it
        // is destroyed first and no handler can run with a dead reference.
        QObject subscribers;
        connect(&navigation, &Platform::SystemNavigation::BackRequested, &subscribers,
                [&](Platform::BackRequestedEventArgs &e) {
                    seen << QStringLiteral("first %1").arg(e.Handled);
                    // Marks the request as handled before going back, so that later subscribers
                    // can see that somebody has acted on it.
                    if (!e.Handled && frame().CanGoBack()) {
                        e.Handled = true;
                        frame().GoBack();
                    }
                });
        // Subscribers are called in the order they were connected and share one event object, so
        // this one sees what the first has set.
        connect(&navigation, &Platform::SystemNavigation::BackRequested, &subscribers,
                [&](Platform::BackRequestedEventArgs &e) { seen << QStringLiteral("second %1").arg(e.Handled); });

        auto send = [&] {
            QQuickWindow *window = ui->window();
            if (input == QLatin1String("Escape"))
                QTest::keyClick(window, Qt::Key_Escape);
            if (input == QLatin1String("Back key"))
                QTest::keyClick(window, Qt::Key_Back);
            if (input == QLatin1String("Alt+Left"))
                QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
            if (input == QLatin1String("mouse back button"))
                QTest::mouseClick(window, Qt::BackButton, {}, QPoint(100, 300));
            if (input == QLatin1String("window back button")) {
                auto *button = window->findChild<QQuickItem *>("BtnBack");
                QVERIFY(button && button->isVisible());
                QVERIFY(ui->click(button));
            }
        };
        send();
        // One entry for each subscriber proves a single request: the first saw it unhandled, the
        // second handled.
        QCOMPARE(seen, (QStringList{"first 0", "second 1"}));
        QCOMPARE(depth(), 1);

        // While a dialog is open the request closes it and goes no further.
        seen.clear();
        Corvane::GUI::Components::MBox::ShowAsync("Notice", "text");
        QVERIFY(Corvane::GUI::Components::DialogService::Instance().IsOpen());
        if (input != QLatin1String("window back button")) { // the dialog covers the window's own button
            send();
            QVERIFY(!Corvane::GUI::Components::DialogService::Instance().IsOpen());
            QVERIFY(seen.isEmpty());
        }
        // Needed by the row that skipped send(); in the others the dialog is closed already.
        Corvane::GUI::Components::DialogService::Instance().DismissOpen();
        navigation.setAppViewBackButtonVisibility(Platform::SystemNavigation::Visibility::Collapsed);
    }
};

// The tests show a real window and send keys and clicks to it, so a GUI application is needed
// here.
QTEST_MAIN(FrameTest)
#include "Frame_test.moc"
