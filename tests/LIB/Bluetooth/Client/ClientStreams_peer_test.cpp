// GET and PUT flows through the client streams against the scriptable test peer on loopback.
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "Platform/Errors.h"
#include "Platform/Storage/FileStream.h"
#include "Platform/Storage/StorageFile.h"
#include "Platform/Storage/StorageFolder.h"
#include "support/ClientTransfers.h"
#include "support/ErrorText.h"
#include "support/FolderBrowsingMode.h"
#include "support/LocalFiles.h"
#include "support/ObexTestPeer.h"
#include "support/TestGOEPClient.h"

#include <QFile>
#include <QtTest>
#include <chrono>
#include <functional>
#include <thread>

using namespace Corvane::LIB::Bluetooth::Client;
using namespace TestSupport;
using Corvane::LIB::Bluetooth::OBEX::OBEX_Constants;
using Corvane::LIB::Bluetooth::OBEX::OBEX_Header;

namespace {

const Platform::CancellationToken none;

// A Folder Browsing peer and a client connected to it (or only given its socket, when not connect).
struct Session {
    // Members are destroyed in reverse order, so the client goes before the peer it talks to. The
    // peer also has to exist first because the client needs its port.
    ObexTestPeer peer;
    std::shared_ptr<FolderBrowsingMode> mode = std::make_shared<FolderBrowsingMode>();
    std::shared_ptr<TestGOEPClient> client;
    // The peer gets its mode and packet limit before the client connects, since the limit is
    // agreed during CONNECT. The TCP connection is opened in either case; the connect flag decides
    // only whether the OBEX CONNECT follows, which lets a test make that call itself.
    Session(uint16_t peerMax, uint16_t ourMax, bool connect = true) {
        peer.setMode(mode);
        peer.setMaxPacket(peerMax);
        client = std::make_shared<TestGOEPClient>(Platform::StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), peer.port()));
        if (connect)
            client->connect(none, ourMax);
    }
    QString path(const QString &name) const { return mode->path(name); }
    // Counts what the peer has received under one opcode. The tests use it for 0x82, a final PUT,
    // and 0xFF, an ABORT, the two packets that show how a transfer ended.
    int count(quint8 opcode) const {
        int n = 0;
        for (const auto &r : peer.requests())
            n += r.opcode() == opcode;
        return n;
    }
};

// A local file in a fresh temporary folder, the destination of a download.
struct LocalCopy {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/copy.bin"); }
    // Copies the stream into the file; a failure leaves no file and is raised again.
    void from(Platform::ByteStream &source) const {
        // The folder is new for each LocalCopy, so FailIfExists never meets an older copy.
        auto file = Platform::Storage::StorageFolder::GetFolderFromPath(dir.path())
                        ->CreateFile(QStringLiteral("copy.bin"), Platform::Storage::CreationCollisionOption::FailIfExists);
        copyAll(source, *file->Open(Platform::Storage::FileAccessMode::ReadWrite));
    }
};

// Defaults to Body, for a fragment with more to follow; scripts pass EndOfBody for the last
// fragment.
ObexHeader body(const QByteArray &data, quint8 id = Obex::Body) { return ObexHeader::bytes(id, data); }

} // namespace

