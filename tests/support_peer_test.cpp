// The scriptable OBEX test peer, used over raw sockets: how a test scripts it, reads what it
// received and makes it misbehave.
#include <QtTest>

#include "support/ObexTestPeer.h"
#include "support/RawObexClient.h"

using namespace TestSupport;

namespace {
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }
// fromHex skips the space, which only sets the last field apart. The length 0007 counts the whole
// packet, opcode included.
const QByteArray kConnect = hex("8000071000 8000"); // CONNECT, version 1.0, flags 0, maximum 32768
} // namespace

class SupportPeerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A text header holds big-endian UTF-16 with a closing zero: ab takes 3 bytes of ID and
    // length, 4 of text and 2 of zero, so 9. Empty text still has the zero (5), while no text is
    // the bare header (3). The Connection ID has a fixed four-byte value and therefore no length
    // field.
    void wireEncodesHeadersByKind_data() {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("name ab") << ObexHeader::text(Obex::Name, QStringLiteral("ab")).encode() << hex("010009006100620000");
        QTest::newRow("empty name") << ObexHeader::text(Obex::Name, QString()).encode() << hex("0100050000");
        QTest::newRow("no name") << ObexHeader::text(Obex::Name, std::nullopt).encode() << hex("010003");
        QTest::newRow("connection id") << ObexHeader::u32(Obex::ConnectionId, 42).encode() << hex("CB0000002A");
        QTest::newRow("empty body") << ObexHeader::bytes(Obex::Body, {}).encode() << hex("480003");
        // 000C is 12: three bytes of code and length, four of CONNECT fields (0400 is the maximum
        // of 1024) and five of Connection ID.
        QTest::newRow("connect response")
            << ObexResponse::connect(Obex::Success, 1024, {ObexHeader::u32(Obex::ConnectionId, 42)}).encode()
            << hex("A0000C10000400CB0000002A");
    }
    void wireEncodesHeadersByKind() {
        QFETCH(QByteArray, encoded);
        QFETCH(QByteArray, expected);
        // Compared as spaced hex, so a failure prints bytes that can be read.
        QCOMPARE(encoded.toHex(' '), expected.toHex(' '));
    }

    void wireDecodesRequests_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("wellFormed");
        QTest::addColumn<int>("headerCount");
        // The length 000F covers 3 bytes of packet start, 5 of Connection ID and 7 of Name.
        QTest::newRow("get with id and name") << hex("83000FCB0000000101000700610000") << true << 2;
        // The two bytes 02 00 after the length are flags and constants, not a header; the decoder
        // must know from the opcode to step over them.
        QTest::newRow("setpath extra") << hex("8500080200010003") << true << 1;
        QTest::newRow("continuation") << hex("830003") << true << 0;
        // The packet is 6 bytes long, but its header claims FFFF.
        QTest::newRow("header past packet") << hex("82000649FFFF") << false << 0;
        QTest::newRow("odd text") << hex("83000701000400AA") << false << 0;
        QTest::newRow("length below 3") << hex("830002") << false << 0;
    }
    void wireDecodesRequests() {
        QFETCH(QByteArray, raw);
        QFETCH(bool, wellFormed);
        QFETCH(int, headerCount);
        ObexPacket packet;
        QString error;
        QCOMPARE(ObexWire::decodeRequest(raw, &packet, &error), wellFormed);
        if (wellFormed)
            QCOMPARE(packet.headers.size(), headerCount);
        else
            QVERIFY(!error.isEmpty());
    }

    void scriptedExchangeIsRecorded() {
        ObexTestPeer peer;
        // Queued responses are handed out in order, one for each request, so the CONNECT answer
        // goes in first.
        peer.enqueue(ObexResponse::connect(Obex::Success, 1024, {ObexHeader::u32(Obex::ConnectionId, 42)}));
        peer.enqueue(ObexResponse::make(Obex::Success, {ObexHeader::bytes(Obex::EndOfBody, "hello")}));
        RawObexClient client(peer.port());
        QVERIFY(client.isOpen());
        QCOMPARE(client.exchange(kConnect), hex("A0000C10000400CB0000002A"));
        const QByteArray get = hex("83000FCB0000002A01000700610000");
        // 000B is 11: three bytes of code and length, three of header start and the five of hello.
        QCOMPARE(client.exchange(get), hex("A0000B490008") + "hello");
        QVERIFY(peer.waitForRequests(2));
        const QList<ObexRequest> seen = peer.requests();
        QCOMPARE(seen[0].raw, kConnect);
        // The CONNECT fields are kept apart from the headers: version 10, flags 00, maximum 8000.
        QCOMPARE(seen[0].packet.extra, hex("10008000"));
        QCOMPARE(seen[1].opcode(), Obex::GetFinal);
        QCOMPARE(seen[1].find(Obex::ConnectionId)->u32Value(), 42u);
        QCOMPARE(seen[1].packet.name(), std::optional<QString>(QStringLiteral("a")));
        QVERIFY(seen[1].wellFormed);
    }

    void handlerAnswersOverSocketpair() {
        ObexTestPeer peer(ObexTestPeer::Transport::SocketPair);
        // A socket pair has no listener, so there is no port to give.
        QCOMPARE(peer.port(), quint16(0));
        // The return type is spelled out because the two returns have different types, a response
        // and nullopt, and could not be deduced.
        peer.setHandler([](const ObexRequest &request, const ObexPeerSession &session) -> std::optional<ObexResponse> {
            if (request.opcode() == Obex::SetPath)
                return ObexResponse::make(request.packet.extra == hex("0200") ? Obex::Success : Obex::NotFound);
            return std::nullopt; // falls through to the default answer
        });
        RawObexClient client = RawObexClient::adopt(peer.takeClientFd());
        // The descriptor is handed out once; after that the client owns it and a second call gives
        // -1.
        QCOMPARE(peer.takeClientFd(), -1);
        QCOMPARE(client.exchange(kConnect), hex("A000071000FFFF")); // default CONNECT answer
        // Extra bytes 0200 match the handler's comparison and give success; the next request has
        // 0300 and gets C4, not found.
        QCOMPARE(client.exchange(hex("8500080200010003")), hex("A00003"));
        QCOMPARE(client.exchange(hex("8500050300")), hex("C40003"));
        QCOMPARE(client.exchange(hex("830003")), hex("D10003")); // unscripted: NOT IMPLEMENTED
        client.close();
        QVERIFY(peer.waitForClosedConnections(1));
    }

    void malformedRequestIsRecordedAndAnswered() {
        ObexTestPeer peer;
        peer.enqueue(ObexResponse::make(Obex::BadRequest));
        RawObexClient client(peer.port());
        // The packet length is right, so the peer can read the request whole; it is the header
        // inside that runs past the end.
        QCOMPARE(client.exchange(hex("82000649FFFF")), hex("C00003"));
        const ObexRequest seen = peer.request(0);
        QVERIFY(!seen.wellFormed);
        QCOMPARE(seen.opcode(), Obex::PutFinal);
        QCOMPARE(seen.raw, hex("82000649FFFF"));
    }

    void byteByByteDeliversTheSamePacket() {
        ObexTestPeer peer;
        peer.setByteByByte(true, 100);
        peer.enqueue(ObexResponse::connect(Obex::Success, 4096, {ObexHeader::u32(Obex::ConnectionId, 7)}));
        RawObexClient client(peer.port());
        // The client has to gather the pieces until the 12 bytes promised by 000C are there.
        QCOMPARE(client.exchange(kConnect), hex("A0000C10001000CB00000007"));
    }

    void truncatedPacketThenClose() {
        ObexTestPeer peer;
        // The whole response would be 12 bytes, A0 000C 48 0009 and abcdef. The first five are
        // sent, so the length still promises seven more.
        peer.enqueue(ObexResponse::truncated(ObexResponse::make(Obex::Success, {ObexHeader::bytes(Obex::Body, "abcdef")}), 5));
        RawObexClient client(peer.port());
        QVERIFY(client.send(hex("830003")));
        QByteArray partial;
        // An incomplete packet is never returned as a packet; the bytes that did arrive go to
        // partial.
        QVERIFY(client.readPacket(5000, &partial).isEmpty());
        QCOMPARE(partial, hex("A0000C4800"));
        QVERIFY(peer.waitForClosedConnections(1));
    }

    void headerLongerThanItsPacket() {
        ObexTestPeer peer;
        peer.enqueue(ObexResponse::headerLongerThanPacket());
        RawObexClient client(peer.port());
        const QByteArray answer = client.exchange(hex("830003"));
        // The packet length 9 is true, so exchange returns normally. The body header claims 0010,
        // 16 bytes, where 6 are left, and that is what decoding must refuse.
        QCOMPARE(answer, hex("A00009480010") + "abc");
        ObexPacket packet;
        QString error;
        QVERIFY(!ObexWire::decodeResponse(answer, 0, &packet, &error));
    }

    void closeMidTransferAfterResponses() {
        ObexTestPeer peer;
        peer.closeAfterResponses(2);
        peer.enqueue(ObexResponse::make(Obex::Continue));
        peer.enqueue(ObexResponse::make(Obex::Continue));
        RawObexClient client(peer.port());
        QCOMPARE(client.exchange(hex("020006480003")), hex("900003"));
        QCOMPARE(client.exchange(hex("020006480003")), hex("900003"));
        // An empty result means the connection closed without an answer.
        QVERIFY(client.exchange(hex("020006480003")).isEmpty());
        QVERIFY(peer.waitForClosedConnections(1));
        QCOMPARE(peer.requestCount(), 3); // the third request was received, never answered
        // The listener accepts the next connection.
        RawObexClient again(peer.port());
        QCOMPARE(again.exchange(kConnect).left(1), hex("A0"));
        QCOMPARE(peer.connectionCount(), 2);
        // Requests are numbered on across connections, so index 3 is the first of the second
        // connection, whose own index is 1.
        QCOMPARE(peer.request(3).connection, 1);
    }

    void failNextMatchesTheOpcode() {
        ObexTestPeer peer;
        peer.failNext(Obex::Forbidden, Obex::Put); // a non-final PUT gets the error
        peer.setHandler([](const ObexRequest &, const ObexPeerSession &) { return ObexResponse::make(Obex::Continue); });
        RawObexClient client(peer.port());
        // A GET does not match, so it gets the handler's answer and leaves the planned failure
        // waiting.
        QCOMPARE(client.exchange(hex("830003")), hex("900003"));
        // The first PUT takes the failure, ahead of the handler, and uses it up; the same packet
        // sent again gets Continue.
        QCOMPARE(client.exchange(hex("020006480003")), hex("C30003"));
        QCOMPARE(client.exchange(hex("020006480003")), hex("900003"));
    }

    void silenceKeepsTheConnectionOpenUntilTheClientLeaves() {
        ObexTestPeer peer;
        peer.enqueue(ObexResponse::silence());
        RawObexClient client(peer.port());
        QByteArray partial;
        QVERIFY(client.send(kConnect));
        // Nothing may arrive within 300 milliseconds, not even part of a packet.
        QVERIFY(client.readPacket(300, &partial).isEmpty());
        QVERIFY(partial.isEmpty());
        QVERIFY(client.send(hex("830003"))); // read by nobody, answered never
        // Expects the wait to run out: the connection must still be open after 100 milliseconds.
        QVERIFY(!peer.waitForClosedConnections(1, 100));
        QCOMPARE(peer.requestCount(), 1);
        client.close();
        QVERIFY(peer.waitForClosedConnections(1));
        // And a silent connection does not keep the peer from stopping.
        ObexTestPeer quiet;
        quiet.enqueue(ObexResponse::silence());
        RawObexClient waiting(quiet.port());
        QVERIFY(waiting.send(kConnect));
        // Makes sure the peer is already in its silence when it is stopped, and not still waiting
        // for the request.
        QVERIFY(quiet.waitForRequests(1));
        quiet.stop();
        QVERIFY(waiting.waitForClose());
    }

    void stopWakesABlockedClientAndNeverHangs() {
        ObexTestPeer peer;
        // Never reached in this test, because the single byte sent below does not make a complete
        // request.
        peer.setHandler([](const ObexRequest &, const ObexPeerSession &) { return ObexResponse::closeConnection(); });
        RawObexClient client(peer.port());
        QVERIFY(client.send(hex("80")));          // the peer now waits for the rest of the packet
        QElapsedTimer timer;
        timer.start();
        peer.stop();
        // A second stop must do nothing and return.
        peer.stop();
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(client.waitForClose());
        // A peer that never saw a client, destroyed at once.
        ObexTestPeer idle(ObexTestPeer::Transport::SocketPair);
    }
};

QTEST_GUILESS_MAIN(SupportPeerTest)
#include "support_peer_test.moc"
