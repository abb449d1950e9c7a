#pragma once

#include "Platform/InputStream.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace Platform {

// Buffered big-endian reader over an input stream, with UTF-16 big-endian text. Bytes become
// readable only through LoadAsync, which blocks and may bring fewer bytes than asked (whatever the
// stream delivers at once). Reading more than is loaded raises ArgumentOutOfRangeException.
//
// The reader may take more bytes from the stream than a load asks for; those are held back and
// handed out by later loads, so UnconsumedBufferLength never counts bytes nobody asked for.
class DataReader {
public:
    explicit DataReader(std::shared_ptr<InputStream> stream);
    DataReader(const DataReader &) = delete;
    DataReader &operator=(const DataReader &) = delete;

    // Bytes loaded and not yet read.
    uint32_t UnconsumedBufferLength() const noexcept { return uint32_t(m_loaded - m_start); }
    // Blocks until some bytes are available and loads up to count of them; gives the count loaded,
    // 0 at the end of the stream.
    uint32_t LoadAsync(uint32_t count);

    uint8_t ReadByte();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    // Fills the whole array.
    void ReadBytes(QByteArray &value);
    // Reads length bytes as a new array. When they are the last bytes the reader holds, the reader
    // hands its own storage over instead of copying (a large OBEX body is then never copied here).
    QByteArray ReadBuffer(uint32_t length);
    // Reads codeUnitCount UTF-16 code units.
    QString ReadString(uint32_t codeUnitCount);

    // Closes the underlying stream. Idempotent.
    void Close();

private:
    const uint8_t *take(size_t count);

    std::shared_ptr<InputStream> m_stream;
    QByteArray m_buf;
    size_t m_start = 0;  // first unread byte
    size_t m_loaded = 0; // end of the loaded bytes
    size_t m_end = 0;    // end of the bytes received from the stream
    bool m_closed = false;
};

} // namespace Platform
