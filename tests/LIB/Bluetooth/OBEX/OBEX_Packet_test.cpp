/*
 * Checks OBEX packets as a whole: writing the opcode, length, extra fields and headers in order,
 * reading responses back, and finding headers and the body in them. The readers are fed from byte
 * strings, in some tests in small pieces, to show that a packet is put together correctly however
 * it arrives. Much of the file is about boundaries: a read has to take exactly one packet from the
 * stream, even a malformed one, or the next response would be read from the wrong byte. The extra
 * fields of a connect response are read only when the caller passes an object for them.
 */
#include "LIB/Bluetooth/OBEX/DataReaderSync.h"
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "LIB/Bluetooth/OBEX/OBEX_ExtraConnect.h"
#include "LIB/Bluetooth/OBEX/OBEX_ExtraSetpath.h"
#include "LIB/Bluetooth/OBEX/OBEX_Packet.h"
#include "Platform/Errors.h"
#include "support/ByteBuffers.h"
#include "support/ErrorText.h"

#include <QtTest>

using namespace Corvane::LIB::Bluetooth::OBEX;
using TestSupport::bytesWritten;
using TestSupport::messageOf;
using TestSupport::readerOf;

namespace {

const Platform::CancellationToken none;

// QVERIFY can only stand in a function returning void, which the lambda is. When it fails it
// leaves just the lambda, and the caller goes on to compare what was written.
QByteArray wire(const OBEX_Packet &p) {
    return bytesWritten([&](Platform::DataWriter &dw) { QVERIFY(p.write(dw, none)); });
}

} // namespace

