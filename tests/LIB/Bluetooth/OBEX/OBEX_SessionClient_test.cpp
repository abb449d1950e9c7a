/*
 * Drives an OBEX client session against a scripted wire and checks the exact bytes it sends and
 * the state it keeps. A test queues the peer's answer with respond(), makes the call, then takes
 * the sent bytes with sent() or sentHex() and compares them. The answer must be queued first,
 * because a call writes its request and reads the reply before it returns. Connected state,
 * Connection ID and the peer's packet limit live in the session, so the order of calls within a
 * test matters.
 */
#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "LIB/Bluetooth/OBEX/OBEX_SessionClient.h"
#include "Platform/Errors.h"
#include "support/ErrorText.h"
#include "support/SocketWire.h"

#include <QtTest>

using namespace Corvane::LIB::Bluetooth::OBEX;
using TestSupport::messageOf;
using TestSupport::SocketWire;

namespace {

const Platform::CancellationToken none;

// Just drops the spaces: the result is still hex text, not decoded bytes, in the letter case it
// was written in. Expectations are therefore lowered with toLower() before they meet sentHex().
QByteArray hex(const char *text) { return QByteArray(text).replace(' ', ""); }

// On the wire this header is 01 0007 0061 0000: 3 bytes of prefix, then the letter and a
// terminator of 2 bytes each, 7 in all.
OBEX_HeaderList nameA() { return {OBEX_Header(OBEX_Constants::HID_NAME, QStringLiteral("a"))}; }

// A session connected with Connection ID 42.
void connect42(SocketWire &wire, OBEX_SessionClient &s) {
    // Length 000C is 12: 7 bytes of fixed CONNECT fields and 5 of Connection ID header, where
    // 0000002A is 42.
    wire.respond("A0 000C 10 00 0400 CB 0000002A");
    QVERIFY(s.connect(none, 32768)->isSuccess());
    // Takes the CONNECT bytes off the wire, so that the next comparison sees just the request
    // under test.
    wire.sent();
}

} // namespace

