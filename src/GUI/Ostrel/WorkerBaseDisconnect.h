#pragma once

#include "GUI/Ostrel/WorkerBase.h"
#include "LIB/Bluetooth/Client/BTGOEPClient.h"

#include <QPointer>

#include <memory>

namespace Corvane::GUI::Ostrel {

// Releases a pane's connection and empties the pane, whatever happened before, without a message.
class WorkerBaseDisconnect : public WorkerBase {
    Q_OBJECT
public:
    // The parameter is the pane's connection (a shared profile client); anything else is none.
    WorkerBaseDisconnect(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

    // The client a parameter holds, whichever profile's it is; null for anything else.
    static std::shared_ptr<LIB::Bluetooth::Client::BTGOEPClient> clientOf(const QVariant &parameter);

protected:
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override;

    const std::shared_ptr<LIB::Bluetooth::Client::BTGOEPClient> free;
    // The pane to empty, held weakly: it may be gone by the time the device answers.
    const QPointer<VM_Manager> pane;
};

} // namespace Corvane::GUI::Ostrel
