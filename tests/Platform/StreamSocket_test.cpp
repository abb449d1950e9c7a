/*
 * Runs StreamSocket against a real far end: the two ends of CreatePair in most cases, a loopback
 * TCP listener in the others. Where one side has to block while the other acts, one of them moves
 * to a second thread, which is joined before the case ends. Failures are expected as Platform
 * exceptions, an orderly end of the stream as a receive of zero bytes. Each case makes its own
 * sockets, so none relies on another having run.
 */
#include "Platform/Errors.h"
#include "Platform/StreamSocket.h"
#include "support/LoopbackListener.h"

#include <QtTest>
#include <chrono>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Platform::StreamSocket;

using Listener = TestSupport::LoopbackListener;

class StreamSocketTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pairCarriesBytesBothWays() {
        auto [a, b] = StreamSocket::CreatePair();
        const uint8_t out[] = {1, 2, 3};
        a->Send(out, 3);
        uint8_t in[8];
        // The buffer has room for 8 bytes, so Receive must return the 3 that are there and not
        // wait to fill it.
        QCOMPARE(b->Receive(in, sizeof in), size_t(3));
        QCOMPARE(in[2], uint8_t(3));
        b->OutputStream()->Write(out, 2);
        QCOMPARE(a->InputStream()->Read(in, sizeof in), size_t(2));
        // The ends of a pair have no network peer, so the name is expected to be empty.
        QCOMPARE(a->RemoteHostName(), QString());
    }

    void largeSendArrivesWhole() {
        auto [a, b] = StreamSocket::CreatePair();
        // 4 MiB is far more than a socket normally buffers, so Send has to carry on after partial
        // writes, and would block for good without a reader on another thread.
        QByteArray data(4 * 1024 * 1024, Qt::Uninitialized);
        // The pattern repeats every 256 bytes (index 37 gives 259, stored as 3), so most lost or
        // shifted pieces show in the comparison.
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(i * 7);
        QByteArray got;
        // The thread gets its own copy of the pointer, as C++17 does not let a lambda capture a
        // structured binding directly.
        std::thread reader([&, b = b] {
            uint8_t buf[65536];
            size_t n;
            // The size is tested first: a stays open, so one more Receive after the last byte
            // would block and the join would never return.
            while (got.size() < data.size() && (n = b->Receive(buf, sizeof buf)) > 0)
                got.append(reinterpret_cast<char *>(buf), qsizetype(n));
        });
        a->Send(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
        reader.join();
        QVERIFY(got == data);
    }

    void gatheredSendArrivesInOrder() {
        auto [a, b] = StreamSocket::CreatePair();
        // A tiny piece between two large ones makes 5,242,883 bytes, so a partial write can stop
        // inside a piece and must resume at the right offset of the right one.
        const QByteArray one(3 * 1024 * 1024, 'x'), two("mid"), three(2 * 1024 * 1024, 'z');
        const QByteArray all = one + two + three;
        QByteArray got;
        std::thread reader([&, b = b] {
            uint8_t buf[65536];
            size_t n;
            while (got.size() < all.size() && (n = b->Receive(buf, sizeof buf)) > 0)
                got.append(reinterpret_cast<char *>(buf), qsizetype(n));
        });
        // iovec has only a non-const pointer, hence the casts; sending just reads the bytes.
        const iovec pieces[] = {{const_cast<char *>(one.constData()), size_t(one.size())},
                                {const_cast<char *>(two.constData()), size_t(two.size())},
                                {const_cast<char *>(three.constData()), size_t(three.size())}};
        a->SendV(pieces, 3);
        reader.join();
        QVERIFY(got == all);
    }

    void closeWakesBlockedReader() {
        auto [a, b] = StreamSocket::CreatePair();
        // Receive cannot return 99 for a 4-byte buffer, so a 0 later proves that the call really
        // returned it.
        size_t result = 99;
        std::thread reader([&, a = a] {
            uint8_t buf[4];
            result = a->Receive(buf, sizeof buf);
        });
        // Gives the reader time to block in Receive; if Close ran first, the wake-up would go
        // untested.
        QTest::qWait(50);
        a->Close();
        reader.join();
        QCOMPARE(result, size_t(0));
        QVERIFY(a->IsClosed());
        uint8_t x = 0;
        QVERIFY_THROWS_EXCEPTION(Platform::IOException, a->Send(&x, 1));
        a->Close(); // idempotent
    }

    // Only silence runs into the receive time limit: each byte that arrives starts it anew.
    void receiveTimeLimit() {
        auto [a, b] = StreamSocket::CreatePair();
        QCOMPARE(a->ReceiveTimeout(), std::chrono::milliseconds(0)); // none unless asked for
        a->SetReceiveTimeout(std::chrono::milliseconds(300));
        // Four bytes 150 ms apart take about 600 ms, twice the limit, while each gap is only half
        // of it. A limit on the total time would fail here.
        std::thread trickle([b = b] {
            for (uint8_t i = 0; i < 4; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                b->Send(&i, 1);
            }
        });
        uint8_t buf[4];
        for (int i = 0; i < 4; ++i)
            QCOMPARE(a->Receive(buf, sizeof buf), size_t(1));
        trickle.join();
        QElapsedTimer timer;
        timer.start();
        // Stays empty if Receive returns instead of throwing, so the comparison below fails in
        // that case too.
        QString message;
        try {
            a->Receive(buf, sizeof buf);
        } catch (const Platform::IOException &e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("StreamSocket::Receive - Nothing arrived from the remote side for 300 ms."));
        // The 10 ms below the limit allow for rounding between the two clocks.
        QVERIFY(timer.elapsed() >= 290);
        // The limit is no reason to close: later bytes are still received, and Close still wakes a reader.
        a->SetReceiveTimeout(std::chrono::seconds(60));
        const uint8_t x = 7;
        b->Send(&x, 1);
        QCOMPARE(a->Receive(buf, sizeof buf), size_t(1));
        std::thread closer([a = a] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            a->Close();
        });
        // Close comes after about 50 ms and the limit is 60 s, so a zero within 5 s can only come
        // from the close.
        timer.restart();
        QCOMPARE(a->Receive(buf, sizeof buf), size_t(0));
        QVERIFY(timer.elapsed() < 5000);
        closer.join();
    }

    void endOfStreamWhenPeerCloses() {
        auto [a, b] = StreamSocket::CreatePair();
        b->Close();
        uint8_t buf[4];
        QCOMPARE(a->Receive(buf, sizeof buf), size_t(0));
    }

    // Unread bytes do not count as a hang-up; a closed far end, or this end closed, does, and the
    // question never blocks.
    void remoteClosedIsSeenWithoutReading() {
        auto [a, b] = StreamSocket::CreatePair();
        QVERIFY(!a->IsRemoteClosed());
        const uint8_t byte = 7;
        b->Send(&byte, 1);
        QVERIFY(!a->IsRemoteClosed());
        b->Close();
        // The byte sent above is still unread, so merely peeking at the incoming data would find
        // it and miss the hang-up.
        QVERIFY(a->IsRemoteClosed());
        auto [c, d] = StreamSocket::CreatePair();
        c->Close();
        QVERIFY(c->IsRemoteClosed());
    }

    void writeToDroppedLinkRaisesWithoutSigpipe() {
        auto [a, b] = StreamSocket::CreatePair();
        // No Close is called: giving up the pointer is what has to shut the far descriptor.
        b.reset(); // the far end is gone
        QByteArray data(256 * 1024, 'x');
        bool raised = false;
        try {
            a->Send(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
        } catch (const Platform::IOException &e) {
            raised = true;
            QVERIFY(e.message().startsWith(QStringLiteral("StreamSocket::Send - ")));
        }
        QVERIFY(raised); // and the process is still alive: no SIGPIPE
    }

    void tcpConnectTakesRemoteNamesAndNoDelay() {
        Listener l;
        // The kernel completes the handshake for a listening socket, so connecting returns before
        // accept is called and one thread is enough.
        auto s = StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), l.port());
        int peer = l.accept();
        QVERIFY(peer >= 0);
        QCOMPARE(s->RemoteHostName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(s->RemoteServiceName(), QString::number(l.port()));
        // Starts at 0, so a failing getsockopt also fails the check below.
        int v = 0;
        socklen_t len = sizeof v;
        ::getsockopt(s->Descriptor(), IPPROTO_TCP, TCP_NODELAY, &v, &len);
        QVERIFY(v != 0);
        const char msg[] = "hi";
        QCOMPARE(::send(peer, msg, 2, 0), ssize_t(2));
        uint8_t buf[4];
        QCOMPARE(s->Receive(buf, sizeof buf), size_t(2));
        ::close(peer);
        QCOMPARE(s->Receive(buf, sizeof buf), size_t(0));
    }

    void adoptedDescriptorKnowsItsPeer() {
        Listener l;
        auto s = StreamSocket::ConnectTcp(QStringLiteral("localhost"), l.port());
        // Adopt is given only a descriptor, so the peer's name has to come from the socket itself.
        // The test does not close the descriptor, unlike the plain one in the case above.
        auto accepted = StreamSocket::Adopt(l.accept());
        // localhost may resolve to an IPv4 or an IPv6 address, so only the presence of a name is
        // checked.
        QCOMPARE(accepted->RemoteHostName().isEmpty(), false);
        const uint8_t x = 42;
        accepted->Send(&x, 1);
        uint8_t y = 0;
        QCOMPARE(s->Receive(&y, 1), size_t(1));
        QCOMPARE(y, uint8_t(42));
    }

    void tcpConnectRefused() {
        uint16_t port;
        {
            // The port number outlives the listener: once the block ends, nobody listens there and
            // the connection is refused.
            Listener l;
            port = l.port();
        }
        QVERIFY_THROWS_EXCEPTION(Platform::IOException, StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), port));
    }

    void rfcommRefusesMalformedAddress() {
        // The exception type matters: a malformed address is a bad argument, not a failed
        // connection.
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentException, StreamSocket::ConnectRfcomm(QStringLiteral("not-an-address"), 1));
    }
};

QTEST_GUILESS_MAIN(StreamSocketTest)
#include "StreamSocket_test.moc"
