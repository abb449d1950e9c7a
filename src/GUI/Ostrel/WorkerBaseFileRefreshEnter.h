#pragma once

#include "GUI/Ostrel/WorkerBaseFileRefresh.h"

namespace Corvane::GUI::Ostrel {

// Enters a folder of the pane: appends it to the breadcrumb, then lists it.
class WorkerBaseFileRefreshEnter final : public WorkerBaseFileRefresh {
    Q_OBJECT
public:
    // workerParameter: a folder item; a missing item or one that is not a folder is refused.
    WorkerBaseFileRefreshEnter(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

protected:
    QCoro::Task<bool> BeforeProcessing() override;

private:
    const LIB::FileEngine::FileItemPtr item;
};

} // namespace Corvane::GUI::Ostrel
