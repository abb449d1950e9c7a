// Throughput of the OBEX client streams on loopback with 65535-byte packets, next to the bound: the
// same exchanges, byte for byte, made by a bare client that sends and receives raw messages. Both
// clients take turns on one connection to a lean server loop, which only frames packets and answers
// with bytes made ahead, so what separates the two is the client alone. Also downloads a file from obexftpd. Ends
// with "ratio R", the smaller of the download and upload ratios (ours / bound).
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/Errors.h"
#include "Platform/StreamSocket.h"
#include "support/ClientTransfers.h"
#include "support/LocalFiles.h"
#include "support/LoopbackListener.h"
#include "support/ObexFtpServer.h"
#include "support/ObexWire.h"
#include "support/TestGOEPClient.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

using namespace Corvane::LIB::Bluetooth::Client;
using namespace TestSupport;

namespace {

const Platform::CancellationToken none;
constexpr int CHUNK = 64 * 1024; // what the transfer engine reads and writes at a time
constexpr int PACKET = 65535;
constexpr int ROOM = PACKET - 6; // body bytes in a full packet
const QString DOWN = QStringLiteral("down.bin");
const QString UP = QStringLiteral("up.bin");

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

// Reads one whole packet into buf (PACKET bytes), taking whatever has arrived with each call as our
// client's reader does; its length, or 0 when the stream ended. Only one packet is ever in flight,
// so nothing of a following one is taken.
int readPacket(Platform::StreamSocket &s, char *buf) {
    int have = 0;
    while (have < 3 || have < ObexWire::be16(buf + 1)) {
        const size_t n = s.Receive(reinterpret_cast<uint8_t *>(buf) + have, size_t(PACKET - have));
        if (n == 0)
            return 0;
        have += int(n);
    }
    return have;
}

void send(Platform::StreamSocket &s, const QByteArray &bytes) {
    s.Send(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

// The server's answers, made once: the object as GET responses of full packets, and the short
// answers to everything else.
struct Answers {
    QList<QByteArray> parts;
    QByteArray connected = ObexWire::encodePacket(Obex::Success, ObexWire::connectExtra(PACKET),
                                                  {ObexHeader::u32(Obex::ConnectionId, 1)});
    QByteArray proceed = ObexWire::encodePacket(Obex::Continue, {}, {});
    QByteArray done = ObexWire::encodePacket(Obex::Success, {}, {});
    QByteArray refused = ObexWire::encodePacket(Obex::NotImplemented, {}, {});

    explicit Answers(const QByteArray &object) {
        for (qsizetype at = 0;; at += ROOM) {
            const bool last = object.size() - at <= ROOM;
            parts.append(ObexWire::encodePacket(last ? Obex::Success : Obex::Continue, {},
                                                {ObexHeader::bytes(last ? Obex::EndOfBody : Obex::Body, object.mid(at, ROOM))}));
            if (last)
                break;
        }
    }
};

// One connection's server: a GET with headers starts the object again, a bare GET continues it;
// PUT packets are taken without being kept. The same loop serves our client and the bare one.
void serve(int fd, const Answers &answers) {
    auto s = Platform::StreamSocket::Adopt(fd);
    std::vector<char> in(PACKET);
    qsizetype next = 0;
    Platform::swallow([&] {
        for (int length; (length = readPacket(*s, in.data())) > 0;) {
            const QByteArray *out = &answers.refused;
            switch (quint8(in[0])) {
            case Obex::Connect: out = &answers.connected; break;
            case Obex::GetFinal:
                next = length > 3 ? 0 : std::min(next + 1, answers.parts.size() - 1);
                out = &answers.parts.at(next);
                break;
            case Obex::Put: out = &answers.proceed; break;
            case Obex::PutFinal:
            case Obex::Disconnect:
            case Obex::Abort: out = &answers.done; break;
            }
            send(*s, *out);
        }
    });
}

// The first requests of both transfers, as our client sends them with Connection ID 1.
QByteArray firstGet() {
    return ObexWire::encodePacket(Obex::GetFinal, {}, {ObexHeader::u32(Obex::ConnectionId, 1), ObexHeader::text(Obex::Name, DOWN)});
}

QByteArray firstPut(qint64 size) {
    return ObexWire::encodePacket(Obex::Put, {}, {ObexHeader::u32(Obex::ConnectionId, 1), ObexHeader::text(Obex::Name, UP),
                                                  ObexHeader::u32(Obex::Length, quint32(size)), ObexHeader::bytes(Obex::Body, {})});
}

// The bound of a download: the GETs our client sends, the responses read whole; gives the body bytes.
qint64 bareDownload(Platform::StreamSocket &s) {
    static const QByteArray more = ObexWire::encodePacket(Obex::GetFinal, {}, {});
    std::vector<char> in(PACKET);
    qint64 total = 0;
    send(s, firstGet());
    for (;;) {
        const int length = readPacket(s, in.data());
        if (length == 0)
            return -1;
        total += length - 6;
        if (quint8(in[0]) == Obex::Success)
            return total;
        send(s, more);
    }
}

// The bound of an upload: the PUTs our client sends, each body sent straight from the data.
void bareUpload(Platform::StreamSocket &s, const QByteArray &data) {
    std::vector<char> in(PACKET);
    send(s, firstPut(data.size()));
    if (readPacket(s, in.data()) == 0)
        return;
    for (qsizetype at = 0;; at += ROOM) {
        // As our writer does: a full chunk goes out only when more follows.
        const bool last = data.size() - at <= ROOM;
        const int n = int(last ? data.size() - at : ROOM);
        const char head[6] = {char(last ? Obex::PutFinal : Obex::Put), char((n + 6) >> 8), char(n + 6),
                              char(last ? Obex::EndOfBody : Obex::Body), char((n + 3) >> 8), char(n + 3)};
        const iovec pieces[2] = {{const_cast<char *>(head), 6}, {const_cast<char *>(data.constData() + at), size_t(n)}};
        s.SendV(pieces, 2);
        if (readPacket(s, in.data()) == 0 || last)
            return;
    }
}

qint64 download(BTGOEPClient &client, const QString &name) {
    auto r = client.openForRead(none, named(name));
    QByteArray buf(CHUNK, Qt::Uninitialized);
    qint64 total = 0;
    int n;
    while ((n = r->Read(&buf, 0, CHUNK)) > 0)
        total += n;
    r->Dispose();
    return total;
}

void upload(BTGOEPClient &client, const QString &name, const QByteArray &data) {
    auto w = client.openToWrite(none, named(name, uint64_t(data.size())));
    for (qsizetype at = 0; at < data.size(); at += CHUNK)
        w->Write(&data, int(at), int(std::min<qsizetype>(CHUNK, data.size() - at)));
    w->Dispose();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::shared_ptr<Platform::StreamSocket> connectTo(uint16_t port) {
    return Platform::StreamSocket::ConnectTcp(QStringLiteral("127.0.0.1"), port);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const qint64 mib = qEnvironmentVariableIntValue("OSTREL_BENCH_MIB") > 0 ? qEnvironmentVariableIntValue("OSTREL_BENCH_MIB") : 64;
    const qint64 bytes = mib * 1024 * 1024;
    const QByteArray data = pattern(bytes);
    std::printf("OBEX throughput, %lld MiB each way, 65535-byte packets, loopback\n", static_cast<long long>(mib));

    // One connection and one server thread for both clients: between two transfers our client holds
    // no unread byte (every response is read whole), so the bare exchanges can use its socket, and
    // both measurements share the same connection, server thread and conditions.
    const Answers answers(data);
    LoopbackListener listener;
    auto client = std::make_shared<TestGOEPClient>(connectTo(listener.port()));
    std::thread server(serve, listener.accept(), std::cref(answers));
    client->connect(none, PACKET);
    Platform::StreamSocket &bare = *client->socket();

    // Nine rounds, ours and the bound taken in turn, so that each pair meets the same conditions.
    // The ratio is the median of the pairs' ratios: a burst of other work on the machine slows one
    // pair, not the result. The rates shown are the best of the rounds.
    auto best = [](const Measure &a, const Measure &b) { return b.seconds < a.seconds ? b : a; };
    qint64 got = 0, bareGot = 0;
    Measure ourDown, ourUp, rawDown, rawUp;
    std::vector<double> downRatios, upRatios;
    for (int round = 0; round < 9; ++round) {
        const Measure d = timed([&] { got = download(*client, DOWN); });
        const Measure rd = timed([&] { bareGot = bareDownload(bare); });
        const Measure u = timed([&] { upload(*client, UP, data); });
        const Measure ru = timed([&] { bareUpload(bare, data); });
        downRatios.push_back(rd.seconds / d.seconds);
        upRatios.push_back(ru.seconds / u.seconds);
        ourDown = round == 0 ? d : best(ourDown, d);
        ourUp = round == 0 ? u : best(ourUp, u);
        rawDown = round == 0 ? rd : best(rawDown, rd);
        rawUp = round == 0 ? ru : best(rawUp, ru);
    }
    client->disconnect(none);
    client->Dispose();
    server.join();
    if (got != bytes || bareGot != bytes) {
        std::printf("download moved %lld (bare: %lld) bytes instead of %lld\n", static_cast<long long>(got),
                    static_cast<long long>(bareGot), static_cast<long long>(bytes));
        return 1;
    }

    report("download, client streams", bytes, ourDown);
    report("download, bound", bytes, rawDown);
    report("upload, client streams", bytes, ourUp);
    report("upload, bound", bytes, rawUp);
    const double downRatio = median(downRatios);
    const double upRatio = median(upRatios);
    std::printf("download ratio ours/bound   %.3f\n", downRatio);
    std::printf("upload ratio ours/bound     %.3f\n", upRatio);

    // obexftpd offers 1024-byte packets, so a quarter of the size is enough to measure it.
    if (ObexFtpServer::available()) {
        QTemporaryDir dir;
        const QByteArray part = data.left(bytes / 4);
        writeFile(dir.filePath(DOWN), part);
        ObexFtpServer ftpd(dir.path());
        if (ftpd.isListening()) {
            auto ftp = std::make_shared<TestGOEPClient>(connectTo(ftpd.port()));
            ftp->connect(none, PACKET);
            qint64 n = 0;
            const Measure m = timed([&] { n = download(*ftp, DOWN); });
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
