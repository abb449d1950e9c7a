#pragma once

#include "LIB/Bluetooth/Client/ClientStream.h"

#include <QByteArray>

namespace Corvane::LIB::Bluetooth::Client {

// The body of a running PUT as a write-only stream. It buffers one chunk of (peer maximum − 6)
// bytes and sends it as a Body packet when more data follows, so the last chunk always travels
// in the final End-of-Body packet, which commits the object.
//
// A partial object is never committed: when the token was cancelled or the owner abandoned the
// stream (after a failed copy), Flush and disposal send ABORT instead, and the device keeps what
// it had. Only a normal end commits.
class ClientStreamWriter : public ClientStream {
public:
    ClientStreamWriter(std::shared_ptr<BTGOEPClient> client, Platform::CancellationToken canc, int chunkSize);
    ~ClientStreamWriter() override;

    bool CanRead() const override { return false; }
    bool CanWrite() const override { return true; }
    // Bytes sent plus bytes buffered.
    int64_t Position() const override;
    // Commits (or discards, see above) the object, then counts as disposed even when that failed.
    void Dispose() override;
    // Commits the object with End-of-Body; nothing when the transfer is already over.
    void Flush() override;
    int Read(QByteArray *, int, int) override { notImplemented(); }
    // Returns at once, without an error, when cancellation was requested: the rest is dropped.
    // Data for a PUT the device has already ended is refused rather than silently lost.
    void Write(const QByteArray *buffer, int offset, int count) override;

private:
    void finish();

    bool is_disposed = false;
    QByteArray buf;
    int32_t pos = 0;
    int32_t len;
};

} // namespace Corvane::LIB::Bluetooth::Client
