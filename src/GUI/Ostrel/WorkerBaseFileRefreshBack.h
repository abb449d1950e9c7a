#pragma once

#include "GUI/Ostrel/WorkerBaseFileRefresh.h"

namespace Corvane::GUI::Ostrel {

// Goes up one level: removes the breadcrumb's last entry, then lists the folder that is current then.
class WorkerBaseFileRefreshBack final : public WorkerBaseFileRefresh {
    Q_OBJECT
public:
    WorkerBaseFileRefreshBack(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

protected:
    QCoro::Task<bool> BeforeProcessing() override;
};

} // namespace Corvane::GUI::Ostrel
