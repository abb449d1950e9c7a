/*
 * Checks the texts shown for sizes, speeds and remaining times, the number formats beneath them,
 * and the parsing of hex text into bytes. The formatting tests are mostly tables of input and
 * exact expected text, with extra rows at the limits of the number types. Since the output follows
 * Qt's default locale, which is shared by the whole process, tests set that locale before
 * formatting and cleanup() puts it back afterwards.
 */
#include <QtTest>

#include "LIB/Xtra/NumberFormat.h"
#include "LIB/Xtra/Utility.h"
#include "Platform/Errors.h"

#include <cmath>
#include <limits>

using Corvane::LIB::Xtra::NumberFormat;
using Corvane::LIB::Xtra::Utility;

class UtilityTest : public QObject {
    Q_OBJECT

    // Every row names the locale it was written for, so the results never depend on the machine.
    static void pin(const QString &locale) { QLocale::setDefault(QLocale(locale)); }

private Q_SLOTS:
    // The default locale outlives a test, so a German or Arabic row would otherwise affect
    // whatever runs next.
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void sizeString_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << "en_US" << qint64(0) << "0 bytes";
        QTest::newRow("1") << "en_US" << qint64(1) << "1 bytes";
        // A size moves to the next unit only when it is above 1024, so exactly 1024 stays in bytes
        // and 1025 becomes 1025 / 1024 = 1.00 KiB. The same holds one unit up: 1048576 is shown as
        // 1024.00 KiB.
        QTest::newRow("1024") << "en_US" << qint64(1024) << "1,024 bytes";
        QTest::newRow("1025") << "en_US" << qint64(1025) << "1.00 KiB";
        QTest::newRow("1536") << "en_US" << qint64(1536) << "1.50 KiB";
        // 1152 / 1024 is exactly 1.125. Rounding half away from zero gives 1.13, where half to
        // even would give 1.12.
        QTest::newRow("1152 rounds half away") << "en_US" << qint64(1152) << "1.13 KiB";
        QTest::newRow("1 MiB") << "en_US" << qint64(1048576) << "1024.00 KiB";
        QTest::newRow("1025 KiB") << "en_US" << qint64(1025 * 1024) << "1.00 MiB";
        QTest::newRow("lower remainders dropped") << "en_US" << qint64(1025 * 1024 + 1023) << "1.00 MiB";
        // Negative sizes stay in bytes however large they are.
        QTest::newRow("-1") << "en_US" << qint64(-1) << "-1 bytes";
        QTest::newRow("-123456") << "en_US" << qint64(-123456) << "-123,456 bytes";
        // One byte less than 8 EiB, which two decimals show as 8.00.
        QTest::newRow("largest") << "en_US" << std::numeric_limits<qint64>::max() << "8.00 EiB";
        // This value has no positive counterpart in qint64, so negating it on the way to the text
        // would overflow.
        QTest::newRow("smallest") << "en_US" << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808 bytes";
        QTest::newRow("de 1024") << "de_DE" << qint64(1024) << "1.024 bytes";
        QTest::newRow("de 1536") << "de_DE" << qint64(1536) << "1,50 KiB";
        // French groups digits with U+202F, a narrow no-break space, which looks like a plain
        // space but doesn't compare equal to one.
        QTest::newRow("fr 1024") << "fr_FR" << qint64(1024) << QString::fromUtf8("1\u202F024 bytes");
        // Qt's C locale leaves out group separators by default, yet the comma is expected here.
        QTest::newRow("C groups too") << "C" << qint64(1024) << "1,024 bytes";
        // This locale has its own digits in Qt, so the locale supplies the separators but not the
        // digit characters.
        QTest::newRow("arabic digits stay ASCII") << "ar_EG" << qint64(5) << "5 bytes";
    }
    void sizeString() {
        QFETCH(QString, locale);
        QFETCH(qint64, size);
        QFETCH(QString, text);
        pin(locale);
        QCOMPARE(Utility::sizeString(size), text);
    }

    void speedString_data() {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "0.00 bytes/s";
        // The threshold is the same as for sizes, but the number isn't grouped and has two
        // decimals even in bytes.
        QTest::newRow("1024") << 1024.0 << "1024.00 bytes/s";
        QTest::newRow("1536") << 1536.0 << "1.50 KiB/s";
        QTest::newRow("fraction") << 12.345 << "12.35 bytes/s";
        QTest::newRow("tie below a cent") << 0.125 << "0.13 bytes/s";
        // As a double, 1.005 is slightly less than 1.005. Rounding to 15 significant digits first
        // restores 1.00500000000000, and the half then goes up to 1.01.
        QTest::newRow("15 digits first") << 1.005 << "1.01 bytes/s";
        QTest::newRow("rounds up to next integer") << 999.996 << "1000.00 bytes/s";
        QTest::newRow("tiny") << 0.004 << "0.00 bytes/s";
        QTest::newRow("half a cent") << 0.005 << "0.01 bytes/s";
        QTest::newRow("MiB") << 5.5 * 1024 * 1024 << "5.50 MiB/s";
        QTest::newRow("YiB") << std::ldexp(3.0, 80) << "3.00 YiB/s";
        // YiB is the last unit, so the number grows instead: 2^91 / 2^80 = 2048.
        QTest::newRow("beyond YiB stays YiB") << std::ldexp(1.0, 91) << "2048.00 YiB/s";
        // Infinity in either direction, NaN and negative speeds share one placeholder text.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << Utility::NO_SPEED;
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << Utility::NO_SPEED;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << Utility::NO_SPEED;
        QTest::newRow("negative") << -1.0 << Utility::NO_SPEED;
    }
    void speedString() {
        QFETCH(double, speed);
        QFETCH(QString, text);
        pin(QStringLiteral("en_US"));
        QCOMPARE(Utility::speedString(speed), text);
    }

    // Choosing a unit must stop at YiB even for the largest double, which is still far above 1024
    // there. Only the ending is compared, as the number in front has hundreds of digits.
    void speedStringOfTheLargestFiniteValueEnds() {
        const QString text = Utility::speedString(std::numeric_limits<double>::max());
        QVERIFY(text.endsWith(QStringLiteral(" YiB/s")));
    }

    void etaString_data() {
        QTest::addColumn<double>("eta");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "00:00:00";
        // Seconds are cut off, not rounded, so 59.9 doesn't become a full minute.
        QTest::newRow("59.9") << 59.9 << "00:00:59";
        QTest::newRow("3661") << 3661.0 << "01:01:01";
        // Hours aren't carried into days and may take more than two digits: 360000 / 3600 = 100.
        QTest::newRow("360000") << 360000.0 << "100:00:00";
        // Negative zero counts as zero, so only values below zero get the placeholder.
        QTest::newRow("negative zero") << -0.0 << "00:00:00";
        // The hours must fit a signed 32-bit integer. The remaining 3599 seconds are 59 minutes
        // and 59 seconds; one second more would make 2147483648 hours, which the next row turns
        // into NO_ETA.
        QTest::newRow("largest hours") << (2147483647.0 * 3600 + 3599) << "2147483647:59:59";
        QTest::newRow("hours beyond 32 bits") << 2147483648.0 * 3600 << Utility::NO_ETA;
        QTest::newRow("huge") << 1e300 << Utility::NO_ETA;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << Utility::NO_ETA;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << Utility::NO_ETA;
        QTest::newRow("negative") << -5.0 << Utility::NO_ETA;
    }
    void etaString() {
        QFETCH(double, eta);
        QFETCH(QString, text);
        pin(QStringLiteral("en_US"));
        QCOMPARE(Utility::etaString(eta), text);
    }

    void formats_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("D2 5") << "en_US" << "D2" << 5.0 << "05";
        // The two digits don't include the sign, so -5 becomes "-05".
        QTest::newRow("D2 -5") << "en_US" << "D2" << -5.0 << "-05";
        QTest::newRow("D2 123") << "en_US" << "D2" << 123.0 << "123";
        QTest::newRow("D2 -123") << "en_US" << "D2" << -123.0 << "-123";
        QTest::newRow("D2 0") << "en_US" << "D2" << 0.0 << "00";
        QTest::newRow("F2 no grouping") << "en_US" << "F2" << 1234567.891 << "1234567.89";
        QTest::newRow("F2 negative") << "en_US" << "F2" << -2.5 << "-2.50";
        QTest::newRow("F2 negative half away") << "en_US" << "F2" << -0.125 << "-0.13";
        // A negative value that rounds to zero loses its minus sign.
        QTest::newRow("F2 negative to zero") << "en_US" << "F2" << -0.001 << "0.00";
        // 1e20 is beyond qint64, so F2 can't go through an integer, and it must write all digits
        // without an exponent.
        QTest::newRow("F2 1e20") << "en_US" << "F2" << 1e20 << "100000000000000000000.00";
        QTest::newRow("F2 de") << "de_DE" << "F2" << 1234.5 << "1234,50";
        QTest::newRow("N0 million") << "en_US" << "N0" << 1234567.0 << "1,234,567";
        QTest::newRow("N0 de") << "de_DE" << "N0" << 1234567.0 << "1.234.567";
        QTest::newRow("N0 small") << "en_US" << "N0" << 999.0 << "999";
    }
    void formats() {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        pin(locale);
        // One double column serves all three formats. The D2 and N0 rows hold whole numbers small
        // enough for the cast to qint64 to be exact.
        const QString result = format == QStringLiteral("D2")   ? NumberFormat::D2(qint64(value))
                               : format == QStringLiteral("N0") ? NumberFormat::N0(qint64(value))
                                                                : NumberFormat::F2(value);
        QCOMPARE(result, text);
    }

    // The smallest qint64 can't be negated without overflow, so a D2 that padded the digits of the
    // negated value would fail here.
    void D2OfTheSmallestValue() {
        pin(QStringLiteral("en_US"));
        QCOMPARE(NumberFormat::D2(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808"));
    }

    void hex2buf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("one byte") << "0a" << QByteArray("\x0a", 1);
        QTest::newRow("mixed case") << "aBcD" << QByteArray("\xab\xcd", 2);
        QTest::newRow("folder browsing target") << "F9EC7BC4953C11D2984E525400DC9E09"
                                                << QByteArray::fromHex("F9EC7BC4953C11D2984E525400DC9E09");
        QTest::newRow("phone book target") << "796135F0F0C511D809660800200C9A66"
                                           << QByteArray::fromHex("796135F0F0C511D809660800200C9A66");
        // The length is passed explicitly because the first byte is zero; taken as a C string, the
        // expected value would be empty.
        QTest::newRow("zeros and ff") << "00ff" << QByteArray("\x00\xff", 2);
    }
    void hex2buf() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Utility::hex2buf(text), bytes);
    }

    void hex2bufOfAbsentTextIsEmpty() { QVERIFY(Utility::hex2buf(std::nullopt).isEmpty()); }

    // The two kinds of bad text raise different exceptions: an odd number of characters is an
    // ArgumentException, and an even number with something other than a hex digit is a
    // FormatException.
    void hex2bufRefusesBadText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("odd");
        QTest::newRow("one digit") << "a" << true;
        QTest::newRow("odd count") << "abc" << true;
        QTest::newRow("not a digit") << "0g" << false;
        QTest::newRow("space") << "0 " << false;
        // A general integer parser may accept a sign, so each character has to be checked as a hex
        // digit by itself.
        QTest::newRow("sign") << "+1" << false;
        QTest::newRow("prefix") << "0x" << false;
        // Two full-width digits, which Unicode also classes as digits; only the ASCII ones are
        // accepted. The count is even, so this is a FormatException.
        QTest::newRow("full-width digit") << QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x92") << false;
    }
    void hex2bufRefusesBadText() {
        QFETCH(QString, text);
        QFETCH(bool, odd);
        if (odd)
            QVERIFY_THROWS_EXCEPTION(Platform::ArgumentException, Utility::hex2buf(text));
        else
            QVERIFY_THROWS_EXCEPTION(Platform::FormatException, Utility::hex2buf(text));
    }
};

QTEST_GUILESS_MAIN(UtilityTest)
#include "Utility_test.moc"
