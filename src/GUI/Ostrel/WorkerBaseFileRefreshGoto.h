#pragma once

#include "GUI/Ostrel/WorkerBaseFileRefresh.h"

namespace Corvane::GUI::Ostrel {

// Goes back to an earlier breadcrumb entry: removes every entry after it, then lists it. Nothing is
// listed when no entry was removed (the entry is the current folder, or not in the breadcrumb).
class WorkerBaseFileRefreshGoto final : public WorkerBaseFileRefresh {
    Q_OBJECT
public:
    // workerParameter: a folder item; a missing item or one that is not a folder is refused.
    WorkerBaseFileRefreshGoto(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

protected:
    QCoro::Task<bool> BeforeProcessing() override;

private:
    const LIB::FileEngine::FileItemPtr item;
};

} // namespace Corvane::GUI::Ostrel
