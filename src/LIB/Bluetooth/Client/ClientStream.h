#pragma once

#include "Platform/ByteStream.h"
#include "Platform/CancellationToken.h"

#include <memory>

namespace Corvane::LIB::Bluetooth::Client {

class BTGOEPClient;

// A forward-only byte stream over the running transfer of a client. It keeps the client alive but
// does not own it: disposing the stream never disposes the client.
class ClientStream : public Platform::ByteStream {
public:
    ClientStream(std::shared_ptr<BTGOEPClient> client, Platform::CancellationToken canc)
        : client(std::move(client)), canc(std::move(canc)) {}
    ~ClientStream() override = default;

    bool CanSeek() const override { return false; }
    // The announced total length of the object; 0 when none was announced.
    int64_t Length() const override;
    void SetPosition(int64_t) override { notImplemented(); }
    int64_t Seek(int64_t, int) override { notImplemented(); }
    void SetLength(int64_t) override { notImplemented(); }

protected:
    [[noreturn]] static void notImplemented();
    // The argument checks of Read and Write, in their order; is_disposed is the caller's state.
    static void checkArguments(bool is_disposed, const QByteArray *buffer, int offset, int count);

    std::shared_ptr<BTGOEPClient> client;
    Platform::CancellationToken canc;
};

} // namespace Corvane::LIB::Bluetooth::Client
