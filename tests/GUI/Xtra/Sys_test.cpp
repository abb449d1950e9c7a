/*
 * Checks how Sys sorts the device into mobile, desktop or neither from the OSTREL_DEVICE_FAMILY
 * environment variable. Each data row sets or unsets the variable, then both predicates are read
 * against it. The variable belongs to the whole process and outlives a row, so the final cleanup
 * step removes it.
 */
#include <QtTest>

#include "GUI/Xtra/Sys.h"

using Corvane::GUI::Xtra::Sys;

class SysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void families_data() {
        QTest::addColumn<QByteArray>("family"); // null: the variable is unset
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("unset") << QByteArray() << false << true;
        QTest::newRow("empty") << QByteArray("") << false << true;
        QTest::newRow("desktop") << QByteArray("Windows.Desktop") << false << true;
        QTest::newRow("mobile") << QByteArray("Windows.Mobile") << true << false;
        QTest::newRow("other family") << QByteArray("Windows.Xbox") << false << false;
        QTest::newRow("case matters") << QByteArray("windows.mobile") << false << false;
        QTest::newRow("no trimming") << QByteArray(" Windows.Mobile") << false << false;
    }
    // Each row changes the variable between reads: the family is asked anew every time.
    void families() {
        QFETCH(QByteArray, family);
        QFETCH(bool, mobile);
        QFETCH(bool, desktop);
        // A null and an empty QByteArray compare equal, so only isNull() tells the "unset" row
        // from the "empty" one.
        if (family.isNull())
            qunsetenv("OSTREL_DEVICE_FAMILY");
        else
            qputenv("OSTREL_DEVICE_FAMILY", family);
        QCOMPARE(Sys::IsMobile(), mobile);
        QCOMPARE(Sys::IsDesktop(), desktop);
    }
    void cleanupTestCase() { qunsetenv("OSTREL_DEVICE_FAMILY"); }
};

QTEST_GUILESS_MAIN(SysTest)
#include "Sys_test.moc"
