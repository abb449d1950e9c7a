// The Object Push client end to end against the test peer's Object Push mode.
#include "LIB/Bluetooth/Client/BTOPPClient.h"
#include "support/ClientTransfers.h"
#include "support/ObjectPushMode.h"
#include "support/ProfilePeer.h"

#include <QtTest>

using namespace Corvane::LIB::Bluetooth::Client;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;

} // namespace

// QtTest runs each private slot as a test, and a slot whose name ends in _data feeds rows to its
// namesake. The client and peer are built anew for each row.
class BTOPPClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectWithoutTargetAndPush_data() {
        QTest::addColumn<int>("peerMax");
        QTest::addColumn<int>("size");
        QTest::newRow("one packet") << 0xFFFF << 200;
        QTest::newRow("many packets") << 600 << 20000;
        QTest::newRow("empty object") << 0xFFFF << 0;
    }

    void connectWithoutTargetAndPush() {
        QFETCH(int, peerMax);
        QFETCH(int, size);
        auto mode = std::make_shared<ObjectPushMode>();
        ProfilePeer<BTOPPClient> s(mode, quint16(peerMax));
        s.client->connect(none);
        QVERIFY(s.client->isConnected());
        // Seven bytes in all: opcode 80, length 0007, version 10, flags 00 and maximum packet
        // 8000, which is 32768. A Target header would make the packet longer, so this comparison
        // also proves that none was sent.
        QCOMPARE(s.peer.request(0).raw, QByteArray::fromHex("80000710008000"));

        QByteArray data = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\n";
        // The loop overshoots and the cut below makes the length exact. For size 0 the cut also
        // removes the opening lines, leaving an empty object.
        while (data.size() < size)
            data += "NOTE:" + QByteArray::number(data.size()) + "\r\n";
        data = data.left(size);
        TransferInfo info;
        info.name = QStringLiteral("John Doe.vcf");
        // The terminating zero is part of the value handed to the client; the peer's decoded type
        // is compared without it.
        info.type = QByteArrayLiteral("text/x-vcard") + '\0';
        info.len = uint64_t(data.size());
        auto w = s.client->openToWrite(none, info);
        writeAll(*w, data, 1000);
        // The transfer has to be closed before the peer's record and inbox are examined.
        w->Dispose();
        QVERIFY(s.client->transferDone());

        const QList<ObexIncoming> received = mode->received();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].name, QStringLiteral("John Doe.vcf"));
        QCOMPARE(received[0].type, std::optional<QString>(QStringLiteral("text/x-vcard")));
        // An empty object is expected to arrive with no length at all, not with a length of 0.
        QCOMPARE(received[0].length, size ? std::optional<quint32>(quint32(size)) : std::nullopt);
        QCOMPARE(received[0].data, data);
        QCOMPARE(readFile(mode->inbox() + QStringLiteral("/John Doe.vcf")), data);

        s.client->disconnect(none);
        QVERIFY(!s.client->isConnected());
    }
};

QTEST_GUILESS_MAIN(BTOPPClientTest)
#include "BTOPPClient_test.moc"
