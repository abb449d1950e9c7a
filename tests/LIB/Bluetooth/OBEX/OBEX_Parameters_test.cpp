/*
 * Checks how tagged parameters are packed into bytes: each becomes a tag, a one-byte length and
 * its value, one after another in the order they were added.
 */
#include "LIB/Bluetooth/OBEX/OBEX_Parameters.h"
#include "Platform/Errors.h"

#include <QtTest>

using Corvane::LIB::Bluetooth::OBEX::OBEX_Parameters;

// Needed for the parameter list to be a column of the data table.
Q_DECLARE_METATYPE(OBEX_Parameters)

class OBEX_ParametersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void data_data() {
        QTest::addColumn<OBEX_Parameters>("params");
        QTest::addColumn<QByteArray>("hex");
        // The C++ type of each value decides how many bytes it takes, which is why the rows cast
        // their numbers.
        auto make = [](std::initializer_list<std::pair<uint8_t, OBEX_Parameters::Value>> l) {
            OBEX_Parameters p;
            for (const auto &[tag, v] : l)
                p.Add(tag, v);
            return p;
        };
        // Gives 01 01 00 and then 04 02 ffff: one byte for the first value, two for the second.
        QTest::newRow("order and max list count")
            << make({{1, uint8_t(0)}, {4, uint16_t(65535)}}) << QByteArray("01010004 02ffff");
        // Signed values are written big-endian in two's complement, so -2 becomes fffe.
        QTest::newRow("signed 16") << make({{2, int16_t(-2)}}) << QByteArray("0202fffe");
        QTest::newRow("signed 32") << make({{3, int32_t(-1)}}) << QByteArray("0304ffffffff");
        QTest::newRow("unsigned 32") << make({{3, uint32_t(0x01020304)}}) << QByteArray("030401020304");
        QTest::newRow("signed 64") << make({{5, int64_t(-2)}}) << QByteArray("0508fffffffffffffffe");
        QTest::newRow("unsigned 64") << make({{6, uint64_t(0x0102030405060708ull)}}) << QByteArray("06080102030405060708");
        QTest::newRow("bytes") << make({{7, QByteArray("ab")}}) << QByteArray("07026162");
        QTest::newRow("empty bytes") << make({{7, QByteArray()}}) << QByteArray("0700");
        QTest::newRow("none") << OBEX_Parameters() << QByteArray("");
    }

    void data() {
        QFETCH(OBEX_Parameters, params);
        QFETCH(QByteArray, hex);
        QCOMPARE(params.Data(), QByteArray::fromHex(hex));
    }

    void refusesAnArrayLongerThanALengthByte() {
        OBEX_Parameters p;
        p.Add(1, QByteArray(255, 'x'));
        // The length has to fit in one byte, so 255 is the largest array accepted. A refused Add
        // leaves the list as it was: 1 + 1 + 255 = 257 bytes.
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeException, p.Add(1, QByteArray(256, 'x')));
        QCOMPARE(p.Data().size(), 257);
    }
};

QTEST_GUILESS_MAIN(OBEX_ParametersTest)
#include "OBEX_Parameters_test.moc"
