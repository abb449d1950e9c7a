// Feeds arbitrary bytes to the OBEX client as the peer's responses: first to OBEX_Packet::read
// straight from memory, then over a socket pair to a CONNECT followed by a GET or PUT in progress.
// The first byte chooses the variant (bit 0: PUT instead of GET; bits 1-3: how the bytes are cut
// into loads); the rest is the response stream.
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "LIB/Bluetooth/OBEX/OBEX_ExtraConnect.h"
#include "LIB/Bluetooth/OBEX/OBEX_Packet.h"
#include "Platform/Errors.h"
#include "support/ByteBuffers.h"
#include "support/TestGOEPClient.h"

#include <cstdint>
#include <cstdlib>
#include <sys/socket.h>
#include <thread>

using namespace Corvane::LIB::Bluetooth;

namespace {

const Platform::CancellationToken none;

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Packet after packet from memory: every packet that reads, or that is refused as malformed,
// must have been consumed whole.
void readPackets(const QByteArray &stream, size_t chunk, bool connectExtra) {
    auto dr = TestSupport::readerOf(stream, chunk);
    for (int i = 0; i < 64; ++i) {
        try {
            auto extra = connectExtra && i == 0 ? std::make_shared<OBEX::OBEX_ExtraConnect>() : nullptr;
            auto p = OBEX::OBEX_Packet::read(*dr, none, extra);
            check(dr->UnconsumedBufferLength() == 0);
            check(p->size() >= OBEX::OBEX_Packet::BASE_SIZE);
            (void)p->getBody(true);
        } catch (const Platform::FormatException &) {
            check(dr->UnconsumedBufferLength() == 0);
        } catch (const Platform::Exception &) {
            return; // the stream ended
        }
    }
}

void transfer(const QByteArray &stream, bool upload) {
    auto [mine, theirs] = Platform::StreamSocket::CreatePair();
    theirs->Send(reinterpret_cast<const uint8_t *>(stream.constData()), size_t(stream.size()));
    theirs->ShutdownSend();
    // Every response makes the client send another request: the requests are taken and dropped,
    // so a long run of responses never fills the socket pair and blocks the client's send.
    std::thread drain([theirs = theirs] {
        Platform::swallow([&] {
            uint8_t sink[4096];
            while (theirs->Receive(sink, sizeof sink) > 0) {
            }
        });
    });
    auto client = std::make_shared<TestSupport::TestGOEPClient>(mine);
    try {
        client->connect(none, 65535);
        Client::TransferInfo info;
        info.name = QStringLiteral("f");
        info.len = 1000;
        if (upload) {
            auto w = client->openToWrite(none, info);
            QByteArray data(700, 'x');
            for (int i = 0; i < 6; ++i)
                w->Write(&data, 0, int(data.size()));
            w->Dispose();
        } else {
            auto r = client->openForRead(none, info);
            QByteArray buf(4096, Qt::Uninitialized);
            int64_t total = 0;
            int n;
            while ((n = r->Read(&buf, 0, int(buf.size()))) > 0)
                total += n;
            check(uint64_t(total) == client->transferInfo().cur);
            r->Dispose();
        }
    } catch (const Platform::Exception &) {
    }
    // Whatever happened, the client ends with no transfer left to run.
    client->abort(none, false);
    check(client->transferDone());
    client->Dispose(); // the drain sees the end of the stream
    drain.join();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > 8192)
        return 0;
    const uint8_t control = data[0];
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    static const size_t chunks[] = {0, 1, 2, 3, 5, 7, 64, 1000};
    const size_t chunk = chunks[(control >> 1) & 7];
    readPackets(stream, chunk, (control & 0x10) != 0);
    transfer(stream, (control & 1) != 0);
    return 0;
}
