// Throughput of the OBEX client streams against the test peer on loopback with 65535-byte packets,
// next to the bound: the same request/response pattern of raw 64 KiB messages over a bare loopback
// socket. Also downloads a file from obexftpd. Ends with "ratio R", the smaller of the download and
// upload ratios (ours / bound).
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/StreamSocket.h"
#include "support/LoopbackListener.h"
#include "support/ObexFtpServer.h"
#include "support/ObexTestPeer.h"
#include "support/TestGOEPClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Corvane::LIB::Bluetooth::Client;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;
constexpr int CHUNK = 64 * 1024;
constexpr int PACKET = 65535;

struct Measure {
    double seconds = 0;
    double cpu = 0;
};

double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <typename F>
Measure timed(F &&f) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = threadCpu();
    f();
    Measure m;
    m.cpu = threadCpu() - c0;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return m;
}

void report(const char *what, qint64 bytes, const Measure &m) {
    const double mib = double(bytes) / (1024.0 * 1024.0);
    std::printf("%-28s %9.1f MiB/s   %.4f CPU s/MiB\n", what, mib / m.seconds, m.cpu / mib);
}

double rate(qint64 bytes, const Measure &m) { return double(bytes) / m.seconds; }

QByteArray pattern(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char((i * 131 + (i >> 13)) & 0xFF);
    return b;
}

bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

qint64 download(BTGOEPClient &client, const QString &name) {
    TransferInfo info;
    info.name = name;
    auto r = client.openForRead(none, info);
    QByteArray buf(CHUNK, Qt::Uninitialized);
    qint64 total = 0;
    int n;
    while ((n = r->Read(&buf, 0, CHUNK)) > 0)
        total += n;
    r->Dispose();
    return total;
}

// onChunk runs after every chunk written (the benchmark uses it to keep the peer's record small).
template <typename F>
void upload(BTGOEPClient &client, const QString &name, const QByteArray &data, F &&onChunk) {
    TransferInfo info;
    info.name = name;
    info.len = uint64_t(data.size());
    auto w = client.openToWrite(none, info);
    for (qsizetype at = 0; at < data.size(); at += CHUNK) {
        w->Write(&data, int(at), int(std::min<qsizetype>(CHUNK, data.size() - at)));
        onChunk();
    }
    w->Dispose();
}

// A peer mode that serves one object from memory and takes uploads without keeping them, so the
// measurement shows the client and the wire rather than the peer's disk. The GET responses are
// encoded once, ahead, for the packet size the benchmark uses.
class MemoryObjectMode : public ObexPeerMode {
public:
    MemoryObjectMode(const QByteArray &object, quint16 clientMaxPacket) {
        const qsizetype room = qsizetype(clientMaxPacket) - 6;
        for (qsizetype at = 0;; at += room) {
            const bool last = object.size() - at <= room;
            const QByteArray part = object.mid(at, last ? object.size() - at : room);
            m_responses.append(ObexResponse::raw(ObexWire::encodePacket(
                last ? Obex::Success : Obex::Continue, {}, {ObexHeader::bytes(last ? Obex::EndOfBody : Obex::Body, part)})));
            if (last)
                break;
        }
    }

    ObexResponse answer(const ObexRequest &request, const ObexPeerSession &session) override {
        switch (request.opcode()) {
        case Obex::Connect:
            return ObexResponse::connect(Obex::Success, session.serverMaxPacket, {ObexHeader::u32(Obex::ConnectionId, 1)});
        case Obex::GetFinal:
            if (request.find(Obex::Name))
                m_next = 0;
            return m_responses.at(std::min(m_next++, m_responses.size() - 1));
        case Obex::Put:
            return ObexResponse::make(Obex::Continue);
        case Obex::PutFinal:
        case Obex::Disconnect:
        case Obex::Abort:
            return ObexResponse::make(Obex::Success);
        default:
            return ObexResponse::make(Obex::NotImplemented);
        }
    }

private:
    QList<ObexResponse> m_responses;
    qsizetype m_next = 0;
};

// The bound: a bare loopback TCP exchange of the same shape, with no protocol work at all.
// Download: 3-byte requests answered by 65535-byte messages; upload: the other way round.
struct RawPair {
    std::shared_ptr<Platform::StreamSocket> socket; // the client end; sets TCP_NODELAY
    int client = -1;
    int server = -1;
    RawPair() {
        LoopbackListener listener;
        socket = Platform::StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), listener.port());
        client = socket->Descriptor();
        server = listener.accept();
    }
    ~RawPair() { ::close(server); }
};