class OBEX_PacketTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty slot adds neither bytes nor size: 3 for the packet prefix, 5 for the integer
    // header, 0, and 3 + 2 + 2 = 7 for the text give 15.
    void writesHeadersInOrderSkippingEmptySlots() {
        OBEX_Packet p(0x83, nullptr);
        p.list().emplace_back(OBEX_Header(0xCB, uint32_t(1)));
        p.list().emplace_back(std::nullopt);
        p.list().emplace_back(OBEX_Header(0x01, QStringLiteral("a")));
        QCOMPARE(p.size(), 15u);
        QCOMPARE(wire(p).toHex(), QByteArray("83000fcb00000001010007006100 00").replace(" ", ""));
    }

    void writesExtraFields() {
        // The extra fields come between the length and the headers and count in the length:
        // version, flags and a two-byte maximum make 3 + 4 = 7.
        OBEX_Packet c(0x80, std::make_shared<OBEX_ExtraConnect>(uint16_t(32768)));
        QCOMPARE(wire(c).toHex(), QByteArray("80000710008000"));
        // The first argument sets bit 0 (backup) and the second sets bit 1 (do not create), so
        // both together give 03 and the second alone gives 2.
        OBEX_Packet s(0x85, std::make_shared<OBEX_ExtraSetpath>(true, true));
        QCOMPARE(wire(s).toHex(), QByteArray("8500050300"));
        OBEX_ExtraSetpath sp(false, true);
        QCOMPARE(sp.getFlags(), uint8_t(2));
        QVERIFY(sp.dontCreate() && !sp.backupLevel());
    }

    void sizeLimit() {
        OBEX_Packet max(0x02, nullptr);
        // The length field has 16 bits. The packet prefix and the header prefix take 3 bytes each,
        // so 65535 - 6 bytes of data fill a packet to the limit, and one byte more goes past it.
        max.list().emplace_back(OBEX_Header(0x48, QByteArray(65535 - 6, 'x')));
        QCOMPARE(max.size(), 65535u);
        QCOMPARE(wire(max).size(), 65535);
        OBEX_Packet over(0x02, nullptr);
        over.list().emplace_back(OBEX_Header(0x48, QByteArray(65535 - 5, 'x')));
        auto sink = std::make_shared<Platform::MemoryOutputStream>();
        Platform::DataWriter dw(sink);
        QCOMPARE(messageOf<Platform::FormatException>([&] { over.write(dw, none); }),
                 QStringLiteral("OBEX_Packet::write - Maximum allowed packet size is 65535 bytes while this packet is 65536 bytes."));
        // Flushes anything the writer still buffers. Without this the empty sink would not prove
        // that the size is checked before the first byte is written.
        dw.StoreAsync();
        QVERIFY(sink->Data().isEmpty());
    }

    void readsAResponse() {
        auto dr = readerOf(QByteArray::fromHex("a00003"));
        auto p = OBEX_Packet::read(*dr, none, nullptr);
        QVERIFY(p->isSuccess() && p->isSuccessOrContinue() && !p->isContinue());
        QVERIFY(p->list().empty());
        // The argument decides what a packet without a body gives: no value for false, an empty
        // array for true.
        QVERIFY(!p->getBody(false).has_value());
        QVERIFY(p->getBody(true).has_value() && p->getBody(true)->isEmpty());
    }

    void readsAConnectResponse() {
        auto extra = std::make_shared<OBEX_ExtraConnect>();
        // Length 0x0C covers the prefix (3), the extra fields (4) and a Connection ID header (5).
        // Nothing in the bytes announces the extra fields, so they are recognised only because the
        // caller passed an object for them.
        auto dr = readerOf(QByteArray::fromHex("a0000c10000400cb0000002a"));
        auto p = OBEX_Packet::read(*dr, none, extra);
        // The packet keeps the caller's own object and fills it in place, so the values can be
        // read through either pointer.
        QCOMPARE(p->extra(), std::shared_ptr<OBEX_Extra>(extra));
        QCOMPARE(extra->getVersion(), uint8_t(0x10));
        QCOMPARE(extra->getMaxLen(), uint16_t(1024));
        QCOMPARE(p->findHeaderByID({0xCB})->intValue(), 42u);
    }

    void readsInPiecesOneByteAtATime() {
        // The packet is 11 bytes long (3 + 5 + 3) and the stream holds 12. The last byte, 0a,
        // belongs to whatever follows.
        auto dr = readerOf(QByteArray::fromHex("90000b48000501024900030a"), 1);
        auto p = OBEX_Packet::read(*dr, none, nullptr);
        QVERIFY(p->isContinue());
        QCOMPARE(p->list().size(), size_t(2));
        QCOMPARE(*p->getBody(false), QByteArray::fromHex("0102")); // a Body and an empty End-of-Body
        // Nothing past the packet may be buffered, not even when more bytes are available.
        QCOMPARE(dr->UnconsumedBufferLength(), 0u);
        QCOMPARE(dr->LoadAsync(1), 1u); // the byte after the packet is still in the stream
    }

    void readErrors_data() {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<bool>("connectExtra");
        // Tells a malformed length (FormatException) from a stream that ended too early
        // (Exception).
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("length 2") << QByteArray("a00002") << false << "FormatException"
                                  << "OBEX_Packet::read - Received packet size is not congruent: found 2, required at least 3.";
        // With extra fields the smallest packet is 3 + 4 = 7 bytes, so a length that would pass
        // without them is refused here.
        QTest::newRow("connect length 6") << QByteArray("a00006100004") << true << "FormatException"
                                          << "OBEX_Packet::read - Received packet size is not congruent: found 6, required at least 7.";
        QTest::newRow("ends in the prefix") << QByteArray("a000") << false << "Exception"
                                            << "OBEX_Packet::cacherize - Can't read next 3 byte(s) from remote side.";
        // The packet is fetched in steps of prefix, extra fields and headers, and the message
        // names the size of the step that failed: 4 for the extra fields, or 8 - 3 = 5 for the
        // headers in the next row.
        QTest::newRow("ends in the extra") << QByteArray("a000071000") << true << "Exception"
                                           << "OBEX_Packet::cacherize - Can't read next 4 byte(s) from remote side.";
        QTest::newRow("ends in the headers") << QByteArray("a0000848") << false << "Exception"
                                             << "OBEX_Packet::cacherize - Can't read next 5 byte(s) from remote side.";
    }

    void readErrors() {
        QFETCH(QByteArray, hex);
        QFETCH(bool, connectExtra);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        auto dr = readerOf(QByteArray::fromHex(hex));
        try {
            OBEX_Packet::read(*dr, none, connectExtra ? std::make_shared<OBEX_ExtraConnect>() : nullptr);
            QFAIL("no error");
        } catch (const Platform::Exception &e) {
            // Both kinds are caught through the base class, so the kind is checked by name.
            QCOMPARE(e.kindName(), kind);
            QCOMPARE(e.message(), message);
        }
    }

    // A malformed header is a format error and the packet is consumed whole, so the next response
    // is read from its own first byte.
    void malformedPacketsAreConsumedWhole_data() {
        QTest::addColumn<QByteArray>("bad");
        // The packet has 8 bytes, but its header claims 10 and would reach 5 bytes past the two
        // that remain.
        QTest::newRow("header longer than packet") << QByteArray("a0000848000a0102");
        QTest::newRow("identifier length cut") << QByteArray("a000054800");
        QTest::newRow("4-byte header cut") << QByteArray("a00006cb0000");
        QTest::newRow("odd text") << QByteArray("a00007010004 00").replace(" ", "");
        // The length is refused before the extra fields are read, yet the 3 bytes it does cover
        // (10 00 04) must still be taken from the stream.
        QTest::newRow("connect length short") << QByteArray("a00006100004");
    }

    void malformedPacketsAreConsumedWhole() {
        QFETCH(QByteArray, bad);
        // Only this row needs the extra object, and it is recognised by its name, so renaming the
        // row means changing this line too.
        const bool connect = QByteArray(QTest::currentDataTag()) == "connect length short";
        for (size_t chunk : {size_t(0), size_t(1)}) {
            // The following packet's array header has the impossible length 1. The error expected
            // below names that 1, which could not come from bytes of the first packet.
            auto dr = readerOf(QByteArray::fromHex(bad + "90000648000100"), chunk);
            QVERIFY_THROWS_EXCEPTION(Platform::FormatException,
                                     OBEX_Packet::read(*dr, none, connect ? std::make_shared<OBEX_ExtraConnect>() : nullptr));
            // The bad packet is gone and nothing of the next one has been loaded ahead.
            QCOMPARE(dr->UnconsumedBufferLength(), 0u);
            // The following packet reads as itself. Its own header is malformed too, which shows
            // that the reader started at its opcode.
            try {
                OBEX_Packet::read(*dr, none, nullptr);
                QFAIL("no error");
            } catch (const Platform::FormatException &e) {
                QCOMPARE(e.message(), QStringLiteral("OBEX_Header::readArray - Header prefix length is too small: 1."));
            }
            // The same again with a well-formed follower: an empty Body of length 3 in a packet of
            // 6 bytes. The last 00 lies outside it.
            auto tail = readerOf(QByteArray::fromHex(bad + "90000648000300"), chunk);
            QVERIFY_THROWS_EXCEPTION(Platform::FormatException,
                                     OBEX_Packet::read(*tail, none, connect ? std::make_shared<OBEX_ExtraConnect>() : nullptr));
            QVERIFY(OBEX_Packet::read(*tail, none, nullptr)->isContinue());
        }
    }

    void shortPacketCutOffByTheEndOfTheStream() {
        // The length says 6, but just one of the three remaining bytes exists. The size error is
        // still the one reported, and the end of the stream met while skipping the rest does not
        // replace it.
        auto dr = readerOf(QByteArray::fromHex("a0000612"), 2);
        QCOMPARE(messageOf<Platform::FormatException>([&] { OBEX_Packet::read(*dr, none, std::make_shared<OBEX_ExtraConnect>()); }),
                 QStringLiteral("OBEX_Packet::read - Received packet size is not congruent: found 6, required at least 7."));
        QCOMPARE(dr->UnconsumedBufferLength(), 0u);
    }

    void findHeaderAndBody() {
        OBEX_Packet p(0xA0, nullptr);
        p.list().emplace_back(std::nullopt);
        p.list().emplace_back(OBEX_Header(0x01, QStringLiteral("n")));
        p.list().emplace_back(OBEX_Header(0x49, QByteArray("end")));
        p.list().emplace_back(OBEX_Header(0x48, QByteArray("body")));
        // An empty set of identifiers matches no header, and the empty slot at the front of the
        // list is skipped.
        QVERIFY(!p.findHeaderByID(QByteArray()).has_value());
        QVERIFY(!p.findHeaderByID({}).has_value());
        QCOMPARE(p.findHeaderByID({0x48, 0x01})->hid(), uint8_t(0x01)); // list order, not id order
        QCOMPARE(*p.getBody(false), QByteArray("endbody")); // every body header, in list order
        OBEX_Packet empty(0xA0, nullptr);
        empty.list().emplace_back(OBEX_Header(0x48));
        empty.list().emplace_back(OBEX_Header(0x49));
        QVERIFY(!empty.getBody(false).has_value()); // a Body holding no array counts as none
        QVERIFY(empty.getBody(true)->isEmpty());
        // ...but a Body read off the wire always holds an array, empty or not.
        auto dr = readerOf(QByteArray::fromHex("a00006480003"));
        QVERIFY(OBEX_Packet::read(*dr, none, nullptr)->getBody(false)->isEmpty());
    }

    void makeSureDataExists() {
        auto dr = readerOf(QByteArray::fromHex("0102030405"), 2);
        QVERIFY(DataReaderSync::makeSureDataExists(*dr, none, 0));
        // The stream gives at most 2 bytes at a time, so this takes more than one load.
        QVERIFY(DataReaderSync::makeSureDataExists(*dr, none, 3));
        QCOMPARE(dr->UnconsumedBufferLength(), 3u); // asks for no more than is missing
        // Only 5 bytes exist, so the answer is false, but what did arrive stays in the buffer and
        // can still be read.
        QVERIFY(!DataReaderSync::makeSureDataExists(*dr, none, 6));
        QCOMPARE(dr->UnconsumedBufferLength(), 5u);
    }
};

QTEST_GUILESS_MAIN(OBEX_PacketTest)
#include "OBEX_Packet_test.moc"