class OBEX_SessionClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectRequests_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("target");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("32768, no headers") << 32768 << false << hex("80 0007 10 00 8000");
        // The header is 3 + 16 = 19 bytes (0013) and the packet 7 + 19 = 26 (001A).
        QTest::newRow("with target") << 32768 << true
                                     << hex("80 001A 10 00 8000 46 0013 F9EC7BC4953C11D2984E525400DC9E09");
        QTest::newRow("65535") << 65535 << false << hex("80 0007 10 00 FFFF");
        // No peer is offered less than the smallest packet OBEX allows.
        QTest::newRow("0 clamped") << 0 << false << hex("80 0007 10 00 00FF");
        QTest::newRow("254 clamped") << 254 << false << hex("80 0007 10 00 00FF");
        QTest::newRow("255 kept") << 255 << false << hex("80 0007 10 00 00FF");
    }

    void connectRequests() {
        QFETCH(int, maximum);
        QFETCH(bool, target);
        QFETCH(QByteArray, request);
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        wire.respond("A0 0007 10 00 0400");
        OBEX_HeaderList headers;
        if (target)
            headers.emplace_back(OBEX_Header(OBEX_Constants::HID_TARGET, QByteArray::fromHex("F9EC7BC4953C11D2984E525400DC9E09")));
        s.connect(none, uint16_t(maximum), headers);
        QCOMPARE(wire.sentHex(), request.toLower());
        QVERIFY(s.isConnected());
        QVERIFY(!s.connectionId().has_value()); // a Success without one holds none
    }

    // One session serves the whole table, so the rows build on each other. The Connection ID goes
    // in the first packet of an operation: the continuing get and the later put leave it out.
    // Disconnect has to stay last, since it clears the state the other rows need.
    void connectionIdLeadsLaterRequests() {
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        connect42(wire, s);
        QVERIFY(s.isConnected());
        QCOMPARE(s.connectionId()->intValue(), 42u);

        // The last flag of put sets the high bit of the opcode (02 becomes 82), and setpath packs
        // its two flags in one byte: true, true gives 03 and false, false gives 00. Lengths count
        // the whole packet, so the first get is 3 + 5 + 7 = 15 (000F).
        const struct {
            const char *name;
            std::function<void()> call;
            const char *request;
        } table[] = {
            {"first get", [&] { s.get(none, true, nameA()); }, "83 000F CB 0000002A 01 0007 0061 0000"},
            {"continuation get", [&] { s.get(none, false); }, "83 0003"},
            {"first put", [&] { s.put(none, true, false); }, "02 0008 CB 0000002A"},
            {"later put", [&] { s.put(none, false, true); }, "82 0003"},
            {"setpath", [&] { s.setpath(none, true, true); }, "85 000A 03 00 CB 0000002A"},
            {"setpath create", [&] { s.setpath(none, false, false, nameA()); }, "85 0011 00 00 CB 0000002A 01 0007 0061 0000"},
            {"abort", [&] { s.abort(none); }, "FF 0008 CB 0000002A"},
            {"disconnect", [&] { s.disconnect(none); }, "81 0008 CB 0000002A"},
        };
        for (const auto &row : table) {
            // Each call reads one answer, so each row queues its own.
            wire.respond("A0 0003");
            row.call();
            QVERIFY2(wire.sentHex() == hex(row.request).toLower(), row.name);
        }
        QVERIFY(!s.isConnected());
        QVERIFY(!s.connectionId().has_value());
    }

    // A Continue answer (90) is handed back to the caller as a normal result.
    void firstGetWithConnectionIdOne() {
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        wire.respond("A0 000C 10 00 0400 CB 00000001");
        s.connect(none, 32768);
        wire.sent();
        wire.respond("90 0003");
        QVERIFY(s.get(none, true, nameA())->isContinue());
        QCOMPARE(wire.sentHex(), hex("83000FCB00000001010007006100 00").toLower());
    }

    // A header list holds optional entries; one without a value adds no bytes, so the packet keeps
    // its bare length of 7.
    void emptyHeaderSlotsAreSkipped() {
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        wire.respond("A0 0007 10 00 0400");
        s.connect(none, 32768, {std::nullopt});
        QCOMPARE(wire.sentHex(), hex("80 0007 10 00 8000").toLower());
    }

    // An empty message marks an answer that must be accepted. The version is shown as two hex
    // digits (11, 00), the size in decimal (00FE becomes 254).
    void connectChecks_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("message");
        QTest::newRow("version 11") << hex("A0 0007 11 00 0400")
                                    << "OBEX_SessionClient::connect - Invalid OBEX version found on remote side (11).";
        QTest::newRow("version 0") << hex("A0 0007 00 00 0400")
                                   << "OBEX_SessionClient::connect - Invalid OBEX version found on remote side (00).";
        QTest::newRow("maximum 254") << hex("A0 0007 10 00 00FE")
                                     << "OBEX_SessionClient::connect - Server maximum receive buffer size too small (254 bytes).";
        // The fields are judged before the code.
        QTest::newRow("refusal with bad fields") << hex("C3 0007 10 00 0010")
                                                 << "OBEX_SessionClient::connect - Server maximum receive buffer size too small (16 bytes).";
        // 255 is the smallest packet OBEX allows, so a legal maximum.
        QTest::newRow("maximum 255") << hex("A0 0007 10 00 00FF") << QString();
        // Here the whole value sits in the high byte, so a swapped byte order would read 1 and be
        // refused.
        QTest::newRow("maximum 256") << hex("A0 0007 10 00 0100") << QString();
    }

    void connectChecks() {
        QFETCH(QByteArray, response);
        QFETCH(QString, message);
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        wire.respond(response);
        if (message.isEmpty()) {
            QVERIFY(s.connect(none, 32768)->isSuccess());
            QVERIFY(s.isConnected());
            return;
        }
        try {
            s.connect(none, 32768);
            QFAIL("no error");
        } catch (const Platform::Exception &e) {
            // The catch also takes derived types, so the exact kind is checked by name.
            QCOMPARE(e.kindName(), QStringLiteral("Exception")); // a general error
            QCOMPARE(e.message(), message);
        }
        QVERIFY(!s.isConnected());
    }

    // No request is longer than the peer takes: 255 bytes before its CONNECT response, then what
    // that response gives, and 255 again once disconnected. A request that does not fit is refused
    // with nothing sent.
    void requestsFitThePeersMaximum() {
        const auto bytes = [](uint8_t hid, int n) { return OBEX_HeaderList{OBEX_Header(hid, QByteArray(n, 'x'))}; };
        const auto refused = [](const char *op, int size, int max) {
            return QStringLiteral("OBEX_SessionClient::%1 - Request packet of %2 bytes is longer than the device's maximum "
                                  "packet length of %3 bytes.")
                .arg(QLatin1String(op))
                .arg(size)
                .arg(max);
        };
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        QCOMPARE(s.peerMaxPacket(), uint16_t(255));
        // 7 fixed bytes + 3 of header prefix + 246 = 256, one over the limit that holds before the
        // peer has named its own; 245 below gives exactly 255.
        QCOMPARE(messageOf<Platform::Exception>([&] { s.connect(none, 32768, bytes(OBEX_Constants::HID_TARGET, 246)); }),
                 refused("connect", 256, 255));
        QVERIFY(wire.sent().isEmpty());
        wire.respond("A0 000C 10 00 0100 CB 0000002A");
        s.connect(none, 32768, bytes(OBEX_Constants::HID_TARGET, 245));
        QCOMPARE(wire.sent().size(), 255);
        // 0100 in the answer is 256, which replaces the first limit.
        QCOMPARE(s.peerMaxPacket(), uint16_t(256));
        // 3 bytes for the opcode and length, 5 for the Connection ID, 3 for the Type header's prefix.
        QCOMPARE(messageOf<Platform::Exception>([&] { s.get(none, true, bytes(OBEX_Constants::HID_TYPE, 246)); }),
                 refused("get", 257, 256));
        QCOMPARE(messageOf<Platform::Exception>([&] { s.put(none, true, false, bytes(OBEX_Constants::HID_TYPE, 246)); }),
                 refused("put", 257, 256));
        QVERIFY(wire.sent().isEmpty());
        // A refused request costs neither the connection nor the Connection ID: the get below
        // still carries it, 3 + 5 + 3 + 245 = 256.
        QVERIFY(s.isConnected());
        wire.respond("A0 0003");
        s.get(none, true, bytes(OBEX_Constants::HID_TYPE, 245));
        QCOMPARE(wire.sent().size(), 256);
        wire.respond("A0 0003");
        s.disconnect(none);
        QCOMPARE(s.peerMaxPacket(), uint16_t(255));
    }

    // A refusal with valid fields is returned, not thrown, unlike the one with bad fields in
    // connectChecks. The Connection ID 7 it carries is not kept.
    void refusedConnectIsReturned() {
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        wire.respond("C3 000C 10 00 0400 CB 00000007");
        auto r = s.connect(none, 32768);
        QCOMPARE(r->opcode(), uint8_t(0xC3));
        QVERIFY(!s.isConnected());
        QVERIFY(!s.connectionId().has_value());
    }

    // With the peer gone the request still goes out, but no answer comes back and the call throws.
    // Connection and Connection ID are gone all the same, so they must be cleared after the write
    // and not wait for the reply.
    void disconnectEndsTheConnectionOnceWritten() {
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        connect42(wire, s);
        wire.hangUp();
        QVERIFY_THROWS_EXCEPTION(Platform::Exception, s.disconnect(none));
        QVERIFY(!s.isConnected());
        QVERIFY(!s.connectionId().has_value());
        QCOMPARE(wire.sentHex(), hex("81 0008 CB 0000002A").toLower());
    }

    // Walks one session through not yet connected, connected and disposed, with the error each
    // stage gives for a call that does not belong there.
    void stateChecks() {
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        QCOMPARE(messageOf<Platform::InvalidOperationException>([&] { s.get(none, true); }),
                 QStringLiteral("OBEX_SessionClient::get - OBEX session not connected."));
        // The names also go into the expected message, so they must match the method names.
        const struct {
            const char *name;
            std::function<void()> call;
        } needsConnection[] = {
            {"disconnect", [&] { s.disconnect(none); }}, {"put", [&] { s.put(none, true, true); }},
            {"setpath", [&] { s.setpath(none, false, true); }}, {"abort", [&] { s.abort(none); }},
        };
        for (const auto &row : needsConnection)
            QCOMPARE(messageOf<Platform::InvalidOperationException>(row.call),
                     QStringLiteral("OBEX_SessionClient::%1 - OBEX session not connected.").arg(QLatin1String(row.name)));
        QVERIFY(wire.sent().isEmpty());
        connect42(wire, s);
        QCOMPARE(messageOf<Platform::InvalidOperationException>([&] { s.connect(none, 32768); }),
                 QStringLiteral("OBEX_SessionClient::connect - OBEX session already established."));
        s.Dispose();
        s.Dispose();
        QVERIFY(s.isClosed());
        QVERIFY(!s.isConnected());
        // A disposed session is also unconnected, yet get names the disposal: that check has to
        // come before the connection check.
        for (const char *op : {"get", "connect"}) {
            QCOMPARE(messageOf<Platform::ObjectDisposedException>([&] {
                         if (QByteArray(op) == "get")
                             s.get(none, true);
                         else
                             s.connect(none, 32768);
                     }),
                     QStringLiteral("OBEX_SessionClient::%1 - OBEX session is disposed.").arg(QLatin1String(op)));
        }
    }

    void refusesAMissingSocket() {
        try {
            OBEX_SessionClient s(nullptr);
            QFAIL("no error");
        } catch (const Platform::ArgumentNullException &e) {
            QCOMPARE(e.paramName(), QStringLiteral("OBEX_Session::<ctor> - Input socket is null."));
        }
    }

    // The length field says 2, less than the 3 bytes of opcode and length themselves, so the
    // answer cannot be decoded. The error reaches the caller as it is, and the session stays
    // connected with its ID.
    void codecErrorsPassThroughAndLeaveTheState() {
        SocketWire wire;
        OBEX_SessionClient s(wire.client());
        connect42(wire, s);
        wire.respond("A0 0002");
        QVERIFY_THROWS_EXCEPTION(Platform::FormatException, s.get(none, true));
        QVERIFY(s.isConnected());
        QCOMPARE(s.connectionId()->intValue(), 42u);
    }

    // The socket is still reachable through the wire after the session is gone: sending throws and
    // receiving gives 0 bytes, the end of the stream.
    void disposeClosesTheStreams() {
        SocketWire wire;
        {
            OBEX_SessionClient s(wire.client());
            connect42(wire, s);
        } // destroyed without Dispose: disposes itself
        uint8_t b = 0;
        QVERIFY_THROWS_EXCEPTION(Platform::IOException, wire.client()->Send(&b, 1));
        QCOMPARE(wire.client()->Receive(&b, 1), size_t(0));
    }
};

QTEST_GUILESS_MAIN(OBEX_SessionClientTest)
#include "OBEX_SessionClient_test.moc"
