/*
 * Pins down the text form of service identifiers: what is accepted, how it is normalised and how a
 * bad one is explained. Two tables drive most of it, one of good texts with the parts they must
 * parse into, one of bad texts with a fragment of the expected message. Parsing a good text gives
 * its canonical form, which must parse back to an equal identifier. For bad ones, the throwing and
 * the non-throwing parser must give the same message.
 */
#include "Platform/Bluetooth/RfcommServiceId.h"
#include "Platform/Bluetooth/ServiceIdentifier.h"
#include "Platform/Errors.h"
#include "support/ErrorText.h"

#include <QtTest>

using Platform::Bluetooth::RfcommServiceId;
using Platform::Bluetooth::ServiceIdentifier;
using Kind = ServiceIdentifier::Kind;

class ServiceIdentifierTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serviceIdsAreTheBluetoothBaseUuids() {
        // The short id fills the first group of the Bluetooth base UUID, padded to eight digits:
        // 0x1106 becomes 00001106, and the other groups stay the same.
        QCOMPARE(RfcommServiceId::ObexFileTransfer().Uuid(), QUuid(QStringLiteral("{00001106-0000-1000-8000-00805f9b34fb}")));
        QCOMPARE(RfcommServiceId::ObexObjectPush().Uuid(), QUuid(QStringLiteral("{00001105-0000-1000-8000-00805f9b34fb}")));
        // The text forms differ in case: the full UUID is in lower case without braces, the short
        // id in upper case.
        QCOMPARE(RfcommServiceId::PhoneBookAccessPse().UuidText(), QStringLiteral("0000112f-0000-1000-8000-00805f9b34fb"));
        QCOMPARE(RfcommServiceId::PhoneBookAccessPse().AsShortId(), 0x112Fu);
        QCOMPARE(RfcommServiceId::PhoneBookAccessPse().ShortIdText(), QStringLiteral("112F"));
        QVERIFY(RfcommServiceId::FromShortId(0x1106) == RfcommServiceId::ObexFileTransfer());
        QVERIFY(!(RfcommServiceId::ObexObjectPush() == RfcommServiceId::ObexFileTransfer()));
    }

    // The values of a row are matched to the columns by position, and their types must agree
    // exactly. That is why the short ids carry a "u" and the addresses "ull".
    void parsesGoodIdentifiers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<uint>("shortId");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<quint64>("address");

        const QString fb = QStringLiteral("obex-rfcomm://AA:BB:CC:DD:EE:FF/1106");
        QTest::newRow("rfcomm") << fb << Kind::Rfcomm << "AA:BB:CC:DD:EE:FF" << 0 << 0x1106u << fb << 0xAABBCCDDEEFFull;
        // Hex digits come out in upper case, in the host as in the canonical text. The address is
        // the six pairs read as one number: 00:1A:7D:DA:71:13 gives 0x001A7DDA7113.
        QTest::newRow("rfcomm lower case") << "obex-rfcomm://00:1a:7d:da:71:13/1105" << Kind::Rfcomm
                                           << "00:1A:7D:DA:71:13" << 0 << 0x1105u
                                           << "obex-rfcomm://00:1A:7D:DA:71:13/1105" << 0x001A7DDA7113ull;
        // The channel is reported as the port, 5 here and 0 when none is given. It stays in the
        // canonical text but is part of neither the host nor the address.
        QTest::newRow("rfcomm channel") << "obex-rfcomm://00:1A:7D:DA:71:13:5/112f" << Kind::Rfcomm
                                        << "00:1A:7D:DA:71:13" << 5 << 0x112Fu
                                        << "obex-rfcomm://00:1A:7D:DA:71:13:5/112F" << 0x001A7DDA7113ull;
        QTest::newRow("rfcomm channel 30") << "obex-rfcomm://00:1A:7D:DA:71:13:30/1106" << Kind::Rfcomm
                                           << "00:1A:7D:DA:71:13" << 30 << 0x1106u
                                           << "obex-rfcomm://00:1A:7D:DA:71:13:30/1106" << 0x001A7DDA7113ull;
        const QString tcp = QStringLiteral("obex-tcp://127.0.0.1:650/1106");
        // An IPv4 endpoint's stand-in address is the address above the port.
        QTest::newRow("tcp") << tcp << Kind::Tcp << "127.0.0.1" << 650 << 0x1106u << tcp << 0x7F000001028Aull;
        // A named or IPv6 endpoint's is the FNV-1a hash of the canonical "host:port".
        QTest::newRow("tcp name") << "obex-tcp://LocalHost:6500/112F" << Kind::Tcp << "localhost" << 6500 << 0x112Fu
                                  << "obex-tcp://localhost:6500/112F" << 0x053EC95D2EAB087Dull;
        // The long IPv6 form is shortened to ::1. Host() has no brackets, while the canonical text
        // keeps them to set the address apart from the port. 65535 is the highest port allowed.
        QTest::newRow("tcp ipv6") << "obex-tcp://[0:0:0:0:0:0:0:1]:65535/1105" << Kind::Tcp << "::1" << 65535
                                  << 0x1105u << "obex-tcp://[::1]:65535/1105"
                                  << 0x69E8DDF4CB2C01CEull;
    }

    void parsesGoodIdentifiers() {
        QFETCH(QString, text);
        QFETCH(Kind, kind);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(uint, shortId);
        QFETCH(QString, canonical);
        QFETCH(quint64, address);
        const ServiceIdentifier id = ServiceIdentifier::Parse(text);
        QCOMPARE(id.kind(), kind);
        QCOMPARE(id.Host(), host);
        // QCOMPARE needs the same type on both sides, hence the conversions here and for the
        // address.
        QCOMPARE(int(id.Port()), port);
        QCOMPARE(id.ServiceId().AsShortId(), shortId);
        QCOMPARE(id.Text(), canonical);
        QCOMPARE(quint64(id.BluetoothAddress()), address);
        // The canonical text must parse again, and to an equal identifier, so it can be stored and
        // read back.
        QVERIFY(ServiceIdentifier::Parse(id.Text()) == id);
    }

    void endpointNames() {
        QCOMPARE(ServiceIdentifier::Parse(QStringLiteral("obex-tcp://127.0.0.1:650/1106")).HostAndPort(),
                 QStringLiteral("127.0.0.1:650"));
        QCOMPARE(ServiceIdentifier::Parse(QStringLiteral("obex-tcp://[::1]:650/1106")).HostAndPort(),
                 QStringLiteral("[::1]:650"));
        QVERIFY(ServiceIdentifier::Parse(QStringLiteral("obex-tcp://[::1]:650/1106")).BluetoothAddress() !=
                ServiceIdentifier::Parse(QStringLiteral("obex-tcp://[::1]:651/1106")).BluetoothAddress());
    }

    void refusesBadIdentifiers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        // These are fragments of the parser's messages, so rewording a message there means
        // changing them here. They also show which check refused a text, not just that one did.
        const QString forms = QStringLiteral("expected obex-rfcomm://");
        const QString address = QStringLiteral("six pairs of hex digits");
        const QString channel = QStringLiteral("channel after the device address must be a number from 1 to 30");
        const QString service = QStringLiteral("must be 1105 (Object Push), 1106 (Folder Browsing) or 112F");
        const QString port = QStringLiteral("port must be a number from 1 to 65535");
        const QString host = QStringLiteral("host must be an IPv4 address");
        QTest::newRow("empty") << "" << forms;
        QTest::newRow("other scheme") << "http://AA:BB:CC:DD:EE:FF/1106" << forms;
        // The scheme is compared exactly and from the first character, unlike the hex digits and
        // host names, whose case is normalised.
        QTest::newRow("scheme case") << "OBEX-RFCOMM://AA:BB:CC:DD:EE:FF/1106" << forms;
        QTest::newRow("leading blank") << " obex-rfcomm://AA:BB:CC:DD:EE:FF/1106" << forms;
        QTest::newRow("no service") << "obex-rfcomm://AA:BB:CC:DD:EE:FF" << "service id is missing";
        QTest::newRow("unknown service") << "obex-rfcomm://AA:BB:CC:DD:EE:FF/1101" << service;
        // The service must be the whole known id: 11060 merely begins with 1106, and 106 lacks a
        // digit.
        QTest::newRow("long service") << "obex-rfcomm://AA:BB:CC:DD:EE:FF/11060" << service;
        QTest::newRow("short service") << "obex-rfcomm://AA:BB:CC:DD:EE:FF/106" << service;
        QTest::newRow("hex prefix") << "obex-rfcomm://AA:BB:CC:DD:EE:FF/0x1106" << service;
        // Whatever follows the slash after the address belongs to the service id, so a further
        // slash, a query or a trailing blank makes it unknown.
        QTest::newRow("second segment") << "obex-rfcomm://AA:BB:CC:DD:EE:FF/1106/" << service;
        QTest::newRow("query") << "obex-rfcomm://AA:BB:CC:DD:EE:FF/1106?x=1" << service;
        QTest::newRow("trailing blank") << "obex-tcp://127.0.0.1:650/1106 " << service;
        QTest::newRow("five groups") << "obex-rfcomm://AA:BB:CC:DD:EE/1106" << address;
        QTest::newRow("not hex") << "obex-rfcomm://AA:BB:CC:DD:EE:FG/1106" << address;
        QTest::newRow("dashes") << "obex-rfcomm://AA-BB-CC-DD-EE-FF/1106" << address;
        QTest::newRow("long group") << "obex-rfcomm://AA:BB:CC:DD:EE:FFF/1106" << address;
        // An explicit channel 0 is refused, although Port() returns 0 for an identifier without a
        // channel. Together with the good row for 30, the next row fixes the upper limit.
        QTest::newRow("channel 0") << "obex-rfcomm://AA:BB:CC:DD:EE:FF:0/1106" << channel;
        QTest::newRow("channel 31") << "obex-rfcomm://AA:BB:CC:DD:EE:FF:31/1106" << channel;
        QTest::newRow("channel text") << "obex-rfcomm://AA:BB:CC:DD:EE:FF:5x/1106" << channel;
        QTest::newRow("channel empty") << "obex-rfcomm://AA:BB:CC:DD:EE:FF:/1106" << channel;
        QTest::newRow("no port") << "obex-tcp://127.0.0.1/1106" << "port is missing";
        QTest::newRow("port 0") << "obex-tcp://127.0.0.1:0/1106" << port;
        QTest::newRow("port too big") << "obex-tcp://127.0.0.1:65536/1106" << port;
        // Common number conversions accept a leading plus sign, so the parser has to insist on
        // digits.
        QTest::newRow("port sign") << "obex-tcp://127.0.0.1:+650/1106" << port;
        QTest::newRow("empty host") << "obex-tcp://:650/1106" << host;
        QTest::newRow("user") << "obex-tcp://user@localhost:650/1106" << host;
        QTest::newRow("short ipv4") << "obex-tcp://127.1:650/1106" << host;
        QTest::newRow("ipv4 range") << "obex-tcp://256.0.0.1:650/1106" << host;
        // Without brackets the colons of the address cannot be told from the one before the port.
        QTest::newRow("bare ipv6") << "obex-tcp://::1:650/1106" << host;
        QTest::newRow("bad ipv6") << "obex-tcp://[::g]:650/1106" << host;
        QTest::newRow("hyphen label") << "obex-tcp://-bad.example:650/1106" << host;
        QTest::newRow("nul in host") << QStringLiteral("obex-tcp://127.0.0.1") + QChar(0) + QStringLiteral("x:650/1106")
                                     << host;
    }

    void refusesBadIdentifiers() {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const QString message = TestSupport::messageOf<Platform::FormatException>([&] { ServiceIdentifier::Parse(text); });
        // The message quotes the input unchanged, blanks included, and then gives the reason.
        QVERIFY2(message.startsWith(QStringLiteral("Invalid service identifier \"%1\": ").arg(text)), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QString error;
        QVERIFY(!ServiceIdentifier::TryParse(text, &error));
        // TryParse() reports through its second argument exactly what Parse() throws, so callers
        // can show either one.
        QCOMPARE(error, message);
    }
};

QTEST_GUILESS_MAIN(ServiceIdentifierTest)
#include "ServiceIdentifier_test.moc"
