#include "LIB/Bluetooth/Client/ClientStreamWriter.h"

#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/Errors.h"

#include <algorithm>
#include <cstring>

namespace Corvane::LIB::Bluetooth::Client {

ClientStreamWriter::ClientStreamWriter(std::shared_ptr<BTGOEPClient> client, Platform::CancellationToken canc, int chunkSize)
    : ClientStream(std::move(client), std::move(canc)), buf(chunkSize, Qt::Uninitialized), len(chunkSize) {}

ClientStreamWriter::~ClientStreamWriter() {
    Platform::swallow([this] { Dispose(); });
}

int64_t ClientStreamWriter::Position() const { return int64_t(client->transferInfo().cur) + pos; }

void ClientStreamWriter::Write(const QByteArray *buffer, int offset, int count) {
    checkArguments(is_disposed, buffer, offset, count);
    const int size = int(buf.size());
    while (count > 0) {
        if (canc.IsCancellationRequested())
            return;
        if (len == 0) {
            // The buffer is sent only once more data has come, never the moment it fills.
            client->putNextBuffer(canc, false, buf);
            len = size;
            pos = 0;
        }
        // A device that has already ended the PUT (a Success before the commit) would never get
        // these bytes: say so instead of keeping them for a commit that sends nothing.
        client->checkTransferRunning(TransferMode::PUT, "putNextBuffer");
        const int n = std::min(count, int(len));
        std::memcpy(buf.data() + pos, buffer->constData() + offset, size_t(n));
        pos += n;
        offset += n;
        len -= n;
        count -= n;
    }
}

void ClientStreamWriter::finish() {
    if (client->transferDone())
        return;
    if (canc.IsCancellationRequested() || IsAbandoned()) {
        client->abort(canc, false);
        return;
    }
    client->putNextBuffer(canc, true, pos == 0 ? std::nullopt : std::optional<QByteArray>(buf.left(pos)));
}

void ClientStreamWriter::Flush() {
    if (is_disposed)
        throw Platform::ObjectDisposedException(QStringLiteral("Methods were called after the stream was closed."));
    finish();
}

void ClientStreamWriter::Dispose() {
    if (is_disposed)
        return;
    struct MarkDisposed {
        ClientStreamWriter *w;
        ~MarkDisposed() {
            w->is_disposed = true;
            w->buf = QByteArray();
        }
    } mark{this};
    finish();
}

} // namespace Corvane::LIB::Bluetooth::Client
