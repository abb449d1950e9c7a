#pragma once

#include "support/ObexTestPeer.h"

#include <QStringList>

namespace TestSupport {

// The requests a test peer received, one short line each, for tests that check which requests an
// operation sent and in what order: the opcode, then SETPATH's flags, the Name ("" for a Name
// holding no text), the Type and the Length when present. For example "SETPATH 02 name=docs",
// "GET name=note.txt", "PUT name=up.bin len=5", "PUT! name=old.txt".
inline QString describe(const ObexRequest &request) {
    QString line;
    switch (request.opcode()) {
    case Obex::Connect: line = QStringLiteral("CONNECT"); break;
    case Obex::Disconnect: line = QStringLiteral("DISCONNECT"); break;
    case Obex::Put: line = QStringLiteral("PUT"); break;
    case Obex::PutFinal: line = QStringLiteral("PUT!"); break;
    case Obex::Get: line = QStringLiteral("GET-"); break;
    case Obex::GetFinal: line = QStringLiteral("GET"); break;
    case Obex::SetPath: line = QStringLiteral("SETPATH"); break;
    case Obex::Abort: line = QStringLiteral("ABORT"); break;
    default: line = QStringLiteral("OP%1").arg(request.opcode(), 2, 16, QLatin1Char('0')); break;
    }
    if (request.opcode() == Obex::SetPath && !request.packet.extra.isEmpty())
        line += u' ' + QString::number(quint8(request.packet.extra[0]), 16).rightJustified(2, u'0');
    if (const ObexHeader *name = request.find(Obex::Name))
        line += QStringLiteral(" name=") + name->textValue().value_or(QString());
    if (const std::optional<QString> type = request.packet.type())
        line += QStringLiteral(" type=") + *type;
    if (const ObexHeader *length = request.find(Obex::Length))
        line += QStringLiteral(" len=") + QString::number(length->u32Value());
    return line;
}

// The lines of every request recorded from index `from` on.
inline QStringList describeRequests(const ObexTestPeer &peer, int from = 0) {
    QStringList lines;
    const QList<ObexRequest> all = peer.requests();
    for (qsizetype i = from; i < all.size(); ++i)
        lines.append(describe(all[i]));
    return lines;
}

// The lines of the requests that f made the peer receive.
template <typename F>
QStringList requestsSentBy(const ObexTestPeer &peer, F &&f) {
    const int from = peer.requestCount();
    f();
    return describeRequests(peer, from);
}

} // namespace TestSupport
