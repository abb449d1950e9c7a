// The GOEP client and its streams, byte for byte, over a socket pair with hand-written answers.
#include "LIB/Bluetooth/BTSettings.h"
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/Errors.h"
#include "support/ClientTransfers.h"
#include "support/ErrorText.h"
#include "support/SocketWire.h"
#include "support/TestGOEPClient.h"

#include <QtTest>

using namespace Corvane::LIB::Bluetooth;
using namespace Corvane::LIB::Bluetooth::Client;
using TestSupport::messageOf;
using TestSupport::named;
using TestSupport::pattern;
using TestSupport::SocketWire;
using TestSupport::TestGOEPClient;

// Byte counters that cannot wrap at 4 GiB.
static_assert(std::is_same_v<decltype(TransferInfo::cur), uint64_t>);
static_assert(std::is_same_v<decltype(TransferInfo::len), uint64_t>);

namespace {

const Platform::CancellationToken none;

// Lets expected packets be written in spaced groups and in either letter case. The result is still
// hex text, in the lower case that toHex() gives, so compare it with hex text and not with raw
// bytes.
QByteArray hex(const QByteArray &text) { return QByteArray(text).replace(' ', "").toLower(); }

// A wire and a client connected to it with Connection ID 7 and the peer maximum given.
struct Connected {
    // wire must stay declared before client: the client's initializer calls wire.client(), and
    // members are initialized in declaration order.
    SocketWire wire;
    std::shared_ptr<TestGOEPClient> client = std::make_shared<TestGOEPClient>(wire.client());
    explicit Connected(uint16_t peerMax = 1024) {
        // The CONNECT answer is 12 bytes, 0x000C: five fixed ones, the peer maximum with its high
        // byte first, and five for the Connection ID header. With 1024 the two middle bytes are 04
        // 00.
        QByteArray r = QByteArray::fromHex("A0000C1000") + QByteArray(1, char(peerMax >> 8)) + QByteArray(1, char(peerMax)) +
                       QByteArray::fromHex("CB00000007");
        // Queued before the call, because connect() sends its request and then waits for the
        // answer in this same thread. The tests below queue their answers ahead for the same
        // reason.
        wire.respondBytes(r);
        client->connect(none, 32768);
        // sent() hands over the bytes recorded so far and starts afresh, so a test sees only what
        // follows the CONNECT.
        wire.sent();
    }
};

} // namespace

