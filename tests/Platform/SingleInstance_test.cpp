/*
 * Checks that one instance per folder becomes the primary and that later ones can pass it their
 * arguments. Instances compete only when they are given the same folder, so each scenario makes
 * its own.
 */
#include "Platform/SingleInstance.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>

#include <thread>

class SingleInstanceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Testing::TempHome> home;

private Q_SLOTS:
    void initTestCase() { home = std::make_unique<Testing::TempHome>(); }

    // The second start hands its arguments to the first and is told to end.
    void secondStartHandsOver() {
        const QString folder = home->makeFolder("run");
        Platform::SingleInstance first(folder);
        QVERIFY(first.TryBecomePrimary());
        QSignalSpy spy(&first, &Platform::SingleInstance::activated);

        Platform::SingleInstance second(folder);
        QVERIFY(!second.TryBecomePrimary());
        bool handed = false;
        // The primary receives the message through this thread's event loop, which QTRY_COMPARE
        // keeps running. Sending from here directly could block that loop, hence the second
        // thread. The result is read only after the join.
        std::thread later([&] { handed = second.SendToPrimary({"--open", "a b"}); });
        QTRY_COMPARE(spy.count(), 1);
        later.join();
        QVERIFY(handed);
        QCOMPARE(spy[0][0].toStringList(), (QStringList{"--open", "a b"}));
    }

    // Once the first process is gone, the next start runs as the first one.
    void lockGoesWithItsProcess() {
        const QString folder = home->makeFolder("again");
        {
            // Leaving the block destroys the first instance, which must release its claim on the
            // folder.
            Platform::SingleInstance first(folder);
            QVERIFY(first.TryBecomePrimary());
        }
        Platform::SingleInstance next(folder);
        QVERIFY(next.TryBecomePrimary());
        Platform::SingleInstance nobodyListens(home->makeFolder("empty"));
        QVERIFY(!nobodyListens.SendToPrimary({}, 300));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstance_test.moc"
