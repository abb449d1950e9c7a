#pragma once

#include <cstdint>

namespace TestSupport {

// A TCP listener on 127.0.0.1 at a free port the kernel picks.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener &) = delete;
    LoopbackListener &operator=(const LoopbackListener &) = delete;

    int fd() const noexcept { return m_fd; }
    uint16_t port() const noexcept { return m_port; }
    // The next connection, with TCP_NODELAY set (-1 on failure).
    int accept();
    // A free port: picked by a listener that is closed again at once.
    static uint16_t freePort();

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

} // namespace TestSupport
