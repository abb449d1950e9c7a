#pragma once

#include "Platform/OutputStream.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// Buffered big-endian writer over an output stream, with UTF-16 big-endian text. Written values
// stay in the writer until StoreAsync hands them to the stream.
//
// Large byte arrays are not copied: the writer keeps a reference to them (Qt's implicit sharing)
// and StoreAsync hands them to the stream in one gathered write together with the small values
// around them, so an OBEX body travels from the caller's buffer straight to the socket.
class DataWriter {
public:
    explicit DataWriter(std::shared_ptr<OutputStream> stream);
    DataWriter(const DataWriter &) = delete;
    DataWriter &operator=(const DataWriter &) = delete;

    void WriteByte(uint8_t value);
    void WriteUInt16(uint16_t value);
    void WriteInt16(int16_t value) { WriteUInt16(uint16_t(value)); }
    void WriteUInt32(uint32_t value);
    void WriteInt32(int32_t value) { WriteUInt32(uint32_t(value)); }
    void WriteUInt64(uint64_t value);
    void WriteInt64(int64_t value) { WriteUInt64(uint64_t(value)); }
    void WriteBytes(const QByteArray &value);
    // Writes the text's code units, nothing else; gives the byte count written.
    uint32_t WriteString(const QString &value);

    // Blocks until the stream has taken every written byte; gives the count stored.
    uint32_t StoreAsync();
    // Blocks until the stream has passed the stored bytes on; gives whether it did.
    bool FlushAsync();

    // Closes the underlying stream; unstored bytes are dropped. Idempotent.
    void Close();

private:
    void checkOpen() const;
    // The piece that small values are appended to.
    QByteArray &tail();
    void appendBigEndian(uint64_t value, int bytes);

    std::shared_ptr<OutputStream> m_stream;
    std::vector<QByteArray> m_pieces;
    bool m_tailOwned = false; // the last piece is the writer's own, not a caller's array
    bool m_closed = false;
};

} // namespace Platform
