/*
 * Checks the folder at construction, then extends the breadcrumb through moveTo; the inherited
 * steps list it.
 */
#include "GUI/Ostrel/WorkerBaseFileRefreshEnter.h"

#include "GUI/Ostrel/VM_Manager.h"

namespace Corvane::GUI::Ostrel {

WorkerBaseFileRefreshEnter::WorkerBaseFileRefreshEnter(const QList<VM_Manager *> &workerManagers,
                                                       const QVariant &workerParameter)
    : WorkerBaseFileRefresh(workerManagers, workerParameter), item(folderParameter(workerParameter)) {}

QCoro::Task<bool> WorkerBaseFileRefreshEnter::BeforeProcessing() {
    if (!dst) co_return false;
    const bool moved = moveTo([this] {
        // moveTo has already copied the breadcrumb, so a failed listing can take this entry off
        // again.
        dst->Breadcrumb()->Add(item);
        return true;
    });
    co_return moved;
}

} // namespace Corvane::GUI::Ostrel
