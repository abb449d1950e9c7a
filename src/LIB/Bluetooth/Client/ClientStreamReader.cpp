#include "LIB/Bluetooth/Client/ClientStreamReader.h"

#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/Errors.h"

#include <algorithm>
#include <cstring>

namespace Corvane::LIB::Bluetooth::Client {

ClientStreamReader::ClientStreamReader(std::shared_ptr<BTGOEPClient> client, Platform::CancellationToken canc, QByteArray first)
    : ClientStream(std::move(client), std::move(canc)), buf(std::move(first)), len(int32_t(buf.size())) {}

ClientStreamReader::~ClientStreamReader() {
    Platform::swallow([this] { Dispose(); });
}

int64_t ClientStreamReader::Position() const { return int64_t(client->transferInfo().cur) - len; }

int ClientStreamReader::Read(QByteArray *buffer, int offset, int count) {
    checkArguments(is_disposed, buffer, offset, count);
    if (count == 0)
        return 0;
    // A part without data (a Continue with an empty body) leads straight to the next request;
    // 0 means the end of the object and nothing else.
    while (len == 0) {
        if (client->transferDone())
            return 0;
        // Between two packets: a device that answers Continue without end is stopped here.
        canc.ThrowIfCancellationRequested();
        buf = client->getNextBuffer(canc);
        len = int32_t(buf.size());
        pos = 0;
    }
    const int n = std::min(count, int(len));
    std::memcpy(buffer->data() + offset, buf.constData() + pos, size_t(n));
    pos += n;
    len -= n;
    return n;
}

void ClientStreamReader::Dispose() {
    if (is_disposed)
        return;
    // ABORT goes out only while the GET is unfinished; abort never raises.
    client->abort(canc, false);
    is_disposed = true;
    buf = QByteArray();
}

} // namespace Corvane::LIB::Bluetooth::Client
