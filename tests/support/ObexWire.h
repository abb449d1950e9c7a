#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// The test peer's own OBEX encoder and decoder, written for the server side. It shares no code with
// the client codec on purpose: the client's tests then check it against a second implementation.
namespace TestSupport {

namespace Obex {
// Request opcodes (final bit included where it is part of the opcode).
constexpr quint8 Connect = 0x80, Disconnect = 0x81, Put = 0x02, PutFinal = 0x82, Get = 0x03,
                 GetFinal = 0x83, SetPath = 0x85, Abort = 0xFF;
// Response codes, final bit included.
constexpr quint8 Continue = 0x90, Success = 0xA0, BadRequest = 0xC0, Forbidden = 0xC3, NotFound = 0xC4,
                 NotAcceptable = 0xC6, PreconditionFailed = 0xCC, InternalServerError = 0xD0,
                 NotImplemented = 0xD1, ServiceUnavailable = 0xD3;
// Header identifiers.
constexpr quint8 Name = 0x01, Type = 0x42, Length = 0xC3, Time = 0x44, Description = 0x05, Target = 0x46,
                 Body = 0x48, EndOfBody = 0x49, Who = 0x4A, ConnectionId = 0xCB, AppParameters = 0x4C;
constexpr quint8 Version = 0x10;
// Fixed fields between the length and the headers of a request with this opcode (CONNECT 4, SETPATH 2).
int requestExtraSize(quint8 opcode);
} // namespace Obex

// One header as it travels: the identifier and its value bytes (after the 3-byte prefix of a text or
// byte-array header; the single byte or the four big-endian bytes otherwise). A text or byte-array
// header may be "absent-valued" (prefix only), which is different from holding the empty text.
class ObexHeader {
public:
    enum Kind { Text = 0, Bytes = 1, Byte = 2, Int = 3 };

    // A text header; std::nullopt writes the 3-byte prefix only.
    static ObexHeader text(quint8 id, const std::optional<QString> &value);
    static ObexHeader bytes(quint8 id, const QByteArray &value);
    static ObexHeader byte(quint8 id, quint8 value);
    static ObexHeader u32(quint8 id, quint32 value);
    // A header of any kind from its raw value bytes (for deliberately odd headers).
    static ObexHeader raw(quint8 id, const QByteArray &value);

    quint8 id() const { return m_id; }
    Kind kind() const { return Kind(m_id >> 6); }
    const QByteArray &value() const { return m_value; }
    // Text form of a text header: nullopt for the prefix-only header, "" for the NUL-only one.
    std::optional<QString> textValue() const;
    quint32 u32Value() const;

    QByteArray encode() const;
    bool operator==(const ObexHeader &other) const { return m_id == other.m_id && m_value == other.m_value; }

private:
    ObexHeader(quint8 id, QByteArray value) : m_id(id), m_value(std::move(value)) {}
    quint8 m_id = 0;
    QByteArray m_value;
};

// One decoded packet: the opcode or response code, the fixed extra fields and the headers.
struct ObexPacket {
    quint8 opcode = 0;
    QByteArray extra;
    QList<ObexHeader> headers;

    const ObexHeader *find(quint8 id) const;
    // Concatenated value of the Body / End-of-Body header, or nullopt without either.
    std::optional<QByteArray> body() const;
    std::optional<QString> name() const;
    // The type text without its terminating NUL, or nullopt without a Type header.
    std::optional<QString> type() const;
};

// Encoding and decoding of whole packets. Decoding is strict: a malformed packet gives an error text.
class ObexWire {
public:
    static QByteArray encodePacket(quint8 opcode, const QByteArray &extra, const QList<ObexHeader> &headers);
    // CONNECT fields: version, flags and the 16-bit maximum packet length.
    static QByteArray connectExtra(quint16 maxPacket, quint8 version = Obex::Version, quint8 flags = 0);
    // Decodes the headers of a packet body; false with *error set when one runs past the end or is malformed.
    static bool decodeHeaders(const QByteArray &data, QList<ObexHeader> *headers, QString *error);
    // Decodes a whole request packet (opcode, 16-bit length, extra by opcode, headers).
    static bool decodeRequest(const QByteArray &raw, ObexPacket *packet, QString *error);
    // Decodes a whole response packet; extraSize is 4 for a CONNECT response.
    static bool decodeResponse(const QByteArray &raw, int extraSize, ObexPacket *packet, QString *error);

    static quint16 be16(const char *p);
    static quint32 be32(const char *p);
    static void put16(QByteArray *out, quint16 value);
    static void put32(QByteArray *out, quint32 value);
    // The 16 bytes of a target given as 32 hexadecimal digits.
    static QByteArray target(const char *hex);
};

// One application-parameter triplet (tag, value bytes).
struct ObexAppParam {
    quint8 tag = 0;
    QByteArray value;
    bool operator==(const ObexAppParam &o) const { return tag == o.tag && value == o.value; }
};

class ObexAppParams {
public:
    // Splits tag-length-value triplets; false when a triplet runs past the end.
    static bool decode(const QByteArray &data, QList<ObexAppParam> *params);
    static QByteArray encode(const QList<ObexAppParam> &params);
    static const ObexAppParam *find(const QList<ObexAppParam> &params, quint8 tag);
};

} // namespace TestSupport
