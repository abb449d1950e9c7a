/*
 * Tests the message boxes and the queue behind them with no window at all. HoldingPresenter is
 * registered with DialogService for the whole run and records each request it is given. A test
 * answers by command id, which goes back through DialogService::Complete and lets the next waiting
 * request in. A test must answer or dismiss all it asks for, because init clears only the
 * presenter's own records and not the service's queue.
 */
#include "GUI/Components/DialogPresenter.h"
#include "GUI/Components/DialogService.h"
#include "GUI/Components/MBox.h"
#include "Platform/LocalSettings.h"
#include "support/TempHome.h"

#include <QTest>

#include <QCoro/QCoroTask>

using namespace Corvane::GUI::Components;

namespace {

// Built from a QChar because a C string with a leading NUL would come out empty. In front of a
// text it marks a resource key; the settings key checked below is formed without it.
const QString V = QString(QChar(u'\0'));

// Keeps requests open until the test answers them.
class HoldingPresenter : public DialogPresenter {
public:
    QList<std::shared_ptr<DialogRequest>> shown;
    int open = 0;
    // The peak of open over a test. It stays at 1 as long as the queue lets in one request at a
    // time.
    int mostOpen = 0;
    void Present(const std::shared_ptr<DialogRequest> &request) override {
        shown << request;
        mostOpen = std::max(mostOpen, ++open);
    }
    // Answers with the request's own cancel command, so a dismissed question gets the result its
    // cancel button would give.
    void Dismiss(const std::shared_ptr<DialogRequest> &request) override { answer(request->CancelResult().commandId); }
    void answer(int id) {
        // Must come before Complete, which presents the next waiting request within the same call.
        // Lowered afterwards, open would reach 2 and mostOpen would report two dialogs at once.
        --open;
        DialogResult r;
        r.commandId = id;
        // The last request shown is the open one, since they come one at a time. The list keeps it
        // alive while Complete uses the bare pointer.
        DialogService::Instance().Complete(shown.last().get(), r);
    }
};

} // namespace

class MBoxTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    HoldingPresenter presenter;

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        DialogService::Instance().SetPresenter(&presenter);
    }
    // The presenter is a member of this object, so it is taken out of the service while it still
    // exists.
    void cleanupTestCase() { DialogService::Instance().SetPresenter(nullptr); }
    // Waiters resume from the event loop: let the last ones finish.
    void cleanup() { QTest::qWait(5); }
    void init() {
        presenter.shown.clear();
        presenter.open = presenter.mostOpen = 0;
    }

    // Requests made together open one after another, in order.
    void oneDialogAtATime() {
        MBox::ShowAsync("first", "one");
        MBox::ShowAsync("second", "two");
        // answer starts as true, so the false checked at the end must have come from the dialog.
        bool answered = false, answer = true;
        // The coroutine reaches the locals through this lambda, so the lambda has to stay in scope
        // until answered is set.
        auto question = [&]() -> QCoro::Task<> {
            const QVariantList args{QStringLiteral("x")};
            answer = co_await MBox::ChooseAsync(QStringLiteral("third"), QStringLiteral("three {0}?"), args);
            answered = true;
        };
        question();
        QCOMPARE(presenter.shown.size(), 1);
        presenter.answer(MBox::ID_OK);
        QCOMPARE(presenter.shown.size(), 2);
        presenter.answer(MBox::ID_OK);
        QCOMPARE(presenter.shown.size(), 3);
        QCOMPARE(presenter.shown[2]->content, QStringLiteral("three x?"));
        QCOMPARE(presenter.shown[2]->commands.size(), 2);
        QCOMPARE(presenter.mostOpen, 1);
        // Escape chooses No.
        QVERIFY(DialogService::Instance().DismissOpen());
        QTRY_VERIFY(answered);
        QVERIFY(!answer);
        // With the queue empty there is nothing to dismiss, and the call says so by returning
        // false.
        QVERIFY(!DialogService::Instance().DismissOpen());
    }

    void chooseAnswers_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << MBox::ID_YES << true;
        QTest::newRow("no") << MBox::ID_NO << false;
    }
    void chooseAnswers() {
        QFETCH(int, id);
        QFETCH(bool, expected);
        auto task = MBox::ChooseAsync(V + "Common_BtnYes/Label", "sure?");
        QCOMPARE(presenter.shown.size(), 1);
        // No is the default command.
        const auto &request = presenter.shown[0];
        QCOMPARE(request->commands[request->defaultIndex].id, MBox::ID_NO);
        presenter.answer(id);
        QCOMPARE(QCoro::waitFor(std::move(task)), expected);
    }

    void doNotShowAgain() {
        const QString title = V + "BluetoothConnect_WarnPBAP/Title";
        MBox::ShowIfAsync(title, "warn");
        QCOMPARE(presenter.shown.size(), 1);
        presenter.answer(MBox::ID_OK);
        MBox::ShowIfAsync(title, "warn"); // once per run, whatever the answer
        QCOMPARE(presenter.shown.size(), 1);

        // A new run (empty session) shows it again; do-not-show-again then suppresses it for good.
        MBox::SESSION().clear();
        MBox::ShowIfAsync(title, "warn");
        QCOMPARE(presenter.shown.size(), 2);
        presenter.answer(MBox::ID_DONOT);
        // The choice is stored when the waiting code resumes from the event loop, so it is polled
        // for. The key is "mbox-" followed by the title without its leading NUL.
        QTRY_COMPARE(Platform::LocalSettings::root().valueAs<bool>("mbox-BluetoothConnect_WarnPBAP/Title"),
                     std::optional<bool>(true));
        MBox::SESSION().clear();
        MBox::ShowIfAsync(title, "warn");
        QCOMPARE(presenter.shown.size(), 2);

        QCOMPARE(MBox::SuppressKey("Plain title"), QStringLiteral("mbox-Plain title"));
        // A stored value of another kind does not suppress the box.
        Platform::LocalSettings::root().insert("mbox-Odd", QStringLiteral("true"));
        MBox::ShowIfAsync("Odd", "x");
        QCOMPARE(presenter.shown.size(), 3);
        // Answered so that no open request is carried into another test.
        presenter.answer(MBox::ID_OK);
    }
};

// A plain core application is enough: no window is made, but the waits need an event loop.
QTEST_GUILESS_MAIN(MBoxTest)
#include "MBox_test.moc"
