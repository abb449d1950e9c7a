/*
 * Serves reads from bytes in memory, capping them at a nonzero m_chunkLimit and returning 0 once
 * nothing remains.
 */
#include "Platform/MemoryInputStream.h"

#include <algorithm>
#include <cstring>

namespace Platform {

size_t MemoryInputStream::Read(uint8_t *buffer, size_t max) {
    size_t n = std::min(max, Remaining());
    if (m_chunkLimit != 0)
        n = std::min(n, m_chunkLimit);
    if (n != 0)
        std::memcpy(buffer, m_data.constData() + m_pos, n);
    m_pos += n;
    return n;
}

} // namespace Platform
