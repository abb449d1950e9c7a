#pragma once

#include "Platform/InputStream.h"
#include "Platform/OutputStream.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

namespace Platform {

// A connected, blocking stream socket: RFCOMM over BlueZ or TCP (OBEX over TCP, which is how the
// tests reach a local server), or one end of a socket pair. It is used from thread-pool threads;
// Close() may be called from any thread and wakes a reader blocked on it. The descriptor itself is
// released when the object is destroyed, so a thread still inside a call never touches a
// descriptor number that was reused meanwhile.
class StreamSocket : public std::enable_shared_from_this<StreamSocket> {
public:
    ~StreamSocket();
    StreamSocket(const StreamSocket &) = delete;
    StreamSocket &operator=(const StreamSocket &) = delete;

    // Connects over TCP to host (a name or numeric address) and port. Raises IOException.
    static std::shared_ptr<StreamSocket> ConnectTcp(const QString &host, uint16_t port);
    // Connects over RFCOMM to the device address ("AA:BB:CC:DD:EE:FF") on the given channel.
    // A malformed address raises ArgumentException, a failed connect IOException.
    static std::shared_ptr<StreamSocket> ConnectRfcomm(const QString &address, uint8_t channel);
    // Two connected ends of a local stream socket pair.
    static std::pair<std::shared_ptr<StreamSocket>, std::shared_ptr<StreamSocket>> CreatePair();
    // Takes over an already connected descriptor (for instance one returned by accept()).
    static std::shared_ptr<StreamSocket> Adopt(int fd);

    // The receiving and sending sides as streams; they keep the socket alive while they are held.
    std::shared_ptr<Platform::InputStream> InputStream();
    std::shared_ptr<Platform::OutputStream> OutputStream();

    // Blocks until some bytes arrive; gives the count read, 0 at the end of the stream. When the
    // receive time limit passes without a byte, raises IOException.
    size_t Receive(uint8_t *buffer, size_t max);
    // How long Receive waits for the next byte; zero or less waits without limit (the default). Each
    // call of Receive starts the limit anew, so only a silent remote side runs into it.
    void SetReceiveTimeout(std::chrono::milliseconds limit) noexcept { m_receiveTimeout.store(limit.count()); }
    std::chrono::milliseconds ReceiveTimeout() const noexcept { return std::chrono::milliseconds(m_receiveTimeout.load()); }
    // Sends every byte; a dropped link raises IOException, never SIGPIPE.
    void Send(const uint8_t *buffer, size_t count);
    // Sends the pieces in order with as few calls as the kernel allows.
    void SendV(const iovec *pieces, size_t count);
    void ShutdownReceive();
    void ShutdownSend();
    // Shuts both directions down, so a blocked reader wakes; later calls raise IOException. Idempotent.
    void Close();
    bool IsClosed() const noexcept { return m_closed.load(); }
    // Closed here, or hung up or failed at the remote end: nothing more can come from it. Never blocks.
    bool IsRemoteClosed() const noexcept;

    // The remote end as texts, taken once at connect ("" for a socket pair).
    const QString &RemoteHostName() const noexcept { return m_remoteHost; }
    const QString &RemoteServiceName() const noexcept { return m_remotePort; }
    int Descriptor() const noexcept { return m_fd; }

private:
    explicit StreamSocket(int fd);
    void takeRemoteName();
    void checkOpen(const char *operation) const;

    int m_fd;
    std::atomic<bool> m_closed{false};
    std::atomic<int64_t> m_receiveTimeout{0}; // milliseconds
    QString m_remoteHost;
    QString m_remotePort;
};

} // namespace Platform
