/*
 * Takes one entry off the breadcrumb through moveTo, leaving the listing and any undo to the
 * inherited steps.
 */
#include "GUI/Ostrel/WorkerBaseFileRefreshBack.h"

#include "GUI/Ostrel/VM_Manager.h"

namespace Corvane::GUI::Ostrel {

WorkerBaseFileRefreshBack::WorkerBaseFileRefreshBack(const QList<VM_Manager *> &workerManagers,
                                                     const QVariant &workerParameter)
    : WorkerBaseFileRefresh(workerManagers, workerParameter) {}

QCoro::Task<bool> WorkerBaseFileRefreshBack::BeforeProcessing() {
    if (!dst) co_return false;
    // If RemoveLast answers false, the pane's items stay and nothing is saved.
    const bool moved = moveTo([this] { return dst->Breadcrumb()->RemoveLast(); });
    co_return moved;
}

} // namespace Corvane::GUI::Ostrel
