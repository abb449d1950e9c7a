/*
 * Cuts the breadcrumb back to a given folder through moveTo; the inherited steps then list that
 * folder.
 */
#include "GUI/Ostrel/WorkerBaseFileRefreshGoto.h"

#include "GUI/Ostrel/VM_Manager.h"

namespace Corvane::GUI::Ostrel {

WorkerBaseFileRefreshGoto::WorkerBaseFileRefreshGoto(const QList<VM_Manager *> &workerManagers,
                                                     const QVariant &workerParameter)
    : WorkerBaseFileRefresh(workerManagers, workerParameter), item(folderParameter(workerParameter)) {}

QCoro::Task<bool> WorkerBaseFileRefreshGoto::BeforeProcessing() {
    if (!dst) co_return false;
    const bool moved = moveTo([this] {
        // With A, B, C in the breadcrumb, going to A removes two entries; going to C removes none
        // and the items stay.
        const LIB::FileEngine::FileListingPtr removed = dst->Breadcrumb()->RemoveFrom(item);
        return removed && !removed->isEmpty();
    });
    co_return moved;
}

} // namespace Corvane::GUI::Ostrel
