/*
 * Checks a reader that keeps loading apart from consuming: LoadAsync makes bytes from the stream
 * available and returns how many, and the Read calls then take them from the front, raising when
 * too few are held. Memory streams supply known bytes, some with a limit on what a single read
 * returns.
 */
#include "Platform/DataReader.h"
#include "Platform/Errors.h"
#include "Platform/MemoryInputStream.h"

#include <QtTest>

using Platform::DataReader;
using Platform::MemoryInputStream;

class DataReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsBigEndianValues() {
        // The 13 bytes are 1 + 2 + 4 for the numbers, 4 for the string and 2 for the array.
        // ReadString counts UTF-16 units, so a length of 2 takes the four bytes 00 61 00 62 and
        // gives "ab".
        DataReader r(std::make_shared<MemoryInputStream>(QByteArray::fromHex("7f01020a0b0c0d00610062ffee")));
        QCOMPARE(r.LoadAsync(13), 13u);
        QCOMPARE(r.UnconsumedBufferLength(), 13u);
        QCOMPARE(r.ReadByte(), uint8_t(0x7f));
        QCOMPARE(r.ReadUInt16(), uint16_t(0x0102));
        QCOMPARE(r.ReadUInt32(), 0x0a0b0c0du);
        QCOMPARE(r.ReadString(2), QStringLiteral("ab"));
        // The array's size tells ReadBytes how much to take, so it must be set beforehand; the
        // contents are overwritten.
        QByteArray two(2, Qt::Uninitialized);
        r.ReadBytes(two);
        QCOMPARE(two, QByteArray::fromHex("ffee"));
        QCOMPARE(r.UnconsumedBufferLength(), 0u);
        QCOMPARE(r.LoadAsync(1), 0u); // end of stream
    }

    void loadMayBringFewerBytesThanAsked() {
        // The second argument limits one read to 3 bytes. A load is content with that and does not
        // go on until it has 10, so callers must look at the returned count.
        DataReader r(std::make_shared<MemoryInputStream>(QByteArray(10, 'x'), 3));
        QCOMPARE(r.LoadAsync(10), 3u);
        QCOMPARE(r.LoadAsync(10), 3u);
        QCOMPARE(r.UnconsumedBufferLength(), 6u);
    }

    void loadsNeverCountBytesNobodyAskedFor() {
        auto src = std::make_shared<MemoryInputStream>(QByteArray(100, 'y'));
        DataReader r(src);
        QCOMPARE(r.LoadAsync(3), 3u);
        QCOMPARE(r.UnconsumedBufferLength(), 3u);
        QCOMPARE(r.LoadAsync(5), 5u); // from what was taken ahead
        QCOMPARE(r.UnconsumedBufferLength(), 8u);
        QByteArray all(8, Qt::Uninitialized);
        r.ReadBytes(all);
        // 8 of the 100 bytes are already consumed, so a request for 200 gets the remaining 92.
        QCOMPARE(r.LoadAsync(200), 92u);
    }

    void readBufferHandsOverOrCopies() {
        QByteArray data(3 + 10000, 'b');
        data[0] = 'h';
        data += QByteArray(5000, 'c');
        // The limit of 10003 bytes per read keeps the 'c' bytes out of the first read even if it
        // takes more than asked, so the 'b' bytes are the last ones held when ReadBuffer is
        // called.
        DataReader r(std::make_shared<MemoryInputStream>(data, 3 + 10000));
        QCOMPARE(r.LoadAsync(3), 3u);
        QCOMPARE(r.ReadByte(), uint8_t('h'));
        r.ReadUInt16();
        QCOMPARE(r.LoadAsync(10000), 10000u);
        const QByteArray body = r.ReadBuffer(10000); // the last bytes held: handed over
        QCOMPARE(body, QByteArray(10000, 'b'));
        QCOMPARE(r.UnconsumedBufferLength(), 0u);
        QCOMPARE(r.LoadAsync(5000), 5000u); // the reader goes on with new storage
        // Taking 10 of the 5000 bytes held must leave the other 4990 in place for the next call.
        const QByteArray small = r.ReadBuffer(10);
        QCOMPARE(small, QByteArray(10, 'c'));
        QCOMPARE(r.ReadBuffer(4990), QByteArray(4990, 'c'));
        QCOMPARE(body, QByteArray(10000, 'b')); // untouched by later loads
        // With nothing left, asking for one byte raises, while asking for none gives an empty
        // array.
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeException, r.ReadBuffer(1));
        QVERIFY(r.ReadBuffer(0).isEmpty());
    }

    void readingPastTheLoadedBytesRaises() {
        DataReader r(std::make_shared<MemoryInputStream>(QByteArray::fromHex("0102")));
        QCOMPARE(r.LoadAsync(1), 1u);
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeException, r.ReadUInt16());
        // The refused two-byte read consumed nothing: the single loaded byte is still there.
        QCOMPARE(r.ReadByte(), uint8_t(1));
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeException, r.ReadByte());
    }

    void closedReaderRefusesLoads() {
        DataReader r(std::make_shared<MemoryInputStream>(QByteArray(4, 'z')));
        r.Close();
        // Closing a second time is allowed and does nothing more.
        r.Close();
        QVERIFY_THROWS_EXCEPTION(Platform::ObjectDisposedException, r.LoadAsync(1));
    }
};

QTEST_GUILESS_MAIN(DataReaderTest)
#include "DataReader_test.moc"
