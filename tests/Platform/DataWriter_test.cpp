/*
 * Checks the exact bytes a writer sends to a memory sink. Values collect in the writer until
 * StoreAsync passes them on and returns their number, so the sink is still empty before that call.
 */
#include "Platform/DataWriter.h"
#include "Platform/Errors.h"
#include "Platform/MemoryOutputStream.h"

#include <QtTest>

using Platform::DataWriter;
using Platform::MemoryOutputStream;

class DataWriterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesBigEndianValues() {
        auto sink = std::make_shared<MemoryOutputStream>();
        DataWriter w(sink);
        w.WriteByte(0x11);
        w.WriteUInt16(0x2233);
        // Negative values go out in two's complement: -2 becomes fffe.
        w.WriteInt16(-2);
        w.WriteUInt32(0x44556677);
        w.WriteInt32(-1);
        w.WriteUInt64(0x0102030405060708ull);
        w.WriteInt64(-256);
        w.WriteBytes(QByteArray::fromHex("abcd"));
        // Strings are written as UTF-16 units, here 0061 and 00e9. The count returned is in bytes,
        // and no length is put in front.
        QCOMPARE(w.WriteString(QStringLiteral("a\u00e9")), 4u);
        QVERIFY(sink->Data().isEmpty()); // nothing leaves before the store
        // 1 + 2 + 2 + 4 + 4 + 8 + 8 + 2 + 4 bytes make 35. The second store below returns 0
        // because nothing new was written.
        QCOMPARE(w.StoreAsync(), 35u);
        QVERIFY(w.FlushAsync());
        QCOMPARE(sink->Data().toHex(), QByteArray("112233fffe44556677ffffffff0102030405060708ffffffffffffff00abcd006100e9"));
        QCOMPARE(w.StoreAsync(), 0u);
    }

    void largeArraysTravelByReference() {
        auto sink = std::make_shared<MemoryOutputStream>();
        DataWriter w(sink);
        QByteArray big(5000, 'a');
        w.WriteByte(0x48);
        // QByteArray shares its data between copies, so a copy held by the writer keeps its 'a'
        // bytes when fill() detaches the caller's array.
        w.WriteBytes(big);
        w.WriteUInt16(0x0102);
        big.fill('b'); // the caller's later change does not reach what was written
        // The order of the writes is kept around the large array: 1 + 5000 + 2 bytes.
        QCOMPARE(w.StoreAsync(), 5003u);
        QCOMPARE(sink->Data(), QByteArray("\x48") + QByteArray(5000, 'a') + QByteArray("\x01\x02"));
    }

    void closedWriterRefuses() {
        auto sink = std::make_shared<MemoryOutputStream>();
        DataWriter w(sink);
        w.Close();
        w.Close();
        QVERIFY_THROWS_EXCEPTION(Platform::ObjectDisposedException, w.WriteByte(1));
    }
};

QTEST_GUILESS_MAIN(DataWriterTest)
#include "DataWriter_test.moc"
