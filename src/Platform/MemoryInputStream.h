#pragma once

#include "Platform/InputStream.h"

#include <QByteArray>

namespace Platform {

// Bytes held in memory as an input stream. A chunk limit makes every Read bring at most that many
// bytes, the way a socket delivers a stream in pieces.
class MemoryInputStream : public InputStream {
public:
    explicit MemoryInputStream(QByteArray data, size_t chunkLimit = 0)
        : m_data(std::move(data)), m_chunkLimit(chunkLimit) {}

    size_t Read(uint8_t *buffer, size_t max) override;
    void Close() override { m_closed = true; }

    size_t Remaining() const noexcept { return m_closed ? 0 : size_t(m_data.size()) - m_pos; }

private:
    QByteArray m_data;
    size_t m_pos = 0;
    size_t m_chunkLimit;
    bool m_closed = false;
};

} // namespace Platform
