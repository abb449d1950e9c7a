/*
 * Builds the test peer's answers, proper packets and misbehaviours alike, by filling in a plain
 * value. Only encode() makes bytes; cuts, hang-ups and silence are just marked here, for the
 * sender to act on.
 */
#include "support/ObexResponse.h"

namespace TestSupport {

ObexResponse ObexResponse::make(quint8 code, const QList<ObexHeader> &headers) {
    ObexResponse r;
    r.code = code;
    r.headers = headers;
    return r;
}

ObexResponse ObexResponse::connect(quint8 code, quint16 maxPacket, const QList<ObexHeader> &headers,
                                   quint8 version, quint8 flags) {
    ObexResponse r = make(code, headers);
    r.extra = ObexWire::connectExtra(maxPacket, version, flags);
    return r;
}

ObexResponse ObexResponse::raw(const QByteArray &bytes) {
    ObexResponse r;
    r.rawBytes = bytes;
    return r;
}

ObexResponse ObexResponse::truncated(ObexResponse response, int keep) {
    response.sendOnly = keep;
    return response;
}

ObexResponse ObexResponse::headerLongerThanPacket(quint8 code) {
    // Packet length 9: opcode, length, then a Body header that says 16 bytes but brings 3.
    QByteArray bytes;
    bytes.append(char(code));
    // All 9 bytes are present: code 1, length 2, header id 1, header length 2, text 3. A header
    // length counts its own 3 bytes, so 6 would fit.
    ObexWire::put16(&bytes, 9);
    bytes.append(char(Obex::Body));
    ObexWire::put16(&bytes, 16);
    bytes.append("abc", 3);
    return raw(bytes);
}

ObexResponse ObexResponse::closeConnection() {
    ObexResponse r;
    r.hangUp = true;
    return r;
}

ObexResponse ObexResponse::silence() {
    ObexResponse r;
    r.silent = true;
    return r;
}

QByteArray ObexResponse::encode() const {
    // Raw bytes win even when empty, because the optional itself is tested.
    return rawBytes ? *rawBytes : ObexWire::encodePacket(code, extra, headers);
}

} // namespace TestSupport