// The tests script the peer: they queue raw answers on the wire, call the client or one of its
// streams, then compare the bytes that went out and the client's transfer state. A request needs
// its answer queued, even one sent by a stream's destructor. In the packets 90 is Continue and A0
// Success; 02 is a PUT, 82 its final form, 83 a GET and FF an ABORT. Among the headers 48 is Body,
// 49 End-of-Body, C3 Length, CB Connection ID and 01 Name.
class BTGOEPClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A setting of -1 leaves the initial value alone; that is 32768, or 8000 in hex.
    void connectOffersTheSettingsMaximum_data() {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QByteArray>("offered");
        QTest::newRow("initial") << -1 << QByteArray("8000");
        QTest::newRow("4096") << 4096 << QByteArray("1000");
        QTest::newRow("65535") << 65535 << QByteArray("FFFF");
        // Whatever the settings hold, the offer stays a packet length OBEX allows.
        QTest::newRow("0") << 0 << QByteArray("00FF");
        // 100 is below 255 (00FF), the smallest maximum packet length OBEX permits, so it is
        // raised just as 0 is.
        QTest::newRow("100") << 100 << QByteArray("00FF");
    }

    void connectOffersTheSettingsMaximum() {
        QFETCH(int, setting);
        QFETCH(QByteArray, offered);
        // Besides pinning the initial value, this shows that the row before put the setting back;
        // it is shared by the whole process.
        QCOMPARE(BTSettings::max_receive_buffer_size.load(), uint16_t(32768));
        if (setting >= 0)
            BTSettings::max_receive_buffer_size = uint16_t(setting);
        SocketWire wire;
        auto c = std::make_shared<TestGOEPClient>(wire.client());
        QCOMPARE(c->maxLen(), uint16_t(255));
        wire.respond("A0 0007 10 00 0400");
        c->connect(none);
        // Restored before the comparisons below, because a failing QCOMPARE returns from the test
        // at once and would leave this row's value to the tests after it.
        BTSettings::max_receive_buffer_size = 32768;
        // 0x1A is 26 bytes: 3 of packet head, 4 of version, flags and offered maximum, and a
        // Target header of 3 + 16.
        QCOMPARE(wire.sentHex(), hex("80 001A 10 00 " + offered + " 46 0013 F9EC7BC4953C11D2984E525400DC9E09"));
        QVERIFY(c->isConnected());
        // The limit for sending comes from the answer, 0400, whatever maximum the client offered.
        QCOMPARE(c->maxLen(), uint16_t(1024));
    }

    void connectWithoutTarget() {
        SocketWire wire;
        // std::nullopt replaces the default target, so no Target header follows and the request is
        // just its 7 fixed bytes.
        auto c = std::make_shared<TestGOEPClient>(wire.client(), std::nullopt);
        wire.respond("A0 0007 10 00 0400");
        c->connect(none, 32768);
        QCOMPARE(wire.sentHex(), hex("80 0007 10 00 8000"));
    }

    void refusedConnect() {
        SocketWire wire;
        auto c = std::make_shared<TestGOEPClient>(wire.client());
        // The refusal is a complete CONNECT answer that also names a maximum of 1024. The client
        // must not adopt it: maxLen() is still 255 below.
        wire.respond("C3 0007 10 00 0400");
        try {
            c->connect(none, 32768);
            QFAIL("no error");
        } catch (const Platform::Exception &e) {
            QCOMPARE(e.kindName(), QStringLiteral("Exception"));
            QCOMPARE(e.message(), QStringLiteral("TestGOEPClient::connect - Negative response from remote side: FORBIDDEN (0xC3)."));
        }
        QVERIFY(!c->isConnected());
        QCOMPARE(c->maxLen(), uint16_t(255));
    }

    // An announced length costs a 5-byte Length header. 0x17 is 23 bytes: packet head 3,
    // Connection ID 5, Name 7, Length 5 and an empty Body 3. Without the Length header the packet
    // is 18 bytes, 0x12; a length of 0 is not announced either.
    void firstPutRequest_data() {
        QTest::addColumn<quint64>("length");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("length 5") << quint64(5) << hex("02 0017 CB00000007 01 0007 0061 0000 C3 00000005 48 0003");
        QTest::newRow("length 0") << quint64(0) << hex("02 0012 CB00000007 01 0007 0061 0000 48 0003");
        QTest::newRow("largest 32-bit") << quint64(0xFFFFFFFFu) << hex("02 0017 CB00000007 01 0007 0061 0000 C3 FFFFFFFF 48 0003");
        // 4 GiB and more do not fit the header: not announced rather than announced wrong.
        QTest::newRow("4 GiB") << (quint64(1) << 32) << hex("02 0012 CB00000007 01 0007 0061 0000 48 0003");
        // Cut to 32 bits, 5 GiB would read 40000000, a believable 1 GiB, and 4 GiB would read 0.
        QTest::newRow("5 GiB") << quint64(5) * (quint64(1) << 30) << hex("02 0012 CB00000007 01 0007 0061 0000 48 0003");
    }

    void firstPutRequest() {
        QFETCH(quint64, length);
        QFETCH(QByteArray, request);
        Connected c;
        c.wire.respond("90 0003");
        // w is declared after c and so destroyed before it, while the wire is still open. Its
        // destructor disposes it, which sends the closing PUT.
        auto w = c.client->openToWrite(none, named(QStringLiteral("a"), length));
        QCOMPARE(c.wire.sentHex(), request);
        QCOMPARE(w->Length(), qint64(length)); // the full 64-bit length
        QVERIFY(w->CanWrite() && !w->CanRead() && !w->CanSeek());
        QCOMPARE(c.client->transferMode(), TransferMode::PUT);
        QVERIFY(!c.client->transferDone());
        c.wire.respond("A0 0003"); // for the commit at disposal
    }

    // Pins the header order, with the Connection ID first and the caller's extra headers after the
    // empty Body. 0x3C is 60 bytes: packet head 3, Connection ID 5, Name 7, Type 5, Time 19,
    // Description 7, Length 5, Body 3 and the extra header 6.
    void allInformationHeadersInOrder() {
        Connected c;
        TransferInfo i = named(QStringLiteral("n"), 1);
        i.type = QByteArray("t\0", 2);
        i.time = QByteArray("20160131T235959Z");
        i.desc = QStringLiteral("d");
        c.wire.respond("A0 0003");
        // The returned writer is dropped at the end of this statement and disposes itself. Success
        // has already ended the PUT, so that sends nothing and one queued answer is enough.
        c.client->openToWrite(none, i, {Corvane::LIB::Bluetooth::OBEX::OBEX_Header(0x4C, QByteArray("\x01\x01\x00", 3))});
        QCOMPARE(c.wire.sentHex(),
                 hex("02 003C CB00000007 01 0007 006E 0000 42 0005 7400 44 0013 3230313630313331543233353935395A"
                     " 05 0007 0064 0000 C3 00000001 48 0003 4C 0006 010100"));
        // Success on the first packet: nothing more to send.
        QVERIFY(c.client->transferDone());
    }

    // A peer maximum of 1024 leaves 1018 data bytes per packet, after 3 for the packet head and 3
    // for the Body header. The writer holds back a full chunk because the last one must travel as
    // End-of-Body in a final PUT, and only further data or the end of the stream tells which kind
    // it is. The 2036 bytes here make exactly two chunks.
    void writerSendsFullChunksOnlyWhenMoreFollows() {
        Connected c(1024);
        c.wire.respond("90 0003");
        auto w = c.client->openToWrite(none, named(QStringLiteral("a")));
        c.wire.sent();
        const QByteArray data = pattern(2036);
        w->Write(&data, 0, 1018);
        QVERIFY(c.wire.sent().isEmpty()); // a full chunk waits for more data
        QCOMPARE(w->Position(), qint64(1018));
        // This Write pushes out the held chunk and waits for its answer, which therefore has to be
        // queued first.
        c.wire.respond("90 0003");
        w->Write(&data, 1018, 1018);
        const QByteArray first = c.wire.sent();
        QCOMPARE(first.size(), 1024);
        // 0x03FD is 1021, the 1018 data bytes plus the header's own 3. Packets after the first
        // carry no Connection ID.
        QCOMPARE(first.left(6).toHex(), hex("02 0400 48 03FD"));
        QCOMPARE(first.mid(6), data.left(1018));
        QCOMPARE(w->Position(), qint64(2036));
        c.wire.respond("A0 0003");
        // Flush commits: it sends the held chunk as End-of-Body with the final bit set and so ends
        // the PUT. It is not a way to push out data halfway through an object.
        w->Flush();
        const QByteArray last = c.wire.sent();
        QCOMPARE(last.left(6).toHex(), hex("82 0400 49 03FD"));
        QCOMPARE(last.mid(6), data.mid(1018));
        QVERIFY(c.client->transferDone());
        QCOMPARE(c.client->transferInfo().cur, quint64(2036));
        w->Flush(); // done: nothing more
        w->Dispose();
        QVERIFY(c.wire.sent().isEmpty());
    }

    void oneChunkTravelsInTheEndOfBody() {
        Connected c(1024);
        c.wire.respond("90 0003");
        auto w = c.client->openToWrite(none, named(QStringLiteral("a")));
        c.wire.sent();
        const QByteArray data = pattern(1018);
        w->Write(&data, 0, data.size());
        // One answer is queued because one packet is expected: the full chunk itself becomes the
        // End-of-Body, with no empty one after it.
        c.wire.respond("A0 0003");
        w->Dispose();
        const QByteArray last = c.wire.sent();
        QCOMPARE(last.size(), 1024);
        QCOMPARE(last.left(6).toHex(), hex("82 0400 49 03FD"));
        // A second Dispose must be silent; no answer is queued for it.
        w->Dispose();
    }

    void emptyUpload() {
        Connected c;
        c.wire.respond("90 0003");
        auto w = c.client->openToWrite(none, named(QStringLiteral("a")));
        c.wire.sent();
        c.wire.respond("A0 0003");
        w->Dispose();
        // With no data the commit is still sent, as an End-of-Body header of just its 3 bytes.
        // That is what completes an empty object on the peer.
        QCOMPARE(c.wire.sentHex(), hex("82 0006 49 0003"));
        QVERIFY(c.client->transferDone());
    }

    // A partial object is never committed: a cancelled or abandoned writer aborts the PUT.
    void writerDiscardsAPartialObject_data() {
        // Flush and Dispose both commit a healthy upload, so each has to be shown to abort a
        // cancelled or abandoned one.
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("flushFirst");
        QTest::newRow("cancelled, disposed") << true << false;
        QTest::newRow("abandoned, disposed") << false << false;
        QTest::newRow("cancelled, flushed") << true << true;
        QTest::newRow("abandoned, flushed") << false << true;
    }

    void writerDiscardsAPartialObject() {
        QFETCH(bool, cancel);
        QFETCH(bool, flushFirst);
        Connected c;
        Platform::CancellationTokenSource cts;
        c.wire.respond("90 0003");
        // 100 bytes are announced and 50 written, less than one chunk, so they are still held in
        // the writer when the upload is given up.
        auto w = c.client->openToWrite(cts.Token(), named(QStringLiteral("a"), 100));
        c.wire.sent();
        const QByteArray data = pattern(50);
        w->Write(&data, 0, data.size());
        if (cancel) {
            cts.Cancel();
            w->Write(&data, 0, data.size()); // returns at once, sends nothing
            QVERIFY(c.wire.sent().isEmpty());
            QCOMPARE(w->Position(), qint64(50));
        } else {
            w->Abandon();
        }
        c.wire.respond("A0 0003");
        if (flushFirst)
            w->Flush();
        w->Dispose();
        // Just one ABORT, its 3-byte head plus the Connection ID, and no Body. In the rows that
        // flush first, Flush sends it and Dispose then finds the transfer done.
        QCOMPARE(c.wire.sentHex(), hex("FF 0008 CB00000007"));
        QVERIFY(c.client->transferDone());
    }

    void readerWholeBodyInTheFirstResponse() {
        Connected c;
        // Success in the first answer ends the GET inside openForRead(), yet its five bytes must
        // remain readable from the stream.
        c.wire.respond("A0 0010 C3 00000005 48 0008 68656C6C6F");
        auto r = c.client->openForRead(none, named(QStringLiteral("a")));
        QCOMPARE(c.wire.sentHex(), hex("83 000F CB00000007 01 0007 0061 0000"));
        QVERIFY(c.client->transferDone());
        QCOMPARE(r->Length(), qint64(5));
        QCOMPARE(r->Position(), qint64(0));
        QByteArray buf(16, '\0');
        // Reads into the middle of the buffer: 14 bytes are asked for at offset 2 and the 5
        // available are returned.
        QCOMPARE(r->Read(&buf, 2, 14), 5);
        QCOMPARE(buf.mid(2, 5), QByteArray("hello"));
        QCOMPARE(r->Position(), qint64(5));
        // 0 means the end of the object, and reaching it sends no request.
        QCOMPARE(r->Read(&buf, 0, 16), 0);
        r->Dispose();
        QVERIFY(c.wire.sent().isEmpty()); // no ABORT for a finished GET
    }

    void readerRequestsPartsOnDemand() {
        Connected c;
        c.wire.respond("90 0003"); // Continue with no body
        auto r = c.client->openForRead(none, named(QStringLiteral("a")));
        c.wire.sent();
        // Three answers for three continuation requests: the first Read uses one, the second uses
        // two.
        c.wire.respond("90 0008 48 0005 0102");
        c.wire.respond("90 0006 48 0003"); // an empty part does not end the stream
        c.wire.respond("A0 0007 49 0004 03");
        QByteArray buf(8, '\0');
        QCOMPARE(r->Read(&buf, 0, 8), 2); // the first Read sends the continuation at once
        QCOMPARE(c.wire.sentHex(), hex("83 0003"));
        // The empty part must not come back as 0, which the caller would take for the end. The
        // reader asks again within the same call, hence the two requests below.
        QCOMPARE(r->Read(&buf, 2, 6), 1);
        QCOMPARE(c.wire.sentHex(), hex("83 0003 83 0003"));
        QCOMPARE(buf.left(3), QByteArray::fromHex("010203"));
        QCOMPARE(r->Read(&buf, 0, 8), 0);
        QCOMPARE(c.client->transferInfo().cur, quint64(3));
    }

    // Every Body and End-of-Body header of a response is part of the object, in order.
    void readerGivesEveryBodyHeader_data() {
        QTest::addColumn<QByteArrayList>("responses");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("Success with three Body headers and an End-of-Body")
            << QByteArrayList{"A0 0015 48 0005 0102 48 0004 03 48 0003 49 0006 040506"} << QByteArray("010203040506");
        QTest::newRow("Continue with two Body headers, then End-of-Body")
            << QByteArrayList{"90 000C 48 0004 01 48 0005 0203", "A0 0007 49 0004 04"} << QByteArray("01020304");
    }

    void readerGivesEveryBodyHeader() {
        QFETCH(QByteArrayList, responses);
        QFETCH(QByteArray, data);
        Connected c;
        // The answers are queued together, but the client takes one per request.
        for (const QByteArray &r : responses)
            c.wire.respond(r);
        auto r = c.client->openForRead(none, named(QStringLiteral("a")));
        QCOMPARE(TestSupport::readAll(*r, 3).toHex(), data);
        // data is hex text with two characters to a byte, so the count is half its size.
        QCOMPARE(c.client->transferInfo().cur, quint64(data.size() / 2));
    }

    // An object the device ends before the length it announced is an error, never a finished
    // copy; more than announced is kept, and the caller's own idea of the length promises nothing.
    void objectEndedBeforeItsAnnouncedLength_data() {
        // The announced 0000000A is 10 bytes. A shortfall can be judged only at Success, so the
        // first row fails in openForRead() and delivers nothing. In the second row 0102 has
        // already been read when the later answer brings the total to 3; that third byte is
        // counted in the message but never handed out.
        QTest::addColumn<QByteArrayList>("responses");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("short, in the first response")
            << QByteArrayList{"A0 000F C3 0000000A 48 0007 01020304"} << QByteArray()
            << "TestGOEPClient::openForRead - The device ended the object after 4 of 10 bytes.";
        QTest::newRow("short, in a later response")
            << QByteArrayList{"90 000D C3 0000000A 48 0005 0102", "A0 0007 49 0004 03"} << QByteArray("0102")
            << "TestGOEPClient::getNextBuffer - The device ended the object after 3 of 10 bytes.";
        QTest::newRow("as announced") << QByteArrayList{"A0 000D C3 00000002 48 0005 0102"} << QByteArray("0102") << QString();
        QTest::newRow("more than announced")
            << QByteArrayList{"A0 000F C3 00000002 48 0007 01020304"} << QByteArray("01020304") << QString();
        QTest::newRow("nothing announced") << QByteArrayList{"A0 0007 48 0004 01"} << QByteArray("01") << QString();
    }

    void objectEndedBeforeItsAnnouncedLength() {
        QFETCH(QByteArrayList, responses);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        Connected c;
        for (const QByteArray &r : responses)
            c.wire.respond(r);
        QByteArray got;
        // Stays empty when nothing is raised, which is what the rows without a message expect.
        QString raised;
        try {
            // The length the caller knows (from a listing, say) is not the device's announcement.
            auto r = c.client->openForRead(none, named(QStringLiteral("a"), 10));
            QByteArray buf(2, Qt::Uninitialized);
            int n;
            while ((n = r->Read(&buf, 0, 2)) > 0)
                got.append(buf.left(n));
        } catch (const Platform::Exception &e) {
            QCOMPARE(e.kindName(), QStringLiteral("Exception"));
            raised = e.message();
        }
        QCOMPARE(raised, message);
        QCOMPARE(got.toHex(), data);
        // Holds in the failing rows too: the peer has already answered Success, so there is
        // nothing left to abort.
        QVERIFY(c.client->transferDone());
    }

    void disposingAnUnfinishedReaderAborts() {
        Connected c;
        c.wire.respond("90 0008 48 0005 0102");
        auto r = c.client->openForRead(none, named(QStringLiteral("a")));
        c.wire.sent();
        QByteArray buf(1, '\0');
        // One of the two received bytes stays unread and the last answer was Continue, so the GET
        // is unfinished on both counts.
        QCOMPARE(r->Read(&buf, 0, 1), 1);
        c.wire.respond("A0 0003");
        r.reset(); // destroyed without Dispose: disposes itself
        QCOMPARE(c.wire.sentHex(), hex("FF 0008 CB00000007"));
        QVERIFY(c.client->transferDone());
    }

    void abortErrorsAreNotReported() {
        Connected c;
        c.wire.respond("90 0008 48 0005 0102");
        auto r = c.client->openForRead(none, named(QStringLiteral("a")));
        c.wire.hangUp(); // the ABORT gets no answer
        r->Dispose();
        // The transfer counts as over even though the ABORT went unanswered; otherwise the client
        // would refuse any later one.
        QVERIFY(c.client->transferDone());
        r->Dispose();
    }

    void transferStateChecks() {
        Connected c;
        c.wire.respond("90 0003");
        auto w = c.client->openToWrite(none, named(QStringLiteral("a")));
        c.wire.sent();
        // The client runs one transfer at a time. These calls are refused before anything is sent,
        // so the upload in progress is not disturbed.
        QCOMPARE(messageOf<Platform::InvalidOperationException>([&] { c.client->openForRead(none, named(QStringLiteral("b"))); }),
                 QStringLiteral("TestGOEPClient::openForRead - A previous multi-packet GET or PUT operation is already running."));
        QCOMPARE(messageOf<Platform::InvalidOperationException>([&] { c.client->openToWrite(none, named(QStringLiteral("b"))); }),
                 QStringLiteral("TestGOEPClient::openToWrite - A previous multi-packet GET or PUT operation is already running."));
        QCOMPARE(messageOf<Platform::InvalidOperationException>([&] { c.client->getNextBuffer(none); }),
                 QStringLiteral("TestGOEPClient::getNextBuffer - Not a GET operation currently running."));
        QVERIFY(c.wire.sent().isEmpty());
        QVERIFY(!c.client->transferDone()); // the upload stays open
        c.wire.respond("A0 0003");
        w->Dispose();
        // After the commit the message speaks of a completed operation, whereas during a running
        // GET, below, it says that no PUT is running.
        QCOMPARE(messageOf<Platform::InvalidOperationException>([&] { c.client->putNextBuffer(none, true, std::nullopt); }),
                 QStringLiteral("TestGOEPClient::putNextBuffer - Previous GET or PUT operation completed."));
        c.wire.respond("90 0003");
        auto r = c.client->openForRead(none, named(QStringLiteral("b")));
        QCOMPARE(messageOf<Platform::InvalidOperationException>([&] { c.client->putNextBuffer(none, false, QByteArray("x")); }),
                 QStringLiteral("TestGOEPClient::putNextBuffer - Not a PUT operation currently running."));
        // The second argument is the method name that goes into the message, so the caller decides
        // which operation the error points to.
        QCOMPARE(messageOf<Platform::NullReferenceException>([&] { c.client->checkResponse(nullptr, "get"); }),
                 QStringLiteral("TestGOEPClient::get - Can't receive response packet from remote side."));
        // For the ABORT that r sends when it is destroyed at the end of the test.
        c.wire.respond("A0 0003");
    }

    void streamArgumentChecks() {
        Connected c;
        c.wire.respond("90 0008 48 0005 0102");
        auto r = c.client->openForRead(none, named(QStringLiteral("a")));
        c.wire.respond("90 0003");
        c.wire.respond("A0 0003");
        QByteArray buf(4, '\0');
        // Calls a reader must refuse, each with the exact kind and text of its exception. In the
        // "too long" row 2 + 3 is 5, one more than the 4-byte buffer holds.
        const struct {
            const char *name;
            std::function<void()> call;
            QString kind;
            QString message;
        } table[] = {
            {"null", [&] { r->Read(nullptr, 0, 1); }, "ArgumentNullException", "Value cannot be null. (Parameter 'buffer is null.')"},
            {"offset -1", [&] { r->Read(&buf, -1, 1); }, "ArgumentOutOfRangeException", "offset or count is negative."},
            {"count -1", [&] { r->Read(&buf, 0, -1); }, "ArgumentOutOfRangeException", "offset or count is negative."},
            {"too long", [&] { r->Read(&buf, 2, 3); }, "ArgumentException", "The sum of offset and count is larger than the buffer length."},
            {"write", [&] { r->Write(&buf, 0, 1); }, "NotImplementedException", "The method or operation is not implemented."},
            {"seek", [&] { r->Seek(0, 0); }, "NotImplementedException", "The method or operation is not implemented."},
            {"set position", [&] { r->SetPosition(0); }, "NotImplementedException", "The method or operation is not implemented."},
            {"set length", [&] { r->SetLength(0); }, "NotImplementedException", "The method or operation is not implemented."},
            {"flush", [&] { r->Flush(); }, "NotImplementedException", "The method or operation is not implemented."},
        };
        for (const auto &row : table) {
            try {
                row.call();
                // Reached only if the call raised nothing. QFAIL records the failure and returns,
                // so the catch below does not swallow it.
                QFAIL(row.name);
            } catch (const Platform::Exception &e) {
                QVERIFY2(e.kindName() == row.kind, row.name);
                QVERIFY2(e.message() == row.message, row.name);
            }
        }
        // A count of 0 gives 0 even though two bytes are waiting, so here the result does not mean
        // the end of the object.
        QCOMPARE(r->Read(&buf, 0, 0), 0);
        QVERIFY(c.wire.sent().left(1).toHex() == "83"); // only the opening GET went out
        r->Dispose();
        c.wire.sent();
        QCOMPARE(messageOf<Platform::ObjectDisposedException>([&] { r->Read(&buf, 0, 1); }),
                 QStringLiteral("Methods were called after the stream was closed."));

        c.wire.respond("90 0003");
        auto w = c.client->openToWrite(none, named(QStringLiteral("a")));
        QCOMPARE(messageOf<Platform::ArgumentOutOfRangeException>([&] { w->Write(&buf, -1, 1); }),
                 QStringLiteral("offset or count is negative."));
        QCOMPARE(messageOf<Platform::NotImplementedException>([&] { w->Read(&buf, 0, 1); }),
                 QStringLiteral("The method or operation is not implemented."));
        QCOMPARE(messageOf<Platform::NotImplementedException>([&] { w->Seek(0, 0); }),
                 QStringLiteral("The method or operation is not implemented."));
        w->Write(&buf, 0, 0);
        c.wire.respond("A0 0003");
        w->Dispose();
        QCOMPARE(messageOf<Platform::ObjectDisposedException>([&] { w->Write(&buf, 0, 1); }),
                 QStringLiteral("Methods were called after the stream was closed."));
        // Flush is quiet on a writer whose PUT is done but raises on a disposed one; only Dispose
        // itself may be repeated.
        QCOMPARE(messageOf<Platform::ObjectDisposedException>([&] { w->Flush(); }),
                 QStringLiteral("Methods were called after the stream was closed."));
    }

    void disconnectResetsTheTransferState() {
        Connected c;
        c.wire.respond("90 0008 48 0005 0102");
        auto r = c.client->openForRead(none, named(QStringLiteral("a"), 9));
        c.wire.respond("A0 0003");
        c.client->disconnect(none);
        // The opening GET is still in the record, so only the last 16 hex digits, the 8 bytes of
        // the DISCONNECT, are compared.
        QCOMPARE(c.wire.sentHex().right(16), hex("81 0008 CB00000007"));
        QCOMPARE(c.client->transferMode(), TransferMode::NONE);
        // The name and the length of 9 must be gone as well, not just the byte counter.
        QVERIFY(c.client->transferInfo() == TransferInfo());
        QCOMPARE(c.client->maxLen(), uint16_t(255));
        QVERIFY(c.client->transferDone());
        QVERIFY(!c.client->isConnected());
        // The reader outlives the connection. With the transfer marked done it has nothing to
        // abort, and no request goes out on a session that has ended.
        r->Dispose();
        QVERIFY(c.wire.sent().isEmpty());
    }

    // Any response other than Continue or Success ends a running transfer: the peer has ended it,
    // so disposal sends neither ABORT nor a final PUT, and the first error is the one reported.
    void negativeResponseEndsATransfer_data() {
        // The malformed rows have a correct packet length but a header that overruns it. In the
        // GET row the Body claims 9 bytes, so 6 should follow its 3-byte head and 2 do; in the PUT
        // row the Connection ID needs 4 bytes and has 2. An empty response stands for a peer that
        // hangs up, which fails on the 3-byte head of the next packet.
        QTest::addColumn<bool>("upload");
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("message");
        QTest::newRow("GET, not found") << false << QByteArray("C4 0003")
                                        << "TestGOEPClient::getNextBuffer - Negative response from remote side: NOT FOUND (0xC4).";
        QTest::newRow("PUT, full") << true << QByteArray("E0 0003")
                                   << "TestGOEPClient::putNextBuffer - Negative response from remote side: DATABASE FULL (0xE0).";
        QTest::newRow("GET, malformed") << false << QByteArray("90 0008 48 0009 0102")
                                        << "OBEX_Header::readArray - Header runs past the end of its packet: 6 byte(s) needed, 2 left.";
        QTest::newRow("PUT, malformed") << true << QByteArray("90 0006 CB 0000")
                                        << "OBEX_Header::read - Header runs past the end of its packet: 4 byte(s) needed, 2 left.";
        QTest::newRow("GET, link lost") << false << QByteArray()
                                        << "OBEX_Packet::cacherize - Can't read next 3 byte(s) from remote side.";
        QTest::newRow("PUT, link lost") << true << QByteArray()
                                        << "OBEX_Packet::cacherize - Can't read next 3 byte(s) from remote side.";
    }

    void negativeResponseEndsATransfer() {
        QFETCH(bool, upload);
        QFETCH(QByteArray, response);
        QFETCH(QString, message);
        // A maximum of 256 leaves 250 data bytes per packet, so the 600 written below force a Body
        // packet out. With 1024 they would just be held and no answer would be read.
        Connected c(256);
        c.wire.respond("90 0003");
        auto s = upload ? c.client->openToWrite(none, named(QStringLiteral("a"))) : c.client->openForRead(none, named(QStringLiteral("a")));
        c.wire.sent();
        if (response.isEmpty())
            c.wire.hangUp();
        else
            c.wire.respond(response);
        QByteArray data = pattern(600);
        QString raised;
        try {
            if (upload)
                s->Write(&data, 0, data.size());
            else
                s->Read(&data, 0, data.size());
        } catch (const Platform::Exception &e) {
            raised = e.message();
        }
        // Compared outside the try block, so a call that raises nothing fails here with an empty
        // text.
        QCOMPARE(raised, message);
        QVERIFY(c.client->transferDone());
        // Drops the request that met the error, so that the check below sees only what disposal
        // sends.
        c.wire.sent();
        s->Dispose(); // raises nothing and sends nothing
        QVERIFY(c.wire.sent().isEmpty());
    }

    // A device that answers Success before the commit has ended the PUT: bytes written after that
    // would never reach it, so the writer refuses them instead of reporting a complete upload.
    void dataAfterTheDeviceEndedThePut_data() {
        // The two rows end the PUT at different moments: in the answer to the opening packet,
        // before any data, and in the answer to a Body packet. 250 is one full chunk, 256 less 6
        // bytes of heads.
        QTest::addColumn<QByteArray>("openResponse");
        QTest::addColumn<int>("before");
        QTest::newRow("Success to the first PUT") << QByteArray("A0 0003") << 0;
        QTest::newRow("Success to a Body packet") << QByteArray("90 0003") << 250;
    }

    void dataAfterTheDeviceEndedThePut() {
        QFETCH(QByteArray, openResponse);
        QFETCH(int, before);
        Connected c(256);
        c.wire.respond(openResponse);
        auto w = c.client->openToWrite(none, named(QStringLiteral("a")));
        c.wire.sent();
        QByteArray data = pattern(before + 10);
        if (before > 0) {
            w->Write(&data, 0, before); // one full chunk, kept
            c.wire.respond("A0 0003");  // the answer to its Body packet
        }
        // With nothing held, the 10 bytes are refused at once. With a full chunk held, they first
        // push it out, its answer ends the PUT, and only then are they refused.
        QCOMPARE(messageOf<Platform::InvalidOperationException>([&] { w->Write(&data, before, 10); }),
                 QStringLiteral("TestGOEPClient::putNextBuffer - Previous GET or PUT operation completed."));
        // The 256 bytes are the Body packet with the held chunk; the 10 refused bytes never reach
        // the wire.
        QCOMPARE(c.wire.sent().size(), before == 0 ? 0 : 256);
        // The error has already told the caller, and the peer has closed the object, so neither an
        // ABORT nor a final PUT may follow.
        w->Dispose();
        QVERIFY(c.wire.sent().isEmpty());
    }

    void disposedClient() {
        Connected c;
        c.client->Dispose();
        // Dispose may be repeated without raising.
        c.client->Dispose();
        QVERIFY(c.client->isClosed());
        QVERIFY(!c.client->isConnected());
        QVERIFY(c.wire.sent().isEmpty()); // no DISCONNECT
        // The refusal comes from the session underneath, which the client disposes along with
        // itself, so the message names OBEX_SessionClient.
        QCOMPARE(messageOf<Platform::ObjectDisposedException>([&] { c.client->openForRead(none, named(QStringLiteral("a"))); }),
                 QStringLiteral("OBEX_SessionClient::get - OBEX session is disposed."));
        // Disposing the client closes the socket it was given, so a caller cannot go on using that
        // socket.
        QVERIFY(c.client->socket()->IsClosed());
    }

    void refusesAMissingSocket() {
        try {
            TestGOEPClient c(nullptr);
            QFAIL("no error");
        } catch (const Platform::ArgumentNullException &e) {
            // The null check is made by the session's constructor, and its exception passes
            // through the client's unchanged. The whole text is carried as the parameter name.
            QCOMPARE(e.paramName(), QStringLiteral("OBEX_Session::<ctor> - Input socket is null."));
        }
    }
};

// Runs the tests on a QCoreApplication, without a display. The .moc include after it is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(BTGOEPClientTest)
#include "BTGOEPClient_test.moc"
