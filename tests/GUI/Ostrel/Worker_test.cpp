/*
 * Exercises a cancellable three-step operation and its progress counter without a window. A worker
 * subclass takes its before and core steps as lambdas from each test, runs them through Execute,
 * and records the progress and after calls that come back. Message boxes go to a recording
 * presenter shared by the test functions, so the checks compare the result, the property signals
 * and the reported text. The core step runs off the thread that delivers progress, so tests must
 * keep the event loop turning while they wait.
 */
#include "GUI/Ostrel/WorkerBase.h"
#include "Platform/Errors.h"
#include "Platform/ThreadPool.h"
#include "support/RecordingPresenter.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

#include <atomic>
#include <functional>
#include <thread>

using namespace Corvane::GUI;
using namespace Corvane::GUI::Ostrel;

namespace {

const QString V = QString(QChar(u'\0'));

// The steps come from the test. Never dereferenced: the framework only stores its panes.
VM_Manager *fakePane(int n) { return reinterpret_cast<VM_Manager *>(quintptr(0x1000 * n)); }

class TestWorker : public WorkerBase {
public:
    std::function<bool(TestWorker &)> before = [](TestWorker &) { return true; };
    std::function<bool(TestWorker &)> core = [](TestWorker &) { return true; };
    QList<std::optional<ProgressData>> received;
    // Atomic because the core step polls it from a pool thread while OnProgressUpdate increments
    // it on the delivering side.
    std::atomic<int> seen{0};
    int afterCalls = 0;
    // Stays -1 until AfterProcessing runs, so 0 can mean that it ran before any record arrived.
    int receivedBeforeAfter = -1;

    TestWorker() : WorkerBase({fakePane(1)}, QVariant(), QString()) {}
    explicit TestWorker(const QList<VM_Manager *> &panes) : WorkerBase(panes, QVariant(), "WorkerUI_Transfer") {}

    void cancel() { CommandCancel()->Execute(); }
    void post(const std::optional<ProgressData> &d) { postProgress(d); }

protected:
    // Wraps the plain callback in a coroutine, so an exception thrown by the lambda travels inside
    // the task and surfaces where the task is awaited.
    QCoro::Task<bool> BeforeProcessing() override { co_return before(*this); }
    bool CoreProcessing() override { return core(*this); }
    void OnProgressUpdate(const std::optional<ProgressData> &data) override {
        // The list has no lock of its own. It is filled before the counter goes up, and a running
        // core should look only at the counter.
        received << data;
        ++seen;
    }
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override {
        ++afterCalls;
        // Taken on entry, before the base class does its own after work, so the number shows what
        // had been delivered by the time this step began.
        receivedBeforeAfter = int(received.size());
        return WorkerBase::AfterProcessing(step, done, error);
    }
};

// waitFor spins an event loop until the task ends, which lets queued progress arrive in the
// meantime. A plain blocking wait would hold it up.
bool run(TestWorker &w) { return QCoro::waitFor(w.Execute()); }

} // namespace

class WorkerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;
    std::unique_ptr<Testing::RecordingPresenter> presenter;

