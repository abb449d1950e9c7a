#pragma once

#include "Platform/DataReader.h"
#include "Platform/DataWriter.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace Corvane::LIB::Bluetooth::OBEX {

// One OBEX header: an identifier whose two top bits give its kind, and a value of that kind. A text
// or byte-array header may hold no value at all, which differs on the wire from the empty value.
class OBEX_Header {
public:
    enum OBEX_HeaderType : uint8_t {
        htString = 0, // UTF-16 big-endian text with a terminating NUL
        htArray = 1,  // byte array
        htByte = 2,   // one byte
        htInt = 3,    // four-byte unsigned integer
    };
    using Data = std::variant<std::monostate, QString, QByteArray, uint8_t, uint32_t>;

    // A text or byte-array header holding no value.
    explicit OBEX_Header(uint8_t hid);
    OBEX_Header(uint8_t hid, const QString &text);
    OBEX_Header(uint8_t hid, const QByteArray &array);
    OBEX_Header(uint8_t hid, uint8_t value);
    OBEX_Header(uint8_t hid, uint32_t value);

    uint8_t hid() const noexcept { return m_hid; }
    const Data &data() const noexcept { return m_data; }
    bool hasValue() const noexcept { return !std::holds_alternative<std::monostate>(m_data); }
    std::optional<QString> text() const;
    std::optional<QByteArray> array() const;
    uint8_t byteValue() const;
    uint32_t intValue() const;

    static OBEX_HeaderType headerType(uint8_t hid) noexcept { return OBEX_HeaderType(hid >> 6); }
    OBEX_HeaderType headerType() const noexcept { return headerType(m_hid); }
    // Bytes on the wire.
    uint32_t size() const;
    void write(Platform::DataWriter &dw) const;

    // Reads one header from the bytes the reader has loaded, which must hold the whole header: a
    // header that does not fit in them is a format error, so a header never reaches past its packet.
    static OBEX_Header read(Platform::DataReader &dr);
    // The value parts (length prefix and value) of a text and of a byte-array header.
    static std::optional<QString> readString(Platform::DataReader &dr);
    static QByteArray readArray(Platform::DataReader &dr);

private:
    uint8_t m_hid;
    Data m_data;
};

} // namespace Corvane::LIB::Bluetooth::OBEX
