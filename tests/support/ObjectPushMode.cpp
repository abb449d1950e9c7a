/*
 * Takes named objects into a directory and refuses reads and folder changes; acceptPut() judges
 * the name, commitPut() stores the data and logs it for received().
 */
#include "support/ObjectPushMode.h"

namespace TestSupport {

ObjectPushMode::ObjectPushMode()
    : ObexServiceMode(QByteArray()), m_temp(std::make_unique<QTemporaryDir>()), m_inbox(m_temp->path()) {}

// m_temp stays null here, so the given directory is not removed with the mode.
ObjectPushMode::ObjectPushMode(const QString &inboxPath) : ObexServiceMode(QByteArray()), m_inbox(inboxPath) {}

QList<ObexIncoming> ObjectPushMode::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

quint8 ObjectPushMode::setPath(quint8, const std::optional<QString> &) { return Obex::NotImplemented; }

ObexObject ObjectPushMode::getObject(const ObexRequest &) { return ObexObject::refuse(Obex::Forbidden); }

quint8 ObjectPushMode::acceptPut(const ObexIncoming &incoming) {
    if (incoming.name.isEmpty())
        return Obex::BadRequest;
    return isSafeName(incoming.name) ? Obex::Success : Obex::Forbidden;
}

quint8 ObjectPushMode::commitPut(const ObexIncoming &incoming) {
    const quint8 code = writeFile(m_inbox, incoming.name, incoming.data);
    if (code == Obex::Success) {
        // Recorded only after a successful write, so each entry seen through received() had its
        // file written first.
        std::lock_guard lock(m_mutex);
        m_received.append(incoming);
    }
    return code;
}

} // namespace TestSupport
