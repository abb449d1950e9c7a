/*
 * Builds and parses OBEX packets for the test peer. A packet is an opcode byte, a 16-bit
 * big-endian length, optional fixed bytes and then headers. Encoding runs from
 * ObexHeader::encode() into encodePacket(); decoding checks the packet's framing in decodePacket()
 * and then lets decodeHeaders() cut the rest into ObexHeader values. The ObexPacket accessors read
 * that decoded list. Application parameters are a second, smaller format carried inside one
 * header's value.
 */
#include "support/ObexWire.h"

namespace TestSupport {

int Obex::requestExtraSize(quint8 opcode) {
    if (opcode == Connect)
        return 4;
    // Masking the final bit makes 0x05 and 0x85 both count as SETPATH, while CONNECT above matches
    // only as 0x80.
    if ((opcode & 0x7F) == (SetPath & 0x7F))
        return 2;
    return 0;
}

// Without a value the bytes stay empty. A present text becomes big-endian UTF-16 plus a two-byte
// NUL, so "" gives 00 00 and "A" gives 00 41 00 00.
ObexHeader ObexHeader::text(quint8 id, const std::optional<QString> &value) {
    QByteArray bytes;
    if (value) {
        for (QChar c : *value) {
            bytes.append(char(c.unicode() >> 8));
            bytes.append(char(c.unicode() & 0xFF));
        }
        bytes.append(2, '\0');
    }
    return ObexHeader(id, bytes);
}

ObexHeader ObexHeader::bytes(quint8 id, const QByteArray &value) { return ObexHeader(id, value); }

ObexHeader ObexHeader::byte(quint8 id, quint8 value) { return ObexHeader(id, QByteArray(1, char(value))); }

ObexHeader ObexHeader::u32(quint8 id, quint32 value) {
    QByteArray bytes;
    ObexWire::put32(&bytes, value);
    return ObexHeader(id, bytes);
}

ObexHeader ObexHeader::raw(quint8 id, const QByteArray &value) { return ObexHeader(id, value); }

std::optional<QString> ObexHeader::textValue() const {
    if (kind() != Text || m_value.isEmpty())
        return std::nullopt;
    QString text;
    // Reads whole two-byte units only, so a stray last byte is ignored. One NUL is dropped
    // afterwards if there is one; a text without it is accepted too.
    for (qsizetype i = 0; i + 1 < m_value.size(); i += 2)
        text.append(QChar(ObexWire::be16(m_value.constData() + i)));
    if (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

// A value that is not exactly four bytes reads as 0, the same as a real zero.
quint32 ObexHeader::u32Value() const { return m_value.size() == 4 ? ObexWire::be32(m_value.constData()) : 0; }

QByteArray ObexHeader::encode() const {
    QByteArray out(1, char(m_id));
    // Only these two kinds carry a length, which counts the identifier and the length field
    // itself. An empty value therefore encodes as 3, and a value must stay within 65532 bytes to
    // fit.
    if (kind() == Text || kind() == Bytes)
        ObexWire::put16(&out, quint16(3 + m_value.size()));
    out.append(m_value);
    return out;
}

// The first header with the identifier wins. The pointer refers into the packet's list and is good
// only while that list is unchanged.
const ObexHeader *ObexPacket::find(quint8 id) const {
    for (const ObexHeader &h : headers)
        if (h.id() == id)
            return &h;
    return nullptr;
}

std::optional<QByteArray> ObexPacket::body() const {
    std::optional<QByteArray> result;
    // Joins the pieces in header order. value_or() starts the result at the first piece, so an
    // empty body still differs from no body.
    for (const ObexHeader &h : headers)
        if (h.id() == Obex::Body || h.id() == Obex::EndOfBody)
            result = result.value_or(QByteArray()) + h.value();
    return result;
}

std::optional<QString> ObexPacket::name() const {
    const ObexHeader *h = find(Obex::Name);
    return h ? h->textValue() : std::nullopt;
}

std::optional<QString> ObexPacket::type() const {
    const ObexHeader *h = find(Obex::Type);
    if (!h)
        return std::nullopt;
    QByteArray v = h->value();
    if (v.endsWith('\0'))
        v.chop(1);
    return QString::fromUtf8(v);
}

QByteArray ObexWire::encodePacket(quint8 opcode, const QByteArray &extra, const QList<ObexHeader> &headers) {
    QByteArray body = extra;
    for (const ObexHeader &h : headers)
        body.append(h.encode());
    QByteArray out(1, char(opcode));
    // The length includes the opcode and itself: DISCONNECT without headers is 81 00 03.
    put16(&out, quint16(3 + body.size()));
    return out + body;
}

QByteArray ObexWire::connectExtra(quint16 maxPacket, quint8 version, quint8 flags) {
    QByteArray out;
    out.append(char(version));
    out.append(char(flags));
    put16(&out, maxPacket);
    return out;
}

// Headers decoded before an error stay in the list, so the result counts only when this returns
// true.
bool ObexWire::decodeHeaders(const QByteArray &data, QList<ObexHeader> *headers, QString *error) {
    qsizetype pos = 0;
    while (pos < data.size()) {
        const quint8 id = quint8(data[pos]);
        // The top two bits of the identifier give the kind: 0xCB >> 6 is 3, a four-byte integer.
        const int kind = id >> 6;
        qsizetype valueAt = pos + 1, valueLen = 0;
        if (kind == ObexHeader::Byte) {
            valueLen = 1;
        } else if (kind == ObexHeader::Int) {
            valueLen = 4;
        } else {
            if (pos + 3 > data.size()) {
                *error = QStringLiteral("header 0x%1 cut inside its length").arg(id, 2, 16, QChar('0'));
                return false;
            }
            const quint16 len = be16(data.constData() + pos + 1);
            // The length covers its own 3-byte prefix, so 3 is a valid empty header and less would
            // make valueLen negative.
            if (len < 3) {
                *error = QStringLiteral("header 0x%1 length %2 below 3").arg(id, 2, 16, QChar('0')).arg(len);
                return false;
            }
            if (kind == ObexHeader::Text && (len - 3) % 2 != 0) {
                *error = QStringLiteral("text header 0x%1 with odd length %2").arg(id, 2, 16, QChar('0')).arg(len);
                return false;
            }
            valueAt = pos + 3;
            valueLen = len - 3;
        }
        // Must come before mid(), which would silently return a shorter value instead of failing.
        if (valueAt + valueLen > data.size()) {
            *error = QStringLiteral("header 0x%1 runs past the end of its packet").arg(id, 2, 16, QChar('0'));
            return false;
        }
        headers->append(ObexHeader::raw(id, data.mid(valueAt, valueLen)));
        pos = valueAt + valueLen;
    }
    return true;
}

// Checks run from the outside in: three bytes must exist before the length is read, and the length
// must equal the buffer, so raw holds exactly one packet. A CONNECT then needs at least 3 + 4 = 7
// bytes.
static bool decodePacket(const QByteArray &raw, int extraSize, ObexPacket *packet, QString *error) {
    if (raw.size() < 3) {
        *error = QStringLiteral("packet shorter than 3 bytes");
        return false;
    }
    const quint16 len = ObexWire::be16(raw.constData() + 1);
    if (len != raw.size()) {
        *error = QStringLiteral("length field %1 but %2 bytes").arg(len).arg(raw.size());
        return false;
    }
    if (len < 3 + extraSize) {
        *error = QStringLiteral("packet of %1 bytes too short for its %2 extra bytes").arg(len).arg(extraSize);
        return false;
    }
    packet->opcode = quint8(raw[0]);
    packet->extra = raw.mid(3, extraSize);
    packet->headers.clear();
    return ObexWire::decodeHeaders(raw.mid(3 + extraSize), &packet->headers, error);
}

bool ObexWire::decodeRequest(const QByteArray &raw, ObexPacket *packet, QString *error) {
    // The opcode of an empty buffer can't be read; 0 lets decodePacket() report it as too short.
    return decodePacket(raw, raw.isEmpty() ? 0 : Obex::requestExtraSize(quint8(raw[0])), packet, error);
}

bool ObexWire::decodeResponse(const QByteArray &raw, int extraSize, ObexPacket *packet, QString *error) {
    // A response code such as 0xA0 doesn't tell which request it answers, so the caller has to
    // supply extraSize.
    return decodePacket(raw, extraSize, packet, error);
}

// The casts to quint8 stop a byte of 0x80 or more from being sign-extended where char is signed.
quint16 ObexWire::be16(const char *p) { return quint16((quint8(p[0]) << 8) | quint8(p[1])); }

quint32 ObexWire::be32(const char *p) {
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) |
           quint32(quint8(p[3]));
}

void ObexWire::put16(QByteArray *out, quint16 value) {
    out->append(char(value >> 8));
    out->append(char(value & 0xFF));
}

void ObexWire::put32(QByteArray *out, quint32 value) {
    put16(out, quint16(value >> 16));
    put16(out, quint16(value & 0xFFFF));
}

QByteArray ObexWire::target(const char *hex) { return QByteArray::fromHex(hex); }

// Triplets before a cut one stay in params even when this returns false.
bool ObexAppParams::decode(const QByteArray &data, QList<ObexAppParam> *params) {
    qsizetype pos = 0;
    while (pos < data.size()) {
        if (pos + 2 > data.size())
            return false;
        const int len = quint8(data[pos + 1]);
        if (pos + 2 + len > data.size())
            return false;
        params->append({quint8(data[pos]), data.mid(pos + 2, len)});
        pos += 2 + len;
    }
    return true;
}

QByteArray ObexAppParams::encode(const QList<ObexAppParam> &params) {
    QByteArray out;
    for (const ObexAppParam &p : params) {
        out.append(char(p.tag));
        // The length is a single byte, so a value may hold at most 255 bytes.
        out.append(char(p.value.size()));
        out.append(p.value);
    }
    return out;
}

const ObexAppParam *ObexAppParams::find(const QList<ObexAppParam> &params, quint8 tag) {
    for (const ObexAppParam &p : params)
        if (p.tag == tag)
            return &p;
    return nullptr;
}

} // namespace TestSupport
