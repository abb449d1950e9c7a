#pragma once

#include "support/ObexServiceMode.h"

#include <QTemporaryDir>
#include <memory>
#include <mutex>

namespace TestSupport {

// An Object Push inbox: CONNECT without Target (no Connection ID is given), then objects put by
// name, each written into the inbox directory when its final packet arrives and recorded with the
// Type and Length it was announced with. Nothing can be read, deleted or navigated.
class ObjectPushMode : public ObexServiceMode {
public:
    // Receives into a fresh temporary directory, removed with the mode.
    ObjectPushMode();
    explicit ObjectPushMode(const QString &inboxPath);

    QString inbox() const { return m_inbox.absolutePath(); }
    // Every object committed so far, in arrival order.
    QList<ObexIncoming> received() const;

protected:
    quint8 setPath(quint8 flags, const std::optional<QString> &name) override;
    ObexObject getObject(const ObexRequest &request) override;
    quint8 acceptPut(const ObexIncoming &incoming) override;
    quint8 commitPut(const ObexIncoming &incoming) override;

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    QDir m_inbox;
    mutable std::mutex m_mutex; // received() is read from the test thread
    QList<ObexIncoming> m_received;
};

} // namespace TestSupport
