#include "GUI/Ostrel/WorkerBaseDisconnectBluetooth.h"

namespace Corvane::GUI::Ostrel {

WorkerBaseDisconnectBluetooth::WorkerBaseDisconnectBluetooth(const QList<VM_Manager *> &workerManagers,
                                                             const QVariant &workerParameter)
    : WorkerBaseDisconnect(workerManagers, workerParameter), goep(clientOf(workerParameter)) {}

bool WorkerBaseDisconnectBluetooth::CoreProcessing() {
    // A connection that is already gone has nobody to say goodbye to.
    if (goep && !goep->isBroken())
        goep->disconnect(canc);
    return true;
}

} // namespace Corvane::GUI::Ostrel
