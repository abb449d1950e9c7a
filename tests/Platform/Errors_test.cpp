/*
 * Checks the exception kinds and cooperative cancellation. A source hands out tokens, callbacks
 * are registered through a token, and Cancel runs them on the thread that calls it. The
 * registration object decides how long a callback stays attached, so several tests turn on when it
 * is disposed or destroyed relative to Cancel.
 */
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Platform/CancellationToken.h"
#include "Platform/Errors.h"

using namespace Platform;

class ErrorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completeTextNamesTheKind() {
        QCOMPARE(FormatException(QStringLiteral("bad")).completeText(), QStringLiteral("FormatException: bad"));
        QCOMPARE(Exception(QStringLiteral("x")).completeText(), QStringLiteral("Exception: x"));
        ArgumentNullException e(QStringLiteral("buffer is null."));
        // The single argument comes back unchanged as the parameter name.
        QCOMPARE(e.paramName(), QStringLiteral("buffer is null."));
        QVERIFY(e.completeText().startsWith(QStringLiteral("ArgumentNullException: ")));
        // Kinds are caught through their bases.
        try {
            throw ObjectDisposedException(QStringLiteral("gone"));
        } catch (const InvalidOperationException &caught) {
            // Caught by reference, the object is not sliced and still reports its own kind, not
            // that of the base.
            QCOMPARE(caught.kindName(), QStringLiteral("ObjectDisposedException"));
        }
    }

    void cancellation() {
        CancellationToken none;
        QVERIFY(!none.IsCancellationRequested());
        none.ThrowIfCancellationRequested();
        CancellationTokenSource source;
        // The token is taken before the cancel and must still see it, as it refers to the source's
        // state and is no snapshot.
        CancellationToken token = source.Token();
        QVERIFY(!token.IsCancellationRequested());
        source.Cancel();
        QVERIFY(token.IsCancellationRequested());
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, token.ThrowIfCancellationRequested());
    }

    void callbacksRunOnceOnTheCancellingThread() {
        CancellationTokenSource source;
        std::atomic<int> runs{0};
        std::thread::id ranOn;
        // The registration has to be kept in a variable until the cancel, since destroying it
        // unregisters the callback.
        auto kept = source.Token().Register([&] {
            ++runs;
            ranOn = std::this_thread::get_id();
        });
        // Adding 100 makes an unwanted run stand out in the count, which has to be exactly 1.
        auto dropped = source.Token().Register([&] { runs += 100; });
        dropped.Dispose(); // unregistered: never runs
        // If this exception left Cancel, it would escape the thread's function and terminate the
        // whole test program.
        auto raising = source.Token().Register([] { throw Exception(QStringLiteral("swallowed")); });
        std::thread canceller([&] {
            source.Cancel();
            source.Cancel(); // once only
        });
        // Read before join, because a joined thread object no longer has the id. The join also
        // makes the write to ranOn visible here.
        const std::thread::id cancellerId = canceller.get_id();
        canceller.join();
        QCOMPARE(runs.load(), 1);
        QVERIFY(ranOn == cancellerId);
        // Registered after the cancel: run at once, here.
        (void)source.Token().Register([&] {
            ++runs;
            ranOn = std::this_thread::get_id();
        });
        QCOMPARE(runs.load(), 2);
        QVERIFY(ranOn == std::this_thread::get_id());
        // A token that can never be cancelled never runs anything.
        (void)CancellationToken().Register([&] { ++runs; });
        QCOMPARE(runs.load(), 2);
    }

    // Whatever the callback uses may go away once its registration is gone: unregistering waits
    // for a callback that is running on another thread.
    void unregisteringWaitsForARunningCallback() {
        CancellationTokenSource source;
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
        // Held by pointer so that reset() can destroy the registration at a chosen moment.
        auto registration = std::make_unique<CancellationTokenRegistration>(source.Token().Register([&] {
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            finished = true;
        }));
        std::thread canceller([&] { source.Cancel(); });
        // Without this wait the registration could be gone before Cancel reaches the callback,
        // which would then never run and leave finished false.
        while (!started)
            std::this_thread::yield();
        registration.reset();
        // The callback sleeps 200 ms before it sets this flag, so it is true here only if reset()
        // waited for the callback to end.
        QVERIFY(finished);
        canceller.join();
        // A callback may end its own registration without waiting for itself.
        CancellationTokenSource other;
        // Declared before it is assigned so that the callback can refer to it. If Dispose waited
        // for the running callback here, Cancel would never return.
        CancellationTokenRegistration self;
        self = other.Token().Register([&] { self.Dispose(); });
        other.Cancel();
    }
};

QTEST_GUILESS_MAIN(ErrorsTest)
#include "Errors_test.moc"