// Every test makes its own Session, so scripted responses, limits and request counts do not carry
// over. The usual order is to let the Session connect, then prepare files or scripted answers,
// then run the transfer and look at both ends.
class ClientStreamsPeerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows vary the client's packet limit and the read size separately, because one read may
    // span many packets and one packet may serve many reads. With 256-byte packets, 100000 bytes
    // take at least 400 responses.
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
        // The peer accepts the largest packets, so the client's own limit is what bounds the
        // responses.
        Session s(65535, uint16_t(ourMax));
        const QByteArray data = pattern(size);
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), data));
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        QCOMPARE(readAll(*r, chunk), data);
        QCOMPARE(r->Position(), qint64(size));
        QCOMPARE(s.client->transferInfo().cur, quint64(size));
        // Reading to the end already completes the transfer, before Dispose. That is why Dispose
        // must not send an ABORT, which the count of 0xFF below confirms.
        QVERIFY(s.client->transferDone());
        r->Dispose();
        QCOMPARE(s.count(0xFF), 0);
        for (const auto &req : s.peer.requests())
            QVERIFY(req.wellFormed);
    }

    // Here the peer's limit sets the fragment size, which is the limit less 6 bytes. The row of
    // 1018 bytes fills one 1024-byte packet precisely, the case where the object ends on a packet
    // boundary; 300001 bytes leave a short remainder of 709 after 294 full fragments.
    void upload_data() {
        QTest::addColumn<int>("peerMax");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunk");
        QTest::newRow("smallest packets") << 255 << 100000 << 65536;
        QTest::newRow("256-byte packets") << 256 << 100000 << 65536;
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
        // The client offers 65535, but the smaller limit announced by the peer must be the one in
        // force.
        QCOMPARE(s.client->maxLen(), uint16_t(peerMax));
        const QByteArray data = pattern(size);
        auto w = s.client->openToWrite(none, named(QStringLiteral("up.bin"), uint64_t(size)));
        writeAll(*w, data, chunk);
        QCOMPARE(w->Position(), qint64(size));
        // Dispose completes the upload, so the file, the request sizes and the final PUT are
        // checked only after it.
        w->Dispose();
        QVERIFY(s.client->transferDone());
        QCOMPARE(readFile(s.path(QStringLiteral("up.bin"))), data);
        // Every packet within the peer's maximum; full chunks fill it exactly.
        for (const auto &req : s.peer.requests()) {
            QVERIFY(req.raw.size() <= peerMax);
            // Opcode 0x02 is a PUT with more to follow. The index test leaves out the earliest
            // requests, and the final PUT has another opcode, since it may be shorter than full.
            if (req.opcode() == 0x02 && req.index > 1) {
                QCOMPARE(req.raw.size(), peerMax);
                // The 6 bytes are the opcode and packet length, 1 + 2, and the body header's
                // identifier and length, 1 + 2. A 1024-byte packet therefore carries 1018 bytes of
                // data.
                QCOMPARE(req.packet.body()->size(), peerMax - 6);
            }
        }
        // Exactly one final PUT for any size, the empty object included.
        QCOMPARE(s.count(0x82), 1);
    }

    // What a device sends is copied into a local file only when it is the whole object.
    void scriptedDownloadIntoALocalFile_data() {
        QTest::addColumn<QList<ObexResponse>>("responses");
        QTest::addColumn<QByteArray>("data"); // the file's content, or empty for no file at all
        QTest::addColumn<QString>("message");
        const QByteArray all = pattern(5000);
        const ObexHeader announced = ObexHeader::u32(Obex::Length, 5000);
        // The device says Success although 600 + 400 bytes are far from the 5000 announced. The
        // client must trust the announced length over the response code and raise an error, so
        // that no truncated copy is kept.
        QTest::newRow("Length 5000, Success after 1000 bytes")
            << QList<ObexResponse>{ObexResponse::make(Obex::Continue, {announced, body(all.left(600))}),
                                   ObexResponse::make(Obex::Success, {body(all.mid(600, 400), Obex::EndOfBody)})}
            << QByteArray() << "TestGOEPClient::getNextBuffer - The device ended the object after 1000 of 5000 bytes.";
        // The fragments are 1000, 1, 0 and 3999 bytes, 5000 together. The empty one in the middle
        // must not be taken for the end of the object, and no header after the first may be
        // dropped.
        QTest::newRow("three Body headers and an End-of-Body in one Success")
            << QList<ObexResponse>{ObexResponse::make(Obex::Success, {announced, body(all.left(1000)), body(all.mid(1000, 1)),
                                                                      body(QByteArray()), body(all.mid(1001), Obex::EndOfBody)})}
            << all << QString();
        // 2500 and 500 bytes come in the first packet and the remaining 2000 in the second, so
        // joining works both within a packet and across packets.
        QTest::newRow("Length 5000, all of it in two packets")
            << QList<ObexResponse>{ObexResponse::make(Obex::Continue, {announced, body(all.left(2500)), body(all.mid(2500, 500))}),
                                   ObexResponse::make(Obex::Success, {body(all.mid(3000), Obex::EndOfBody)})}
            << all << QString();
    }

    void scriptedDownloadIntoALocalFile() {
        QFETCH(QList<ObexResponse>, responses);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        // The Session connects before anything is queued, so the first scripted response answers
        // the GET and not the CONNECT.
        Session s(65535, 65535);
        for (const ObexResponse &r : responses)
            s.peer.enqueue(r);
        LocalCopy local;
        QString raised;
        // Caught here so that both kinds of row share the checks below: a successful row leaves
        // the message empty, as its data row expects.
        try {
            local.from(*s.client->openForRead(none, named(QStringLiteral("f.bin"))));
        } catch (const Platform::Exception &e) {
            raised = e.message();
        }
        QCOMPARE(raised, message);
        // "(missing)" is what readFile gives for a file that is not there, which keeps an absent
        // copy distinct from an empty one.
        QCOMPARE(readFile(local.path()), data.isEmpty() ? QByteArray("(missing)") : data);
        // Holds for the failed row too: an error must not leave the client believing that a
        // transfer is still running.
        QVERIFY(s.client->transferDone());
    }

    // A request never exceeds what the device said it takes: headers that cannot fit are refused
    // before anything is sent, and the connection goes on.
    void requestsFitTheDevicesMaximum() {
        Session s(256, 65535);
        // OBEX sends names as two-byte characters with a terminator, so this one takes 3 + 151 * 2
        // = 305 bytes. The GET adds 3 bytes of packet prefix and 5, the size of a Connection Id
        // header, which makes 313. SETPATH has two more bytes in its prefix and comes to 315.
        const QString longName(150, u'n');
        const struct {
            const char *name;
            std::function<void()> call;
            const char *message;
        } table[] = {
            {"GET", [&] { s.client->openForRead(none, named(longName)); },
             "OBEX_SessionClient::get - Request packet of 313 bytes is longer than the device's maximum packet length of 256 bytes."},
            {"PUT", [&] { s.client->openToWrite(none, named(longName, 10)); },
             "OBEX_SessionClient::put - Request packet of 321 bytes is longer than the device's maximum packet length of 256 bytes."},
            {"SETPATH", [&] { s.client->session()->setpath(none, false, true, {OBEX_Header(OBEX_Constants::HID_NAME, longName)}); },
             "OBEX_SessionClient::setpath - Request packet of 315 bytes is longer than the device's maximum packet length of 256 bytes."},
            {"type", [&] {
                 // A short name with a long type shows that all headers count, not just the name:
                 // 3 for the prefix, 5, then 7 for the name and 303 for the type give 318.
                 TransferInfo i = named(QStringLiteral("a"));
                 i.type = QByteArray(300, 't');
                 s.client->openForRead(none, i);
             },
             "OBEX_SessionClient::get - Request packet of 318 bytes is longer than the device's maximum packet length of 256 bytes."},
        };
        // Taken after the CONNECT, so that an unchanged count afterwards means none of the refused
        // calls reached the device.
        const int before = s.peer.requestCount();
        for (const auto &row : table)
            QCOMPARE(messageOf<Platform::Exception>(row.call), QLatin1String(row.message));
        QCOMPARE(s.peer.requestCount(), before);
        QVERIFY(s.client->transferDone());
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), pattern(1000)));
        // A refused request must leave no trace in the client: a normal GET on the same connection
        // still works.
        QCOMPARE(readAll(*s.client->openForRead(none, named(QStringLiteral("f.bin")))), pattern(1000));
    }

    // A cancel while the client waits for a device that does not answer (or answers Continue for
    // ever) ends the call within a second with the cancelled error; nothing is committed, neither
    // on the device nor in a local file.
    void cancelWhileWaitingOnTheDevice() {
        using Answer = std::optional<ObexResponse>;
        // The first packet of a GET or PUT carries the Name and later ones do not. Leaving the
        // first to the mode lets the transfer start properly, so the silence falls in the middle
        // of it.
        const auto continuation = [](const ObexRequest &r) { return !r.find(Obex::Name); };
        const struct {
            const char *name;
            bool connected;
            // An empty result and silence are different things: the first hands the request to the
            // mode, the second makes the peer send nothing.
            std::function<Answer(const ObexRequest &)> device; // none: the mode answers
            // Receives the token and the local copy because each row performs its own operation;
            // rows without a download ignore the copy.
            std::function<void(Session &, const Platform::CancellationToken &, const LocalCopy &)> call;
            bool closes; // always closed after a wait that was cut; a loop may stop between packets
        } table[] = {
            {"silent at CONNECT", false,
             [](const ObexRequest &r) { return r.opcode() == Obex::Connect ? Answer(ObexResponse::silence()) : Answer(); },
             [](Session &s, const Platform::CancellationToken &canc, const LocalCopy &) { s.client->connect(canc, 65535); }, true},
            {"silent at SETPATH", true,
             [](const ObexRequest &r) { return r.opcode() == Obex::SetPath ? Answer(ObexResponse::silence()) : Answer(); },
             [](Session &s, const Platform::CancellationToken &canc, const LocalCopy &) {
                 s.client->session()->setpath(canc, false, false, {OBEX_Header(OBEX_Constants::HID_NAME, QStringLiteral("new"))});
             },
             true},
            {"silent in the middle of a GET", true,
             [&](const ObexRequest &r) {
                 return r.opcode() == Obex::GetFinal && continuation(r) ? Answer(ObexResponse::silence()) : Answer();
             },
             [](Session &s, const Platform::CancellationToken &canc, const LocalCopy &local) {
                 // Opening succeeds with the mode's first response; the copy then asks for more
                 // and waits. The exception passes through LocalCopy::from, which must not leave a
                 // file behind.
                 local.from(*s.client->openForRead(canc, named(QStringLiteral("f.bin"))));
             },
             true},
            {"silent in the middle of a PUT", true,
             [&](const ObexRequest &r) { return r.opcode() == Obex::Put && continuation(r) ? Answer(ObexResponse::silence()) : Answer(); },
             [](Session &s, const Platform::CancellationToken &canc, const LocalCopy &) {
                 auto w = s.client->openToWrite(canc, named(QStringLiteral("up.bin"), 20000));
                 // At 4096 bytes per packet, 20000 bytes need several PUTs, so a nameless one is
                 // sure to be sent and left unanswered. The exception skips the Dispose below, and
                 // the stream is then released by unwinding.
                 writeAll(*w, pattern(20000), 4096);
                 w->Dispose();
             },
             true},
            {"GET answered Continue for ever", true,
             [&](const ObexRequest &r) {
                 // Continue without any body gives the reader nothing to return, so the client
                 // keeps asking. No single wait is long here; the token has to be noticed between
                 // exchanges as well.
                 return r.opcode() == Obex::GetFinal && continuation(r) ? Answer(ObexResponse::make(Obex::Continue)) : Answer();
             },
             [](Session &s, const Platform::CancellationToken &canc, const LocalCopy &local) {
                 local.from(*s.client->openForRead(canc, named(QStringLiteral("f.bin"))));
             },
             false},
            {"GET answered Continue with empty bodies for ever", true,
             [&](const ObexRequest &r) {
                 // Like the row above, but with body headers present and empty, so that a loop
                 // looking only for a header would still find no data.
                 return r.opcode() == Obex::GetFinal && continuation(r) ? Answer(ObexResponse::make(Obex::Continue, {body({}), body({})}))
                                                                        : Answer();
             },
             [](Session &s, const Platform::CancellationToken &canc, const LocalCopy &local) {
                 local.from(*s.client->openForRead(canc, named(QStringLiteral("f.bin"))));
             },
             false},
            {"silent at DISCONNECT", true,
             [](const ObexRequest &r) { return r.opcode() == Obex::Disconnect ? Answer(ObexResponse::silence()) : Answer(); },
             [](Session &s, const Platform::CancellationToken &canc, const LocalCopy &) { s.client->disconnect(canc); }, true},
        };
        for (const auto &row : table) {
            // A new Session per row, because several rows leave the client closed.
            Session s(4096, 4096, row.connected);
            // 50000 bytes cannot fit in one 4096-byte response, so a download has to send
            // continuation requests.
            QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), pattern(50000)));
            // Installed after the Session has connected, so rows that start connected had their
            // CONNECT answered by the mode.
            s.peer.setHandler([&](const ObexRequest &r, const ObexPeerSession &) { return row.device(r); });
            LocalCopy local;
            Platform::CancellationTokenSource cts;
            QElapsedTimer timer;
            timer.start();
            // The test thread is blocked inside the call, so the cancel must come from another
            // one. The token source is declared earlier and outlives this thread.
            std::jthread canceller([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                cts.Cancel();
            });
            const QString message = messageOf<Platform::OperationCanceledException>([&] { row.call(s, cts.Token(), local); });
            // Measured before the join, so that only the call itself is timed.
            const qint64 took = timer.elapsed();
            canceller.join();
            QVERIFY2(message == QLatin1String("The operation was canceled."), row.name);
            // The cancel comes after 300 ms. The lower bound, with 10 ms of slack, shows that the
            // call really was waiting and did not fail early; the upper one allows a second for
            // the cancel to take effect.
            QVERIFY2(took >= 290 && took < 1300, row.name);
            if (row.closes)
                QVERIFY2(s.client->isClosed() && !s.client->isConnected(), row.name);
            QVERIFY2(!QFile::exists(local.path()), row.name);
            QVERIFY2(!QFile::exists(s.path(QStringLiteral("up.bin"))), row.name);
            for (const auto &r : s.peer.requests())
                QVERIFY2(r.opcode() != Obex::PutFinal, row.name);
        }
    }

    // A device that sends nothing for the response time limit ends the wait with an I/O error and
    // the client closed. A response that takes longer than the limit, byte after byte, is fine.
    void responseTimeLimit() {
        Session s(65535, 1024);
        // The limit a connected client has by default, one minute; the test shortens it to stay
        // quick.
        QCOMPARE(s.client->socket()->ReceiveTimeout(), std::chrono::milliseconds(60000));
        // The 400 bytes of the file fit in one response, which then takes about twice this limit
        // to arrive. Reading it succeeds only if the limit applies to each gap between bytes and
        // not to the response as a whole.
        s.client->socket()->SetReceiveTimeout(std::chrono::milliseconds(200));
        QVERIFY(writeFile(s.path(QStringLiteral("slow.bin")), pattern(400)));
        s.peer.setByteByByte(true, 1000); // a response of some 400 ms
        QCOMPARE(readAll(*s.client->openForRead(none, named(QStringLiteral("slow.bin")))), pattern(400));
        s.peer.setByteByByte(false);
        // Raised again before the silent case; the expected message below quotes this value.
        s.client->socket()->SetReceiveTimeout(std::chrono::seconds(1));
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), pattern(5000)));
        s.peer.setHandler([](const ObexRequest &r, const ObexPeerSession &) {
            // The GET with a Name is answered, so openForRead succeeds, and the nameless one that
            // follows for the rest of the 5000 bytes meets the silence.
            return r.opcode() == Obex::GetFinal && !r.find(Obex::Name) ? std::optional<ObexResponse>(ObexResponse::silence()) : std::nullopt;
        });
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(messageOf<Platform::IOException>([&] { readAll(*r); }),
                 QStringLiteral("StreamSocket::Receive - Nothing arrived from the remote side for 1 s."));
        // Not before the limit of one second, give or take timer rounding, and not long after it.
        QVERIFY(timer.elapsed() >= 990 && timer.elapsed() < 3000);
        QVERIFY(s.client->isClosed());
        QVERIFY(s.client->transferDone());
    }

    void abortInTheMiddleOfADownload() {
        Session s(65535, 1024);
        QVERIFY(writeFile(s.path(QStringLiteral("big.bin")), pattern(50000)));
        QVERIFY(writeFile(s.path(QStringLiteral("small.bin")), QByteArray("small")));
        auto r = s.client->openForRead(none, named(QStringLiteral("big.bin")));
        QByteArray buf(3000, Qt::Uninitialized);
        const int n = r->Read(&buf, 0, 3000);
        // A read may return less than asked for. The bound is the client's limit of 1024 less the
        // 6 bytes of packet and body headers.
        QVERIFY(n > 0 && n <= 1018); // one response body at a time
        QVERIFY(!s.client->transferDone());
        // Disposing of a stream that has not reached its end must tell the device, hence the
        // single ABORT; it also frees the client for the next transfer.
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
        // Only 20000 of the 100000 announced bytes are written, so PUTs have gone out but the
        // object is incomplete when the stream is ended.
        writeAll(*w, pattern(20000), 65536);
        // Both ways lead to the same result. After Cancel the token is already cancelled when
        // Dispose runs, and the ABORT has to be sent all the same.
        if (cancel)
            cts.Cancel();
        else
            w->Abandon();
        w->Dispose();
        // No final PUT and one ABORT: the device is told to drop the object and never to store it.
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
        // Opened before the failure is armed, so the opening request is answered normally and the
        // refusal falls on a later one.
        std::shared_ptr<Platform::ByteStream> st =
            upload ? s.client->openToWrite(none, named(QStringLiteral("g.bin"))) : s.client->openForRead(none, named(QStringLiteral("f.bin")));
        // 0xC3 is Forbidden, 0x43, with the final bit 0x80 set. It affects one response, so the
        // session can be used again afterwards.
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
        // The prefix names the step that met the refusal, so it differs between upload and
        // download.
        QCOMPARE(message, QStringLiteral("TestGOEPClient::%1 - Negative response from remote side: FORBIDDEN (0xC3).")
                              .arg(upload ? QLatin1String("putNextBuffer") : QLatin1String("getNextBuffer")));
        // The refusal has already ended the operation on both sides. An ABORT sent now would
        // belong to no operation, so Dispose must stay silent.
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
        // Each response reaches the client in fragments, so packets have to be put together by
        // their length field and not by what one receive returns. Reads of 777 bytes fall across
        // packet borders as well.
        s.peer.setByteByByte(true, 0);
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        QCOMPARE(readAll(*r, 777), pattern(10000));
    }

    void linkLostInTheMiddle() {
        Session s(65535, 1024);
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), pattern(20000)));
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        // Armed after the object is opened, so the loss hits the reading. With at most 1018 bytes
        // in a response, 20000 bytes need at least 20, so the link goes well before the end.
        s.peer.closeAfterResponses(2);
        QVERIFY_THROWS_EXCEPTION(Platform::Exception, readAll(*r, 65536));
        // Checked before Dispose: the failed read must itself mark the transfer as over.
        QVERIFY(s.client->transferDone());
        r->Dispose(); // nothing to abort, nothing raised
    }

    // A response whose header runs past its packet is refused as malformed, and the packet is
    // consumed whole: the following exchange reads its own response.
    void malformedResponseKeepsTheStreamInStep() {
        Session s(65535, 1024);
        QVERIFY(writeFile(s.path(QStringLiteral("f.bin")), QByteArray("fine")));
        // The code is 0xA0, Success, so only the header's length makes the response unacceptable.
        s.peer.enqueue(ObexResponse::headerLongerThanPacket(0xA0));
        // The error comes from openForRead because opening already sends the first GET and parses
        // its response.
        QVERIFY_THROWS_EXCEPTION(Platform::FormatException, s.client->openForRead(none, named(QStringLiteral("f.bin"))));
        QVERIFY(s.client->transferDone());
        // Leftover bytes of the bad packet would be read as the start of this response and spoil
        // it.
        auto r = s.client->openForRead(none, named(QStringLiteral("f.bin")));
        QCOMPARE(readAll(*r, 100), QByteArray("fine"));
    }

    void deleteAndDisconnect() {
        Session s(65535, 65535);
        QVERIFY(writeFile(s.path(QStringLiteral("gone.txt")), QByteArray("x")));
        // In OBEX a PUT with a Name and no body deletes the named object. Header 0x01 is that
        // Name.
        const auto res = s.client->session()->put(none, true, true,
                                                  {Corvane::LIB::Bluetooth::OBEX::OBEX_Header(0x01, QStringLiteral("gone.txt"))});
        s.client->checkResponse(res, "delete");
        QVERIFY(!QFile::exists(s.path(QStringLiteral("gone.txt"))));
        s.client->disconnect(none);
        QVERIFY(!s.client->isConnected());
        // 0x81 is DISCONNECT, and it must be the last packet the peer saw.
        QCOMPARE(s.peer.requests().last().opcode(), quint8(0x81));
        // DISCONNECT ends the OBEX session but the link is a separate matter: the peer is expected
        // to see its connection close once the client is disposed of.
        s.client->Dispose();
        QVERIFY(s.peer.waitForClosedConnections(1));
    }
};

// Guiless means a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ClientStreamsPeerTest)
#include "ClientStreams_peer_test.moc"
