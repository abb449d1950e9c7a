/*
 * Exercises opening a connection from a parsed service identifier, and the errors when that fails.
 * TCP is tested against a real listener on the loopback interface, with bytes sent through. RFCOMM
 * is tested only for its failures, on machines that cannot open a Bluetooth socket: without a
 * channel in the identifier the connector asks SdpLookup for one, with a channel it goes straight
 * to the socket. The error texts are compared in detail because they show which of the two steps
 * failed.
 */
#include "Platform/Bluetooth/SdpLookup.h"
#include "Platform/Bluetooth/ServiceConnector.h"
#include "Platform/Errors.h"
#include "support/ErrorText.h"
#include "support/LoopbackListener.h"

#include <QtTest>
#include <bluetooth/bluetooth.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Platform::Bluetooth;
using Platform::IOException;

namespace {

// Why this machine cannot open Bluetooth sockets ("" when it can: then a look-up would really
// page the absent device and take its time).
QString whyNoBluetooth() {
    // The Bluetooth tests expect their messages to end with this very text, so the probe has to
    // fail for the same reason as the code under test.
    const int fd = ::socket(AF_BLUETOOTH, SOCK_SEQPACKET | SOCK_CLOEXEC, BTPROTO_L2CAP);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return QString();
}

} // namespace

class ServiceConnectorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectsOverTcp() {
        TestSupport::LoopbackListener listener;
        const auto id = ServiceIdentifier::Parse(QStringLiteral("obex-tcp://127.0.0.1:%1/1106").arg(listener.port()));
        // Connect() can return before accept() is called in this same thread, because the kernel
        // completes a TCP handshake for a listening socket by itself.
        const auto socket = ServiceConnector::Connect(id);
        QVERIFY(socket);
        const int peer = listener.accept();
        QVERIFY(peer >= 0);
        const uint8_t hello[] = {0x80, 0x00, 0x03};
        socket->Send(hello, sizeof hello);
        uint8_t got[3] = {};
        // TCP may deliver the bytes in pieces; MSG_WAITALL makes recv() wait for all three, so a
        // short first read cannot fail the test.
        QCOMPARE(::recv(peer, got, sizeof got, MSG_WAITALL), ssize_t(3));
        QCOMPARE(got[0], uint8_t(0x80));
        QCOMPARE(socket->RemoteHostName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(socket->RemoteServiceName(), QString::number(listener.port()));
        ::close(peer);
    }

    void aRefusedTcpConnectionSaysSo() {
        // The port is one on which nobody listens, so the loopback interface refuses at once
        // instead of timing out.
        const auto id = ServiceIdentifier::Parse(
            QStringLiteral("obex-tcp://127.0.0.1:%1/1106").arg(TestSupport::LoopbackListener::freePort()));
        const QString message = TestSupport::messageOf<IOException>([&] { ServiceConnector::Connect(id); });
        // The system's own error text has to survive into the exception message, whatever the
        // language of the machine.
        QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(ECONNREFUSED))), qPrintable(message));
    }

    void withoutBluetoothSdpFailsCleanly() {
        const QString reason = whyNoBluetooth();
        if (reason.isEmpty())
            QSKIP("this machine has Bluetooth");
        const QString message = TestSupport::messageOf<IOException>(
            [] { SdpLookup::RfcommChannel(QStringLiteral("00:1A:7D:DA:71:13"), RfcommServiceId::ObexFileTransfer()); });
        // The start names the service and the device, the end gives the system's reason; between
        // them the message may change freely.
        QVERIFY2(message.startsWith(QStringLiteral("SdpLookup::RfcommChannel - No RFCOMM channel for service 1106 on "
                                                   "00:1A:7D:DA:71:13: ")),
                 qPrintable(message));
        QVERIFY2(message.endsWith(reason), qPrintable(message));

        // The connect without a channel fails there; with one, in the socket.
        const QString viaSdp = TestSupport::messageOf<IOException>(
            [] { ServiceConnector::Connect(ServiceIdentifier::Parse(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:13/1105"))); });
        QVERIFY2(viaSdp.contains(QStringLiteral("No RFCOMM channel for service 1105")), qPrintable(viaSdp));
        const QString direct = TestSupport::messageOf<IOException>(
            [] { ServiceConnector::Connect(ServiceIdentifier::Parse(QStringLiteral("obex-rfcomm://00:1A:7D:DA:71:13:4/1105"))); });
        // The ":4" after the address is the channel, so no look-up is made and the message starts
        // with the socket's method, not with SdpLookup.
        QVERIFY2(direct.startsWith(QStringLiteral("StreamSocket::ConnectRfcomm - ")), qPrintable(direct));
        QVERIFY2(direct.endsWith(reason), qPrintable(direct));
    }

    void malformedInputIsRefused() {
        // The address has five groups instead of six. An ArgumentException rather than an
        // IOException is expected, with Bluetooth or without, so the address must be checked
        // before a socket is opened.
        QVERIFY(TestSupport::messageOf<Platform::ArgumentException>(
                    [] { SdpLookup::RfcommChannel(QStringLiteral("00:1A:7D:DA:71"), RfcommServiceId::ObexFileTransfer()); })
                    .contains(QStringLiteral("Invalid device address: 00:1A:7D:DA:71")));
        // A default-constructed identifier names no endpoint and has to be refused as an argument.
        QVERIFY(TestSupport::messageOf<Platform::ArgumentException>([] { ServiceConnector::Connect(ServiceIdentifier()); })
                    .contains(QStringLiteral("empty")));
    }
};

QTEST_GUILESS_MAIN(ServiceConnectorTest)
#include "ServiceConnector_test.moc"
