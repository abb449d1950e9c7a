// GET and PUT flows through the client streams against the scriptable test peer on loopback.
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/Errors.h"
#include "support/ClientTransfers.h"
#include "support/FolderBrowsingMode.h"
#include "support/LocalFiles.h"
#include "support/ObexTestPeer.h"
#include "support/TestGOEPClient.h"

#include <QFile>
#include <QtTest>

using namespace Corvane::LIB::Bluetooth::Client;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;

// A Folder Browsing peer and a client connected to it.
struct Session {
    ObexTestPeer peer;
    std::shared_ptr<FolderBrowsingMode> mode = std::make_shared<FolderBrowsingMode>();
    std::shared_ptr<TestGOEPClient> client;
    Session(uint16_t peerMax, uint16_t ourMax) {
        peer.setMode(mode);
        peer.setMaxPacket(peerMax);
        client = std::make_shared<TestGOEPClient>(Platform::StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), peer.port()));
        client->connect(none, ourMax);
    }
    QString path(const QString &name) const { return mode->root() + u'/' + name; }
    int count(quint8 opcode) const {
        int n = 0;
        for (const auto &r : peer.requests())
            n += r.opcode() == opcode;
        return n;
    }
};

} // namespace

class ClientStreamsPeerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void download_data() {
        QTest::addColumn<int>("ourMax");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunk");
        QTest::newRow("smallest packets") << 256 << 100000 << 4096;
        QTest::newRow("4 KiB packets") << 4096 << 1000000 << 65536;
        QTest::newRow("largest packets") << 65535 << 3000000 << 65536;
        QTest::newRow("empty object") << 65535 << 0 << 65536;
        QTest::newRow("one-byte reads") << 1024 << 5000 << 1;
    }

    void download() {
        QFETCH(int, ourMax);
        QFETCH(int, size);
        QFETCH(int, chunk);
        Session s(65535, uint16_t(ourMax));
        const QByteArray data = pattern(size);
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), data));
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        QCOMPARE(readAll(*r, chunk), data);
        QCOMPARE(r->Position(), qint64(size));
        QCOMPARE(s.client->transferInfo().cur, quint64(size));
        QVERIFY(s.client->transferDone());
        r->Dispose();
        QCOMPARE(s.count(0xFF), 0);
        for (const auto &req : s.peer.requests())
            QVERIFY(req.wellFormed);
    }

    void upload_data() {
        QTest::addColumn<int>("peerMax");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunk");
        QTest::newRow("smallest packets") << 256 << 100000 << 65536;
        QTest::newRow("1 KiB packets") << 1024 << 300001 << 4096;
        QTest::newRow("largest packets") << 65535 << 3000000 << 65536;
        QTest::newRow("one chunk exactly") << 1024 << 1018 << 65536;
        QTest::newRow("empty object") << 65535 << 0 << 65536;
    }

    void upload() {
        QFETCH(int, peerMax);
        QFETCH(int, size);
        QFETCH(int, chunk);
        Session s(uint16_t(peerMax), 65535);
        QCOMPARE(s.client->maxLen(), uint16_t(peerMax));
        const QByteArray data = pattern(size);
        auto w = s.client->openToWrite(none, named(QStringLiteral("up.bin"), uint64_t(size)));
        writeAll(*w, data, chunk);
        QCOMPARE(w->Position(), qint64(size));
        w->Dispose();
        QVERIFY(s.client->transferDone());
        QCOMPARE(readFile(s.path(QStringLiteral("up.bin"))), data);
        // Every packet within the peer's maximum; full chunks fill it exactly.
        for (const auto &req : s.peer.requests()) {
            QVERIFY(req.raw.size() <= peerMax);
            if (req.opcode() == 0x02 && req.index > 1)
                QCOMPARE(req.raw.size(), peerMax);
        }
        QCOMPARE(s.count(0x82), 1);
    }

    void abortInTheMiddleOfADownload() {
        Session s(65535, 1024);
        QVERIFY(writeFile(s.path(QStringLiteral("big.bin")), pattern(50000)));
        QVERIFY(writeFile(s.path(QStringLiteral("small.bin")), QByteArray("small")));
        auto r = s.client->openForRead(none, named(QStringLiteral("big.bin")));
        QByteArray buf(3000, Qt::Uninitialized);
        const int n = r->Read(&buf, 0, 3000);
        QVERIFY(n > 0 && n <= 1018); // one response body at a time
        QVERIFY(!s.client->transferDone());
        r->Dispose();
        QCOMPARE(s.count(0xFF), 1);
        QVERIFY(s.client->transferDone());
        // The session is still in step: the next GET reads its own object.
        auto next = s.client->openForRead(none, named(QStringLiteral("small.bin")));
        QCOMPARE(readAll(*next, 100), QByteArray("small"));
    }

    // An upload the owner abandons (its source failed) or cancels is aborted, and the device keeps
    // the object it had.
    void partialUploadsNeverReplaceAnObject_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("abandoned") << false;
        QTest::newRow("cancelled") << true;
    }

    void partialUploadsNeverReplaceAnObject() {
        QFETCH(bool, cancel);
        Session s(4096, 65535);
        QVERIFY(writeFile(s.path(QStringLiteral("keep.txt")), QByteArray("old content")));
        Platform::CancellationTokenSource cts;
        auto w = s.client->openToWrite(cts.Token(), named(QStringLiteral("keep.txt"), 100000));
        writeAll(*w, pattern(20000), 65536);
        if (cancel)
            cts.Cancel();
        else
            w->Abandon();
        w->Dispose();
        QCOMPARE(s.count(0x82), 0);
        QCOMPARE(s.count(0xFF), 1);
        QCOMPARE(readFile(s.path(QStringLiteral("keep.txt"))), QByteArray("old content"));
        // And a normal upload afterwards replaces it.
        auto again = s.client->openToWrite(none, named(QStringLiteral("keep.txt"), 3));
        writeAll(*again, QByteArray("new"), 10);
        again->Dispose();
        QCOMPARE(readFile(s.path(QStringLiteral("keep.txt"))), QByteArray("new"));
    }

    void refusalInTheMiddleEndsTheTransfer_data() {
        QTest::addColumn<bool>("upload");
        QTest::newRow("download") << false;
        QTest::newRow("upload") << true;
    }

    void refusalInTheMiddleEndsTheTransfer() {
        QFETCH(bool, upload);
        Session s(1024, 1024);
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), pattern(20000)));
        std::shared_ptr<Platform::ByteStream> st =
            upload ? s.client->openToWrite(none, named(QStringLiteral("g.bin"))) : s.client->openForRead(none, named(QStringLiteral("f.bin")));
        s.peer.failNext(0xC3);
        QString message;
        try {
            if (upload)
                writeAll(*st, pattern(20000), 4096);
            else
                readAll(*st, 4096);
        } catch (const Platform::Exception &e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("TestGOEPClient::%1 - Negative response from remote side: FORBIDDEN (0xC3).")
                              .arg(upload ? QLatin1String("putNextBuffer") : QLatin1String("getNextBuffer")));
        const int before = s.peer.requestCount();
        st->Dispose();
        QCOMPARE(s.peer.requestCount(), before); // no ABORT, no final PUT
        QVERIFY(!QFile::exists(s.path(QStringLiteral("g.bin"))));
        // The connection goes on.
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        QCOMPARE(readAll(*r, 65536), pattern(20000));
    }

    void responsesArrivingByteByByte() {
        Session s(65535, 2048);
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), pattern(10000)));
        s.peer.setByteByByte(true, 0);
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        QCOMPARE(readAll(*r, 777), pattern(10000));
    }

    void linkLostInTheMiddle() {
        Session s(65535, 1024);
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), pattern(20000)));
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        s.peer.closeAfterResponses(2);
        QVERIFY_THROWS_EXCEPTION(Platform::Exception, readAll(*r, 65536));
        QVERIFY(s.client->transferDone());
        r->Dispose(); // nothing to abort, nothing raised
    }

    // A response whose header runs past its packet is refused as malformed, and the packet is
    // consumed whole: the following exchange reads its own response.
    void malformedResponseKeepsTheStreamInStep() {
        Session s(65535, 1024);
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), QByteArray("fine")));
        s.peer.enqueue(ObexResponse::headerLongerThanPacket(0xA0));
        QVERIFY_THROWS_EXCEPTION(Platform::FormatException, s.client->openForRead(none, named(QStringLiteral("f.bin"))));
        QVERIFY(s.client->transferDone());
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        QCOMPARE(readAll(*r, 100), QByteArray("fine"));
    }

    void deleteAndDisconnect() {
        Session s(65535, 65535);
        QVERIFY(writeFile(s.path(QStringLiteral("gone.txt")), QByteArray("x")));
        const auto res = s.client->session()->put(none, true, true,
                                                  {Corvane::LIB::Bluetooth::OBEX::OBEX_Header(0x01, QStringLiteral("gone.txt"))});
        s.client->checkResponse(res, "delete");
        QVERIFY(!QFile::exists(s.path(QStringLiteral("gone.txt"))));
        s.client->disconnect(none);
        QVERIFY(!s.client->isConnected());
        QCOMPARE(s.peer.requests().last().opcode(), quint8(0x81));
        s.client->Dispose();
        QVERIFY(s.peer.waitForClosedConnections(1));
    }
};

QTEST_GUILESS_MAIN(ClientStreamsPeerTest)
#include "ClientStreams_peer_test.moc"
