/*
 * Runs the server side of an OBEX session as a small state machine: answer() handles CONNECT
 * first, then turns away requests without a session or, when directed, without its Connection ID,
 * and only then dispatches by opcode. A running GET lives in m_get and a running PUT in m_put, and
 * whether these are set decides if a packet starts an operation or continues one. The virtual
 * functions supply folders and objects and return response codes. Only the current folder is
 * locked, as the test thread may read it; the remaining state relies on calls coming one at a
 * time.
 */
#include "support/ObexServiceMode.h"

#include <QSaveFile>

namespace TestSupport {

ObexServiceMode::ObexServiceMode(QByteArray target) : m_target(std::move(target)) {}

void ObexServiceMode::connectionOpened(const ObexPeerSession &) {
    m_connected = false;
    m_get.reset();
    m_put.reset();
    setCurrentFolder(QString());
}

QString ObexServiceMode::currentFolder() const {
    std::lock_guard lock(m_mutex);
    return m_current;
}

void ObexServiceMode::setCurrentFolder(const QString &folder) {
    std::lock_guard lock(m_mutex);
    m_current = folder;
}

QString ObexServiceMode::joinFolder(const QString &folder, const QString &name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

bool ObexServiceMode::isSafeName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// A GET without headers continues the running one, while a GET with headers starts afresh even in
// the middle of a transfer. PUT packets carry headers all the way through, so there only m_put can
// tell.
bool ObexServiceMode::startsOperation(const ObexRequest &request) const {
    switch (request.opcode()) {
    case Obex::Get:
    case Obex::GetFinal:
        return !m_get || !request.packet.headers.isEmpty();
    case Obex::Put:
    case Obex::PutFinal:
        return !m_put;
    case Obex::SetPath:
    case Obex::Disconnect:
    case Obex::Abort:
        return true;
    default:
        return false;
    }
}

ObexResponse ObexServiceMode::answer(const ObexRequest &request, const ObexPeerSession &session) {
    if (!request.wellFormed)
        return ObexResponse::make(Obex::BadRequest);
    const ObexPacket &packet = request.packet;
    if (request.opcode() == Obex::Connect) {
        const ObexHeader *target = packet.find(Obex::Target);
        // A mode without a target refuses a CONNECT that names one; a directed mode needs exactly
        // its own bytes. A failed match also ends a session that was open before.
        const bool match = m_target.isEmpty() ? target == nullptr : target && target->value() == m_target;
        m_connected = match;
        if (!match)
            return ObexResponse::connect(Obex::ServiceUnavailable, session.serverMaxPacket);
        if (m_target.isEmpty())
            return ObexResponse::connect(Obex::Success, session.serverMaxPacket);
        return ObexResponse::connect(Obex::Success, session.serverMaxPacket,
                                     {ObexHeader::u32(Obex::ConnectionId, session.connectionId),
                                      ObexHeader::bytes(Obex::Who, m_target)});
    }
    if (!m_connected)
        return ObexResponse::make(Obex::ServiceUnavailable);
    // A directed session's operations must name it, with the Connection ID as their first header.
    if (!m_target.isEmpty() && startsOperation(request)) {
        const bool named = !packet.headers.isEmpty() && packet.headers.first().id() == Obex::ConnectionId &&
                           packet.headers.first().u32Value() == session.connectionId;
        if (!named)
            return ObexResponse::make(Obex::ServiceUnavailable);
    }
    switch (request.opcode()) {
    case Obex::Disconnect:
        m_connected = false;
        m_get.reset();
        m_put.reset();
        return ObexResponse::make(Obex::Success);
    case Obex::Abort:
        m_get.reset();
        m_put.reset(); // the partial object is dropped, never committed
        return ObexResponse::make(Obex::Success);
    case Obex::SetPath:
        // Without a Name header setPath gets nullopt, which leads to the root just as an empty
        // name does.
        return ObexResponse::make(setPath(quint8(packet.extra[0]), packet.find(Obex::Name) ? packet.name() : std::nullopt));
    case Obex::Get:
    case Obex::GetFinal:
        if (startsOperation(request)) {
            m_get = getObject(request);
            m_getSent = 0;
            m_getHeadersSent = false;
            // The refused object is dropped so that the next GET, even one without headers, starts
            // anew rather than continuing it.
            if (m_get->error) {
                const quint8 code = m_get->error;
                m_get.reset();
                return ObexResponse::make(code);
            }
        }
        return nextGetChunk(session.clientMaxPacket);
    case Obex::Put:
    case Obex::PutFinal:
        return put(request);
    default:
        return ObexResponse::make(Obex::NotImplemented);
    }
}

void ObexServiceMode::answeredElsewhere(const ObexRequest &, const ObexResponse &response) {
    // CONTINUE and SUCCESS leave a transfer running, since the client takes them as progress. A
    // cut packet counts as a failure whatever its code.
    if (response.hangUp || response.sendOnly >= 0 ||
        (response.code != Obex::Continue && response.code != Obex::Success)) {
        m_get.reset();
        m_put.reset(); // the object is never committed
    }
}

ObexResponse ObexServiceMode::nextGetChunk(quint16 clientMaxPacket) {
    QList<ObexHeader> headers;
    if (!m_getHeadersSent)
        headers = m_get->headers;
    m_getHeadersSent = true;
    // The packet's code and length take 3 bytes and the body header another 3. With a maximum of
    // 255 and no other headers, 249 remain, so 600 bytes travel as 249, 249 and 102.
    qsizetype room = qsizetype(clientMaxPacket) - 3 - 3;
    for (const ObexHeader &h : headers)
        room -= h.encode().size();
    // At least one byte must go out, or a GET whose headers fill the packet would never advance.
    room = std::max<qsizetype>(room, 1);
    const qsizetype left = m_get->data.size() - m_getSent;
    // An empty object also ends here, with an empty End-of-Body in a single SUCCESS. The data is
    // copied into the header before the reset frees the object.
    if (left <= room) {
        headers.append(ObexHeader::bytes(Obex::EndOfBody, m_get->data.mid(m_getSent)));
        m_get.reset();
        return ObexResponse::make(Obex::Success, headers);
    }
    headers.append(ObexHeader::bytes(Obex::Body, m_get->data.mid(m_getSent, room)));
    m_getSent += room;
    return ObexResponse::make(Obex::Continue, headers);
}

ObexResponse ObexServiceMode::put(const ObexRequest &request) {
    const ObexPacket &packet = request.packet;
    const bool final = request.opcode() == Obex::PutFinal;
    const std::optional<QByteArray> body = packet.body();
    if (!m_put) {
        const std::optional<QString> name = packet.name();
        // Deletion is recognised only on the first packet. A final packet without a body in a
        // running PUT simply completes that object.
        if (final && !body)
            return ObexResponse::make(name ? deleteObject(*name) : Obex::BadRequest);
        ObexIncoming incoming;
        incoming.name = name.value_or(QString());
        incoming.type = packet.type();
        if (const ObexHeader *length = packet.find(Obex::Length))
            incoming.length = length->u32Value();
        // On refusal m_put stays unset, so a further PUT packet is judged as a first one again.
        if (const quint8 refused = acceptPut(incoming); refused != Obex::Success)
            return ObexResponse::make(refused);
        m_put = incoming;
    }
    // The first packet's body is added here too, so an object sent in one final packet takes the
    // same path as a long one.
    m_put->data.append(body.value_or(QByteArray()));
    if (!final)
        return ObexResponse::make(Obex::Continue);
    // The transfer is over before commitPut judges it, so a failed commit leaves nothing for the
    // next PUT to append to.
    const ObexIncoming done = *m_put;
    m_put.reset();
    return ObexResponse::make(commitPut(done));
}

quint8 ObexServiceMode::setPath(quint8 flags, const std::optional<QString> &name) {
    const QString current = currentFolder();
    // Bit 0x01 goes up one level and ignores any name: "a/b" becomes "a", and "a", having no
    // slash, becomes the root.
    if (flags & 0x01) {
        if (current.isEmpty())
            return Obex::Forbidden;
        const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
        setCurrentFolder(slash < 0 ? QString() : current.left(slash));
        return Obex::Success;
    }
    if (!name || name->isEmpty()) {
        setCurrentFolder(QString());
        return Obex::Success;
    }
    if (!isSafeName(*name))
        return Obex::Forbidden;
    const QString target = joinFolder(current, *name);
    // The folder changes only on success, so a refused SETPATH leaves the client where it was.
    const quint8 code = enterFolder(target, flags);
    if (code == Obex::Success)
        setCurrentFolder(target);
    return code;
}

// These defaults refuse everything. A service that takes objects must override acceptPut as well
// as commitPut, because put() never reaches the second while the first refuses.
quint8 ObexServiceMode::enterFolder(const QString &, quint8) { return Obex::NotFound; }

quint8 ObexServiceMode::acceptPut(const ObexIncoming &) { return Obex::Forbidden; }

quint8 ObexServiceMode::commitPut(const ObexIncoming &) { return Obex::Forbidden; }

quint8 ObexServiceMode::deleteObject(const QString &) { return Obex::Forbidden; }

quint8 ObexServiceMode::writeFile(const QDir &dir, const QString &name, const QByteArray &data) {
    // put() passes the client's Name on unchecked, so it is tested before it becomes part of a
    // path.
    if (!isSafeName(name))
        return Obex::Forbidden;
    // QSaveFile writes to a temporary file and renames it in commit(); returning earlier discards
    // it and keeps the older file.
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return Obex::InternalServerError;
    return Obex::Success;
}

} // namespace TestSupport
