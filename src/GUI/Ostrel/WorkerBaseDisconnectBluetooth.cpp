#include "GUI/Ostrel/WorkerBaseDisconnectBluetooth.h"

namespace Corvane::GUI::Ostrel {

WorkerBaseDisconnectBluetooth::WorkerBaseDisconnectBluetooth(const QList<VM_Manager *> &workerManagers,
                                                             const QVariant &workerParameter)
    : WorkerBaseDisconnect(workerManagers, workerParameter) {}

bool WorkerBaseDisconnectBluetooth::CoreProcessing() {
    // A connection that is already gone has nobody to say goodbye to.
    if (free && !free->isBroken())
        free->disconnect(canc);
    return true;
}

} // namespace Corvane::GUI::Ostrel
