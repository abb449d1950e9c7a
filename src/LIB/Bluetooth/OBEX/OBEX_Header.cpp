/*
 * Encodes and decodes single OBEX headers. The kind held in the identifier's top bits steers
 * sizing, writing and reading, and the constructors refuse a value of another kind, so identifier
 * and value agree in every header they build. read takes the identifier, then the value by its
 * kind, and checks that enough bytes are loaded before it takes them. write puts the result of
 * size() in the length field, so the two must change together.
 */
#include "LIB/Bluetooth/OBEX/OBEX_Header.h"

#include "LIB/Bluetooth/OBEX/OBEX_Constants.h"
#include "Platform/Errors.h"

namespace Corvane::LIB::Bluetooth::OBEX {

namespace {

// The constructors call this after storing the value; a throw there means that no mismatched
// header comes into being.
void requireKind(uint8_t hid, OBEX_Header::OBEX_HeaderType kind, const char *what) {
    if (OBEX_Header::headerType(hid) != kind)
        throw Platform::FormatException(
            QStringLiteral("OBEX_Header::<ctor> - HeaderID is not %1 (0x%2).").arg(QLatin1String(what), OBEX_Constants::hex2(hid)));
}

// The loaded bytes hold exactly the rest of the packet being read: a header part that does not fit
// in them belongs to no packet and is malformed.
void requireLoaded(Platform::DataReader &dr, uint32_t count, const char *operation) {
    if (dr.UnconsumedBufferLength() < count)
        throw Platform::FormatException(
            QStringLiteral("OBEX_Header::%1 - Header runs past the end of its packet: %2 byte(s) needed, %3 left.")
                .arg(QLatin1String(operation))
                .arg(count)
                .arg(dr.UnconsumedBufferLength()));
}

} // namespace

OBEX_Header::OBEX_Header(uint8_t hid) : m_hid(hid) {
    const auto kind = headerType(hid);
    // Byte and integer headers have no length field that could show a missing value, so they can't
    // be built without one.
    if (kind != htString && kind != htArray)
        throw Platform::FormatException(
            QStringLiteral("OBEX_Header::<ctor> - HeaderID is not a string nor a byte array type (0x%1).").arg(OBEX_Constants::hex2(hid)));
}

OBEX_Header::OBEX_Header(uint8_t hid, const QString &text) : m_hid(hid), m_data(text) {
    requireKind(hid, htString, "a string type");
}

OBEX_Header::OBEX_Header(uint8_t hid, const QByteArray &array) : m_hid(hid), m_data(array) {
    requireKind(hid, htArray, "a byte array type");
}

OBEX_Header::OBEX_Header(uint8_t hid, uint8_t value) : m_hid(hid), m_data(value) {
    requireKind(hid, htByte, "a byte type");
}

OBEX_Header::OBEX_Header(uint8_t hid, uint32_t value) : m_hid(hid), m_data(value) {
    requireKind(hid, htInt, "an integer type");
}

// Gives none both for a missing value and for a header of another kind; an empty text is returned
// as a value.
std::optional<QString> OBEX_Header::text() const {
    if (const auto *s = std::get_if<QString>(&m_data))
        return *s;
    return std::nullopt;
}

std::optional<QByteArray> OBEX_Header::array() const {
    if (const auto *a = std::get_if<QByteArray>(&m_data))
        return *a;
    return std::nullopt;
}

// A header of another kind also gives 0, so check headerType() where a real zero matters.
uint8_t OBEX_Header::byteValue() const {
    const auto *v = std::get_if<uint8_t>(&m_data);
    return v ? *v : 0;
}

uint32_t OBEX_Header::intValue() const {
    const auto *v = std::get_if<uint32_t>(&m_data);
    return v ? *v : 0;
}

uint32_t OBEX_Header::size() const {
    switch (headerType()) {
    case htString: {
        const auto *s = std::get_if<QString>(&m_data);
        // The 3 covers the identifier and the two length bytes; each UTF-16 unit takes two bytes
        // and the terminating NUL two more. "AB" gives 3 + 4 + 2 = 9, an empty text 5 and a
        // missing value 3.
        return s ? 3 + 2 * uint32_t(s->size()) + 2 : 3;
    }
    case htArray: {
        const auto *a = std::get_if<QByteArray>(&m_data);
        return a ? 3 + uint32_t(a->size()) : 3;
    }
    case htByte:
        return 2;
    case htInt:
    default:
        return 5;
    }
}

void OBEX_Header::write(Platform::DataWriter &dw) const {
    dw.WriteByte(m_hid);
    switch (headerType()) {
    case htString:
        // The cast keeps only 16 bits. OBEX_Packet::write checks the packet's total before it
        // writes any header, so on that path the size fits.
        dw.WriteUInt16(uint16_t(size()));
        if (const auto *s = std::get_if<QString>(&m_data)) {
            dw.WriteString(*s);
            // The NUL is written only with a value, which keeps a missing text (length 3) distinct
            // from an empty one (length 5).
            dw.WriteUInt16(0);
        }
        break;
    case htArray:
        dw.WriteUInt16(uint16_t(size()));
        if (const auto *a = std::get_if<QByteArray>(&m_data))
            dw.WriteBytes(*a);
        break;
    case htByte:
        dw.WriteByte(byteValue());
        break;
    case htInt:
        dw.WriteUInt32(intValue());
        break;
    }
}

OBEX_Header OBEX_Header::read(Platform::DataReader &dr) {
    requireLoaded(dr, 1, "read");
    const uint8_t hid = dr.ReadByte();
    switch (headerType(hid)) {
    case htString: {
        auto s = readString(dr);
        // A text without a value needs the constructor that takes only the identifier, so that it
        // is written back with length 3 again.
        return s ? OBEX_Header(hid, *s) : OBEX_Header(hid);
    }
    case htArray:
        return OBEX_Header(hid, readArray(dr));
    case htByte:
        requireLoaded(dr, 1, "read");
        return OBEX_Header(hid, dr.ReadByte());
    case htInt:
    default:
        requireLoaded(dr, 4, "read");
        return OBEX_Header(hid, dr.ReadUInt32());
    }
}

std::optional<QString> OBEX_Header::readString(Platform::DataReader &dr) {
    requireLoaded(dr, 2, "readString");
    const uint16_t len = dr.ReadUInt16();
    // The length counts the identifier and its own two bytes. A smaller one would wrap in the
    // unsigned subtraction below: 2 - 3u is 4294967295.
    if (len < 3)
        throw Platform::FormatException(QStringLiteral("OBEX_Header::readString - Header prefix length is too small: %1.").arg(len));
    const uint32_t n = len - 3u;
    if (n % 2 != 0)
        throw Platform::FormatException(QStringLiteral("OBEX_Header::readString - String length is not congruent (odd): %1.").arg(n));
    requireLoaded(dr, n, "readString");
    // This must come before the division below, where n / 2 - 1 would wrap for 0. With a length of
    // 9, n is 6, so two characters are read and then the NUL.
    if (n == 0)
        return std::nullopt;
    // The last code unit is the terminating NUL; its value is not tested.
    QString text = dr.ReadString(n / 2 - 1);
    // Consumes the terminator, so the reader stands at the next header.
    dr.ReadUInt16();
    return text;
}

QByteArray OBEX_Header::readArray(Platform::DataReader &dr) {
    requireLoaded(dr, 2, "readArray");
    const uint16_t len = dr.ReadUInt16();
    if (len < 3)
        throw Platform::FormatException(QStringLiteral("OBEX_Header::readArray - Header prefix length is too small: %1.").arg(len));
    // Checked before the read, so a length that reaches past the packet ends as a format error. A
    // length of 3 passes and gives an empty array.
    requireLoaded(dr, len - 3u, "readArray");
    return dr.ReadBuffer(len - 3u);
}

} // namespace Corvane::LIB::Bluetooth::OBEX