bool recvAll(int fd, char *p, size_t n) {
    while (n > 0) {
        ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

void sendAll(int fd, const char *p, size_t n) {
    while (n > 0) {
        ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
        if (r <= 0)
            return;
        p += r;
        n -= size_t(r);
    }
}

Measure rawExchange(RawPair &pair, qint64 bytes, bool downloadShape) {
    const qint64 messages = (bytes + (PACKET - 6) - 1) / (PACKET - 6);
    const size_t ask = downloadShape ? 3 : PACKET;
    const size_t answer = downloadShape ? PACKET : 3;
    std::thread server([&] {
        std::vector<char> in(PACKET), out(PACKET, 'x');
        for (qint64 i = 0; i < messages; ++i) {
            if (!recvAll(pair.server, in.data(), ask))
                return;
            sendAll(pair.server, out.data(), answer);
        }
    });
    std::vector<char> in(PACKET), out(PACKET, 'y');
    const Measure m = timed([&] {
        for (qint64 i = 0; i < messages; ++i) {
            sendAll(pair.client, out.data(), ask);
            if (!recvAll(pair.client, in.data(), answer))
                break;
        }
    });
    server.join();
    return m;
}

} // namespace

int main(int argc, char **argv) {
    // The test peer allocates and frees a 64 KiB buffer or two for every packet; glibc would give
    // that memory back to the system each time and fault it in again for the next packet, so the
    // run would measure the peer's page faults (over 80% of them are the peer thread's) rather than
    // the client. Keep freed memory in the process instead.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    const qint64 mib = qEnvironmentVariableIntValue("OSTREL_BENCH_MIB") > 0 ? qEnvironmentVariableIntValue("OSTREL_BENCH_MIB") : 64;
    const qint64 bytes = mib * 1024 * 1024;
    const QByteArray data = pattern(bytes);
    std::printf("OBEX throughput, %lld MiB each way, 65535-byte packets, loopback\n", static_cast<long long>(mib));

    ObexTestPeer peer;
    peer.setMode(std::make_shared<MemoryObjectMode>(data, PACKET));
    peer.setMaxPacket(PACKET);
    auto client = std::make_shared<TestGOEPClient>(Platform::StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), peer.port()));
    client->connect(none, PACKET);

    // Best of nine rounds, ours and the bound taken in turn: other work on the machine only ever
    // makes a run slower, and taking them in turn exposes both to the same conditions.
    auto best = [](const Measure &a, const Measure &b) { return b.seconds < a.seconds ? b : a; };
    // The peer records every request; dropping the record as the upload goes keeps it from
    // growing by the whole object, which would measure the peer's memory rather than the client.
    int chunks = 0;
    auto trimRecord = [&] {
        if (++chunks % 64 == 0)
            peer.clearRequests();
    };
    qint64 got = 0;
    Measure ourDown, ourUp, rawDown, rawUp;
    // One connection for the bound too, as the client keeps one to the peer: a long-lived loopback
    // connection is paced differently from a fresh one.
    RawPair pair;
    for (int round = 0; round < 9; ++round) {
        peer.clearRequests();
        const Measure d = timed([&] { got = download(*client, QStringLiteral("down.bin")); });
        const Measure rd = rawExchange(pair, bytes, true);
        peer.clearRequests();
        const Measure u = timed([&] { upload(*client, QStringLiteral("up.bin"), data, trimRecord); });
        const Measure ru = rawExchange(pair, bytes, false);
        ourDown = round == 0 ? d : best(ourDown, d);
        ourUp = round == 0 ? u : best(ourUp, u);
        rawDown = round == 0 ? rd : best(rawDown, rd);
        rawUp = round == 0 ? ru : best(rawUp, ru);
    }
    peer.clearRequests();
    if (got != bytes) {
        std::printf("download moved %lld bytes instead of %lld\n", static_cast<long long>(got), static_cast<long long>(bytes));
        return 1;
    }
    client->disconnect(none);
    client->Dispose();
    peer.stop();


    report("download, client streams", bytes, ourDown);
    report("download, bound", bytes, rawDown);
    report("upload, client streams", bytes, ourUp);
    report("upload, bound", bytes, rawUp);
    const double downRatio = rate(bytes, ourDown) / rate(bytes, rawDown);
    const double upRatio = rate(bytes, ourUp) / rate(bytes, rawUp);
    std::printf("download ratio ours/bound   %.3f\n", downRatio);
    std::printf("upload ratio ours/bound     %.3f\n", upRatio);

    // obexftpd offers 1024-byte packets, so a quarter of the size is enough to measure it.
    if (ObexFtpServer::available()) {
        QTemporaryDir dir;
        const QByteArray part = data.left(bytes / 4);
        writeFile(dir.filePath(QStringLiteral("down.bin")), part);
        ObexFtpServer server(dir.path());
        if (server.isListening()) {
            auto ftp = std::make_shared<TestGOEPClient>(Platform::StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), server.port()));
            ftp->connect(none, PACKET);
            qint64 n = 0;
            const Measure m = timed([&] { n = download(*ftp, QStringLiteral("down.bin")); });
            if (n == part.size())
                report("download, obexftpd", n, m);
            else
                std::printf("download, obexftpd: moved %lld bytes instead of %lld\n", static_cast<long long>(n),
                            static_cast<long long>(part.size()));
            ftp->Dispose();
        } else {
            std::printf("download, obexftpd: server did not start\n");
        }
    }
    std::printf("ratio %.3f\n", std::min(downRatio, upRatio));
    return 0;
}