private Q_SLOTS:
    void initTestCase() {
        home = std::make_unique<Testing::TempHome>();
        presenter = std::make_unique<Testing::RecordingPresenter>();
    }
    void cleanupTestCase() { presenter.reset(); }
    // Qt Test calls this before each test function and each data row, so a box left by one row
    // cannot count towards the next.
    void init() { presenter->requests.clear(); }

    // What Execute returns and which report follows, for every way an operation can end.
    void outcomes_data() {
        using W = TestWorker;
        using Step = std::function<bool(W &)>;
        QTest::addColumn<Step>("before");
        QTest::addColumn<Step>("core");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message"); // empty: no box

        // Test data is checked against the column's exact type, so every lambda has to be turned
        // into a Step before it is streamed into a row.
        const Step yes = [](W &) { return true; };
        const Step no = [](W &) { return false; };
        const QString failed = "The operation failed (step: %1): %2";
        const QString aborted = "The operation was cancelled (step: %1).";
        QTest::newRow("success") << yes << yes << true << QString();
        // A step that returns false carries no exception, so "(null)" fills the place of the error
        // text: "The operation failed (step: Before): (null)".
        QTest::newRow("before false") << no << yes << false << failed.arg("Before", "(null)");
        QTest::newRow("before throws")
            << Step([](W &) -> bool { throw Platform::IOException("disk gone"); }) << yes << false
            << failed.arg("Before", "disk gone");
        QTest::newRow("core throws") << yes << Step([](W &) -> bool { throw Platform::IOException("socket closed"); })
                                     << false << failed.arg("Core", "socket closed");
        QTest::newRow("core throws a wrapped error")
            << yes << Step([](W &) -> bool {
                   try {
                       throw Platform::IOException("innermost");
                   } catch (...) {
                       // Thrown inside the catch block so that the first exception is attached to
                       // the wrapper. The row expects the innermost text, not "wrapper".
                       std::throw_with_nested(Platform::Exception("wrapper"));
                   }
               })
            << false << failed.arg("Core", "innermost");
        // A core that returns false is reported under After, while one that throws is reported
        // under Core: the step has already moved on once the core returns normally.
        QTest::newRow("core false") << yes << no << false << failed.arg("After", "(null)");
        // The callback returns true, yet the cancellation still ends the operation at this step.
        QTest::newRow("cancel in before") << Step([](W &w) { w.cancel(); return true; }) << yes << false
                                          << aborted.arg("Before");
        QTest::newRow("cancel during core, false") << yes << Step([](W &w) { w.cancel(); return false; }) << false
                                                   << aborted.arg("After");
        // A cancellation that comes too late to stop a successful core does not undo it: the
        // result is true and no box appears.
        QTest::newRow("cancel during core, true") << yes << Step([](W &w) { w.cancel(); return true; }) << true
                                                  << QString();
    }
    void outcomes() {
        QFETCH(std::function<bool(TestWorker &)>, before);
        QFETCH(std::function<bool(TestWorker &)>, core);
        QFETCH(bool, result);
        QFETCH(QString, message);
        TestWorker w;
        w.before = before;
        w.core = core;
        QSignalSpy spy(&w, &Worker::PropertyChanged);
        QCOMPARE(run(w), result);
        QCOMPARE(w.IsDone(), result);
        QVERIFY(!w.IsRunning());
        // The first and last signals must both be IsRunning, so other property changes fall
        // between the start and the end of the run.
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("IsRunning"));
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("IsRunning"));
        if (message.isEmpty()) {
            QVERIFY(presenter->requests.isEmpty());
        } else {
            // A failed QCOMPARE returns from the function, so the size check also guards the
            // indexing below it.
            QCOMPARE(presenter->requests.size(), 1);
            QCOMPARE(presenter->requests[0]->content, message);
            QCOMPARE(presenter->requests[0]->title, V + "TestWorker/Text");
        }
    }

    // Cancelling before the start is silent: neither the before step nor AfterProcessing runs and
    // no box is shown, unlike a cancellation inside the before step, which is reported.
    void cancelledBeforeExecuteRunsNothing() {
        TestWorker w;
        int steps = 0;
        w.before = [&](TestWorker &) { ++steps; return true; };
        QSignalSpy spy(&w, &Worker::PropertyChanged);
        w.cancel();
        QVERIFY(!w.CommandCancel()->MenuEnabled());
        QCOMPARE(spy.count(), 1); // "IsCancelling", once
        w.cancel();
        QCOMPARE(spy.count(), 1);
        QVERIFY(!run(w));
        QCOMPARE(steps, 0);
        QCOMPARE(w.afterCalls, 0);
        QVERIFY(presenter->requests.isEmpty());
    }

    // A record reaches the UI while the core step is still running, not only at its end.
    void recordsArriveWhileTheCoreRuns() {
        TestWorker w;
        w.core = [](TestWorker &self) {
            self.post(Worker::ProgressData());
            // Bounds the wait. If records were delivered only after the core, the counter would
            // stay 0, the loop would end after two seconds and the core would return false.
            QDeadlineTimer deadline(2000);
            while (self.seen == 0 && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return self.seen == 1;
        };
        QVERIFY(run(w));
    }

    // The core's records arrive as they were when posted, all before the after step.
    void recordsAreSnapshotsAndArriveFirst() {
        TestWorker w;
        constexpr int N = 500;
        w.core = [](TestWorker &self) {
            Worker::ProgressData record;
            for (int i = 0; i < N; ++i) {
                // The same map is changed and posted again each time. If posting kept a reference
                // to it, the received entries could all show the last value, 499, instead of 0 to
                // 499.
                record[QStringLiteral("all_cur")] = qint64(i);
                self.post(record);
            }
            self.post(std::nullopt);
            return true;
        };
        QVERIFY(run(w));
        // 500 numbered records plus the closing nullopt make 501, all counted on entry to the
        // after step.
        QCOMPARE(w.receivedBeforeAfter, N + 1);
        for (int i = 0; i < N; ++i) QCOMPARE(w.received[i]->value("all_cur").toLongLong(), qint64(i));
        QVERIFY(!w.received[N].has_value());
    }

    void constructorChecksAndPanes() {
        QVERIFY_THROWS_EXCEPTION(Platform::NullReferenceException, TestWorker(QList<VM_Manager *>{}));
        // One null pane among valid ones is refused just like an empty list.
        QVERIFY_THROWS_EXCEPTION(Platform::NullReferenceException, TestWorker({fakePane(1), nullptr}));
        TestWorker w({fakePane(1), fakePane(2)});
        QList<VM_Manager *> copy = w.Managers();
        // Writing to the copy detaches it, so the worker's own list must still begin with the
        // first pane.
        copy[0] = fakePane(3);
        QCOMPARE(w.Managers()[0], fakePane(1));
        QVERIFY(w.FullscreenUI());
        QVERIFY(!TestWorker().FullscreenUI());
        QCOMPARE(TestWorker().WorkerUI(), QStringLiteral("WorkerUI_Base"));
        QCOMPARE(w.CommandCancel()->MenuIconObject().value<Platform::Symbol>(), Platform::Symbol::Cancel);
        QCOMPARE(w.CommandCancel()->MenuLabel(), QStringLiteral("Cancel"));
    }

    // Quitting cancels a core step that is still running, and the wait for the pool is bounded.
    void quittingCancelsRunningCores() {
        TestWorker w;
        std::atomic<bool> started{false};
        w.core = [&](TestWorker &self) {
            started = true;
            while (!self.Token().IsCancellationRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return false;
        };
        // The task is kept instead of waited for, because this core ends only when cancelled and
        // waiting here would not return.
        auto task = w.Execute();
        // Keeps processing events until the core has really begun; otherwise the cancellation
        // could hit an operation that had not reached it.
        QTRY_VERIFY(started.load());
        QVERIFY(Platform::ThreadPool::CancelAllAndWait(QDeadlineTimer(5000)));
        QVERIFY(!QCoro::waitFor(std::move(task)));
    }

    void progressArithmetic() {
        Progress p;
        QVERIFY(p.IsIndeterminate());
        QCOMPARE(p.Maximum(), qint64(-1));
        QSignalSpy spy(&p, &Progress::PropertyChanged);
        p.setMaximum(0);
        QVERIFY(p.IsIndeterminate());
        p.setMaximum(200);
        p.setPosition(50);
        QCOMPARE(p.Percentile(), 25.0);
        QVERIFY(!p.IsIndeterminate());
        // The position of 50 goes back to 0, which is why Percentile and Position are signalled
        // again before Maximum.
        p.setMaximum(400); // resets the position
        QCOMPARE(p.Position(), qint64(0));
        // Negative maximums are stored as -1, the same value a new object starts with.
        p.setMaximum(-5);
        QCOMPARE(p.Maximum(), qint64(-1));
        QStringList got;
        for (const auto &a : spy) got << a.at(0).toString();
        // By call: 0 gives Maximum; 200 gives Maximum and IsIndeterminate; position 50 gives
        // Percentile and Position; 400 gives Percentile, Position and Maximum; -5 gives Maximum
        // and IsIndeterminate. Setting 0 does not signal IsIndeterminate, since that state stays
        // true.
        QCOMPARE(got, (QStringList{"Maximum", "Maximum", "IsIndeterminate", "Percentile", "Position", "Percentile",
                                   "Position", "Maximum", "Maximum", "IsIndeterminate"}));
        QCOMPARE(Progress::calc(1, 3), 100.0 / 3);
        // Multiplying the position by 100 as a qint64 would overflow here, so the calculation must
        // not do that.
        QCOMPARE(Progress::calc(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()), 100.0);
        // Positions beyond the maximum are not clamped to 100.
        QCOMPARE(Progress::calc(300, 200), 150.0);
    }
};

// Supplies a main with a core application only, enough for the event loop these tests depend on.
QTEST_GUILESS_MAIN(WorkerTest)
#include "Worker_test.moc"
