#pragma once

#include "Platform/ByteStream.h"

#include <QByteArray>

namespace TestSupport {

// Reads the whole stream in reads of the given size.
inline QByteArray readAll(Platform::ByteStream &s, int chunk = 65536) {
    QByteArray out;
    QByteArray buf(chunk, Qt::Uninitialized);
    int n;
    while ((n = s.Read(&buf, 0, chunk)) > 0)
        out.append(buf.constData(), n);
    return out;
}

// Writes data to the stream in writes of the given size.
inline void writeAll(Platform::ByteStream &s, const QByteArray &data, int chunk = 65536) {
    QByteArray buf;
    for (qsizetype at = 0; at < data.size(); at += chunk) {
        buf = data.mid(at, chunk);
        s.Write(&buf, 0, int(buf.size()));
    }
}

} // namespace TestSupport
