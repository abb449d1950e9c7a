#pragma once

#include "support/ObexPeerMode.h"

#include <QDir>
#include <mutex>

namespace TestSupport {

// What a service gives for a GET: an error code, or the object's bytes and the headers that
// travel in the first response (Length, Application Parameters ...).
struct ObexObject {
    quint8 error = 0; // non-zero: the response code that refuses the GET
    QByteArray data;
    QList<ObexHeader> headers;
    static ObexObject refuse(quint8 code) { return {code, {}, {}}; }
};

// An object arriving by PUT, committed to the service only by the final packet.
struct ObexIncoming {
    QString name;
    std::optional<QString> type;
    std::optional<quint32> length;
    QByteArray data;
};

// The OBEX server session shared by the three service modes: CONNECT with or without a Target
// (answered with Who and the Connection ID when directed), the Connection ID check, DISCONNECT,
// ABORT, GET objects sent in chunks that fill the client's maximum packet, and PUT objects gathered
// packet by packet. The services below supply the folders and objects.
class ObexServiceMode : public ObexPeerMode {
public:
    // target: the 16 bytes a directed CONNECT must carry; empty for a CONNECT without Target.
    explicit ObexServiceMode(QByteArray target);

    void connectionOpened(const ObexPeerSession &session) override;
    ObexResponse answer(const ObexRequest &request, const ObexPeerSession &session) override;
    // An error the peer sent in the mode's place ends the running GET or PUT, as it would here.
    void answeredElsewhere(const ObexRequest &request, const ObexResponse &response) override;

    // Names that never reach a path: empty, ".", "..", or holding "/", "\" or NUL.
    static bool isSafeName(const QString &name);

    // The folder the client stands in ("" at the root, "a/b" below); safe to read from the test thread.
    QString currentFolder() const;

protected:
    // SETPATH: back one level (FORBIDDEN at the root), to the root (empty or no Name), or into the
    // child `name` of the current folder through enterFolder. Unsafe names are FORBIDDEN.
    virtual quint8 setPath(quint8 flags, const std::optional<QString> &name);
    // Enters (or creates, by the flags) the folder `target`, the current folder joined with a safe name.
    virtual quint8 enterFolder(const QString &target, quint8 flags);
    void setCurrentFolder(const QString &folder);
    static QString joinFolder(const QString &folder, const QString &name);
    virtual ObexObject getObject(const ObexRequest &request) = 0;
    // Judges the first PUT packet (name, type, length) before any body is kept.
    virtual quint8 acceptPut(const ObexIncoming &incoming);
    virtual quint8 commitPut(const ObexIncoming &incoming);
    // A final PUT with a Name and no Body or End-of-Body header.
    virtual quint8 deleteObject(const QString &name);

    // Writes data as dir/name, replacing an older file only once the whole object is written.
    static quint8 writeFile(const QDir &dir, const QString &name, const QByteArray &data);

private:
    ObexResponse nextGetChunk(quint16 clientMaxPacket);
    ObexResponse put(const ObexRequest &request);
    bool startsOperation(const ObexRequest &request) const;

    QByteArray m_target;
    bool m_connected = false;
    std::optional<ObexObject> m_get; // the object a running GET still sends
    qsizetype m_getSent = 0;
    bool m_getHeadersSent = false;
    std::optional<ObexIncoming> m_put;
    mutable std::mutex m_mutex;
    QString m_current;
};

} // namespace TestSupport
