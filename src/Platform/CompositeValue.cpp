/*
 * Turns a set of named fields into bytes and back with QDataStream: a tag, the field count, then
 * for each field its name, a kind byte and the value. Reading accepts only a complete form, so a
 * wrong tag, an unknown kind, missing bytes or extra bytes give no value at all.
 */
#include "Platform/CompositeValue.h"

#include <QDataStream>
#include <QIODevice>

namespace Platform {

namespace {
constexpr quint32 FORMAT_TAG = 0x4F434D31; // marks a composite's stored form, format 1
constexpr quint8 FIELD_UINT32 = 1;
constexpr quint8 FIELD_BOOL = 2;
} // namespace

QByteArray CompositeValue::toBytes() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    // A single Boolean field "a" takes 16 bytes: 4 for the tag, 4 for the count, 4 + 2 for the
    // name's length and UTF-16 text, 1 for the kind and 1 for the value.
    out << FORMAT_TAG << quint32(m_fields.size());
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it) {
        out << it.key();
        if (const auto *u = std::get_if<quint32>(&*it))
            out << FIELD_UINT32 << *u;
        else
            out << FIELD_BOOL << quint8(std::get<bool>(*it) ? 1 : 0);
    }
    return bytes;
}

std::optional<CompositeValue> CompositeValue::fromBytes(const QByteArray &bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 tag = 0, count = 0;
    in >> tag >> count;
    if (in.status() != QDataStream::Ok || tag != FORMAT_TAG)
        return std::nullopt;
    CompositeValue value;
    // A count larger than the fields present ends at the first read past the end of the bytes.
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        quint8 kind = 0;
        in >> name >> kind;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        if (kind == FIELD_UINT32) {
            quint32 u = 0;
            in >> u;
            value.insert(name, u);
        } else if (kind == FIELD_BOOL) {
            quint8 b = 0;
            in >> b;
            value.insert(name, b != 0);
        } else {
            return std::nullopt;
        }
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    return value;
}

} // namespace Platform
