/*
 * Checks how stringToTime reads a timestamp by fixed positions: four characters of year, two each
 * of month and day, one skipped, then two each of hours, minutes and seconds. Fifteen characters
 * are the least it takes, what follows them is ignored, and the result is in UTC. A refused text
 * gives false and leaves the caller's date alone.
 */
#include "LIB/Bluetooth/OBEX/OBEX_Utily.h"

#include <QTimeZone>
#include <QtTest>

using Corvane::LIB::Bluetooth::OBEX::OBEX_Utily;

class OBEX_UtilyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stringToTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime d(QDate(2016, 1, 31), QTime(23, 59, 59), QTimeZone::utc());
        QTest::newRow("with Z") << "20160131T235959Z" << true << d;
        QTest::newRow("without Z") << "20160131T235959" << true << d;
        QTest::newRow("separator not read") << "20160131x235959" << true << d;
        QTest::newRow("tail not read") << "20160131T235959+0200" << true << d;
        // Each slice is converted as a number on its own, so a blank or a sign inside it is taken:
        // blank and 1 is month 1, blank and 3 is hour 3.
        QTest::newRow("blank in a slice") << "2016 131T 35959" << true
                                          << QDateTime(QDate(2016, 1, 31), QTime(3, 59, 59), QTimeZone::utc());
        QTest::newRow("signed slice") << "+016+1+1T+1+1+1" << true
                                      << QDateTime(QDate(16, 1, 1), QTime(1, 1, 1), QTimeZone::utc());
        QTest::newRow("too short") << "2016013" << false << QDateTime();
        QTest::newRow("fourteen characters") << "20160131T23595" << false << QDateTime();
        QTest::newRow("not a number") << "2016AB31T235959" << false << QDateTime();
        QTest::newRow("month 13") << "20161331T235959" << false << QDateTime();
        QTest::newRow("30 February") << "20160230T120000" << false << QDateTime();
        QTest::newRow("hour 24") << "20160131T245959" << false << QDateTime();
        QTest::newRow("second 60") << "20160131T235960" << false << QDateTime();
        QTest::newRow("year 0") << "00000131T235959" << false << QDateTime();
        // The first slice is -001, which has the form of a number but gives a year that is
        // refused.
        QTest::newRow("negative year") << "-0010131T235959" << false << QDateTime();
        QTest::newRow("empty") << "" << false << QDateTime();
    }

    void stringToTime() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QDateTime, expected);
        // Unlike any expected value, so a write on failure would show.
        const QDateTime before(QDate(1999, 9, 9), QTime(9, 9, 9), QTimeZone::utc());
        QDateTime date = before;
        QCOMPARE(OBEX_Utily::stringToTime(text, date), ok);
        if (ok) {
            QCOMPARE(date, expected);
            // Equality compares the instant alone, so the offset needs its own check.
            QCOMPARE(date.offsetFromUtc(), 0);
        } else {
            QCOMPARE(date, before); // left as it was
        }
    }
};

QTEST_GUILESS_MAIN(OBEX_UtilyTest)
#include "OBEX_Utily_test.moc"
