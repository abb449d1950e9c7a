#pragma once

#include "GUI/Ostrel/WorkerBaseDisconnect.h"

namespace Corvane::GUI::Ostrel {

// Disconnects a Bluetooth pane: OBEX DISCONNECT on its client, then the release of the base.
class WorkerBaseDisconnectBluetooth final : public WorkerBaseDisconnect {
    Q_OBJECT
public:
    WorkerBaseDisconnectBluetooth(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

protected:
    bool CoreProcessing() override;
};

} // namespace Corvane::GUI::Ostrel
