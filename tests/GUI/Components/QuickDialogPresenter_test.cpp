/*
 * Tests the message boxes as the user meets them, with real dialogs in a window driven by keys and
 * clicks. A request goes from MBox through DialogService to the presenter, and the key or click
 * brings the result back the same way to the waiting coroutine. Closing happens within the key or
 * click, while the code awaiting the answer resumes from the event loop, so dialog state is
 * checked directly and results are polled or waited for. Each row gets a new window, but the
 * temporary home, the settings and the session record last for the whole run.
 */
#include "GUI/Components/DialogService.h"
#include "GUI/Components/MBox.h"
#include "GUI/Xtra/Theme.h"
#include "Platform/LocalSettings.h"
#include "Platform/SystemNavigation.h"
#include "support/QuickShell.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Components;

namespace {

// A lone NUL, put in front of a title to mark it as a resource key.
const QString V = QString(QChar(u'\0'));

} // namespace

class QuickDialogPresenterTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::QuickShell> ui;

    QQuickWindow *window() { return ui->window(); }
    QQuickItem *command(int index) { return ui->command(index); }
    // A failed check returns from this helper only. The test is marked as failed but its remaining
    // lines still run.
    void click(QQuickItem *item) { QVERIFY(ui->click(item)); }

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }
    void init() {
        ui = std::make_unique<Testing::QuickShell>(true);
        QVERIFY(ui->isShown());
    }
    void cleanup() {
        ui.reset();
        // Waiters resume from the event loop.
        QTest::qWait(5);
    }

    // Requests made together open one after another, in the order asked; never two at once.
    void oneDialogAtATime() {
        MBox::ShowAsync("First", "one");
        MBox::ShowAsync("Second", "two");
        bool answered = false, answer = true;
        auto question = [&]() -> QCoro::Task<> {
            const QVariantList args{QStringLiteral("x")};
            answer = co_await MBox::ChooseAsync(QStringLiteral("Third"), QStringLiteral("three {0}?"), args);
            answered = true;
        };
        question();
        QStringList order;
        // Each pass has to close one dialog. Closing it opens the next in the queue at once, so
        // IsOpen turns false only after the third.
        while (DialogService::Instance().IsOpen()) {
            QCOMPARE(ui->shownDialogs(), 1);
            order << ui->dialogTitle();
            // Enter takes the default command. For the third dialog that is No, which is why
            // answer ends up false.
            QTest::keyClick(window(), Qt::Key_Return);
        }
        QCOMPARE(order, (QStringList{"First", "Second", "Third"}));
        // The service is done with a dialog before its item has to be gone from the window, so the
        // count is polled.
        QTRY_COMPARE(ui->shownDialogs(), 0);
        QTRY_VERIFY(answered);
        QVERIFY(!answer);
    }

    // No is both the default (Enter) and the cancel (Escape, back) command.
    void chooseAnswers_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("back key") << "Back" << false;
        QTest::newRow("Enter") << "Enter" << false;
        QTest::newRow("Yes button") << "Yes" << true;
        QTest::newRow("No button") << "No" << false;
    }
    void chooseAnswers() {
        QFETCH(QString, how);
        QFETCH(bool, expected);
        int backRequests = 0;
        // Context object of the connection below, which ends with it. Declared after the counter,
        // it is destroyed first, so the handler cannot touch a dead counter, and rows do not add
        // up handlers on the shared navigation object.
        QObject subscriber;
        connect(&Platform::SystemNavigation::GetForCurrentView(), &Platform::SystemNavigation::BackRequested,
                &subscriber, [&](Platform::BackRequestedEventArgs &) { ++backRequests; });

        auto task =
            MBox::ChooseAsync(QStringLiteral("Delete"), QStringLiteral("Delete {0}?"), {QStringLiteral("a.txt")});
        QCOMPARE(ui->named(ui->dialog(), "DialogText")->property("text").toString(), QStringLiteral("Delete a.txt?"));
        QCOMPARE(command(0)->property("text").toString(), QStringLiteral("Yes"));
        QCOMPARE(command(1)->property("text").toString(), QStringLiteral("No"));
        if (how == QLatin1String("Escape"))
            QTest::keyClick(window(), Qt::Key_Escape);
        if (how == QLatin1String("Back"))
            QTest::keyClick(window(), Qt::Key_Back);
        // This is the keypad's Enter; the test above uses Return, so both keys are covered.
        if (how == QLatin1String("Enter"))
            QTest::keyClick(window(), Qt::Key_Enter);
        if (how == QLatin1String("Yes"))
            click(command(0));
        if (how == QLatin1String("No"))
            click(command(1));
        QVERIFY(!DialogService::Instance().IsOpen());
        QCOMPARE(QCoro::waitFor(std::move(task)), expected);
        // The page beneath never saw the key.
        QCOMPARE(backRequests, 0);
    }

    // Shown once per run; do-not-show-again is remembered across runs; Escape never suppresses.
    void showIfOncePerRun() {
        const QString title = V + "BluetoothConnect_WarnPBAP/Title";
        const QString key = QStringLiteral("mbox-BluetoothConnect_WarnPBAP/Title");
        // The session record belongs to the process and not to the window, so it is emptied to
        // make the title count as not yet shown.
        MBox::SESSION().clear();
        MBox::ShowIfAsync(title, "warn");
        QCOMPARE(ui->shownDialogs(), 1);
        QCOMPARE(command(1)->property("text").toString(), QStringLiteral("Don't show again"));
        QTest::keyClick(window(), Qt::Key_Escape);
        MBox::ShowIfAsync(title, "warn");
        QVERIFY(!DialogService::Instance().IsOpen());
        // Something that must not happen cannot be polled for. The pause gives a wrongly stored
        // choice time to appear before the check.
        QTest::qWait(5);
        QVERIFY(!Platform::LocalSettings::root().ContainsKey(key));

        MBox::SESSION().clear(); // a new run
        MBox::ShowIfAsync(title, "warn");
        click(command(1));
        QTRY_COMPARE(Platform::LocalSettings::root().valueAs<bool>(key), std::optional<bool>(true));
        // With the session emptied, only the stored setting is left to hold the box back.
        MBox::SESSION().clear();
        MBox::ShowIfAsync(title, "warn");
        QVERIFY(!DialogService::Instance().IsOpen());
    }

    // Everything the user touches is at least a touch target high, on the phone and on the desktop.
    void touchTargets_data() {
        QTest::addColumn<bool>("mobile");
        QTest::newRow("phone") << true;
        QTest::newRow("desktop") << false;
    }
    void touchTargets() {
        QFETCH(bool, mobile);
        // Replaces the window from init with one of the wanted form. The new shell is built before
        // the assignment drops the old one, so both exist for a moment.
        ui = std::make_unique<Testing::QuickShell>(mobile);
        QVERIFY(ui->isShown());
        MBox::ShowAsync("Connection lost", "The device stopped answering while \"holiday {2016}.jpg\" was copied.");
        // The button has no height until it is laid out. The null test comes first because the
        // item may not be there yet.
        QTRY_VERIFY(command(0) && command(0)->height() > 0);
        // The fixed numbers and the theme's own value are both compared, so a change to the
        // theme's touch target has to be made here too.
        QCOMPARE(command(0)->height(), qreal(mobile ? 48 : 40));
        QCOMPARE(command(0)->height(), qreal(ui->shell().Theme()->touchTarget()));
        // A look at a dialog on a phone and on the desktop, when asked for.
        const QString folder = Testing::screenshotFolder();
        if (!folder.isEmpty())
            QVERIFY(ui->grab(folder + (mobile ? "/notice-phone.png" : "/notice-desktop.png")));
        // Ends the request while its window still exists, so it is not left open in the service.
        DialogService::Instance().DismissOpen();
    }
};

QTEST_MAIN(QuickDialogPresenterTest)
#include "QuickDialogPresenter_test.moc"
