#include "Platform/QuitSignals.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <csignal>

class QuitSignalsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each signal reaches the function on the UI thread, through the event loop.
    void signalsArriveOnTheEventLoop() {
        QList<int> seen;
        Platform::QuitSignals::Install([&](int s) {
            QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
            seen << s;
        });
        for (int s : {SIGTERM, SIGINT, SIGHUP}) ::raise(s);
        QTRY_COMPARE(seen, (QList<int>{SIGTERM, SIGINT, SIGHUP}));
    }
};

QTEST_GUILESS_MAIN(QuitSignalsTest)
#include "QuitSignals_test.moc"
