#pragma once

#include "LIB/Bluetooth/Client/ClientStream.h"

#include <QByteArray>

namespace Corvane::LIB::Bluetooth::Client {

// The body of a running GET as a read-only stream. It holds one response body at a time and asks
// the device for the next one when it is used up; disposing it aborts an unfinished GET. Read raises
// the cancelled error instead of asking for a further part once its token is cancelled.
class ClientStreamReader : public ClientStream {
public:
    ClientStreamReader(std::shared_ptr<BTGOEPClient> client, Platform::CancellationToken canc, QByteArray first);
    ~ClientStreamReader() override;

    bool CanRead() const override { return true; }
    bool CanWrite() const override { return false; }
    // Bytes received minus bytes not yet read.
    int64_t Position() const override;
    void Dispose() override;
    void Flush() override { notImplemented(); }
    int Read(QByteArray *buffer, int offset, int count) override;
    void Write(const QByteArray *, int, int) override { notImplemented(); }

private:
    bool is_disposed = false;
    QByteArray buf;
    int32_t pos = 0;
    int32_t len;
};

} // namespace Corvane::LIB::Bluetooth::Client
