/*
 * Shortens the destination pane's breadcrumb by one entry before the listing. The breadcrumb is
 * remembered before it is touched; when there is nothing to remove, that memory is dropped again
 * and false ends the step.
 */
#include "GUI/Ostrel/WorkerBaseFileRefreshBack.h"

#include "GUI/Ostrel/VM_Manager.h"

namespace Corvane::GUI::Ostrel {

WorkerBaseFileRefreshBack::WorkerBaseFileRefreshBack(const QList<VM_Manager *> &workerManagers,
                                                     const QVariant &workerParameter)
    : WorkerBaseFileRefresh(workerManagers, workerParameter) {}

QCoro::Task<bool> WorkerBaseFileRefreshBack::BeforeProcessing() {
    if (!dst) co_return false;
    rememberBreadcrumb();
    if (!dst->Breadcrumb()->RemoveLast()) {
        forgetBreadcrumb();
        co_return false;
    }
    co_return true;
}

} // namespace Corvane::GUI::Ostrel
