#pragma once

#include "Platform/OutputStream.h"

#include <QByteArray>

namespace Platform {

// An output stream that collects what is written in memory.
class MemoryOutputStream : public OutputStream {
public:
    void Write(const uint8_t *buffer, size_t count) override;
    bool Flush() override { return !m_closed; }
    void Close() override { m_closed = true; }

    const QByteArray &Data() const noexcept { return m_data; }

private:
    QByteArray m_data;
    bool m_closed = false;
};

} // namespace Platform
