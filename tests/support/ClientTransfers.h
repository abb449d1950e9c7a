#pragma once

#include "LIB/Bluetooth/Client/TransferInfo.h"
#include "Platform/ByteStream.h"
#include "support/LocalFiles.h" // readFile, which the transfer tests use beside these

#include <QByteArray>

namespace TestSupport {

// Helpers of tests that move objects through the clients' transfer streams.

// The description of an object by its name and announced length alone.
inline Corvane::LIB::Bluetooth::Client::TransferInfo named(const QString &name, uint64_t len = 0) {
    Corvane::LIB::Bluetooth::Client::TransferInfo info;
    info.name = name;
    info.len = len;
    return info;
}

// n bytes of a pattern that repeats only after many packets.
inline QByteArray pattern(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char((i * 31 + (i >> 9)) & 0xFF);
    return b;
}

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

// Copies the whole of from into to the way the program's copies do: a failure abandons to, so
// that its partial object is discarded, and is raised again; to is disposed either way.
inline void copyAll(Platform::ByteStream &from, Platform::ByteStream &to, int chunk = 65536) {
    QByteArray buf(chunk, Qt::Uninitialized);
    try {
        int n;
        while ((n = from.Read(&buf, 0, chunk)) > 0)
            to.Write(&buf, 0, n);
    } catch (...) {
        to.Abandon();
        to.Dispose();
        throw;
    }
    to.Dispose();
}

} // namespace TestSupport
