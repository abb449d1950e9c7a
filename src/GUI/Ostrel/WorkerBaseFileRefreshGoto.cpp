/*
 * Cuts the destination pane's breadcrumb back to the folder taken from the parameter. The
 * breadcrumb is remembered before the cut; a null or an empty result of RemoveFrom both mean that
 * nothing changed, so the memory is dropped and false is returned.
 */
#include "GUI/Ostrel/WorkerBaseFileRefreshGoto.h"

#include "GUI/Ostrel/VM_Manager.h"

namespace Corvane::GUI::Ostrel {

WorkerBaseFileRefreshGoto::WorkerBaseFileRefreshGoto(const QList<VM_Manager *> &workerManagers,
                                                     const QVariant &workerParameter)
    : WorkerBaseFileRefresh(workerManagers, workerParameter), item(folderParameter(workerParameter)) {}

QCoro::Task<bool> WorkerBaseFileRefreshGoto::BeforeProcessing() {
    if (!dst) co_return false;
    rememberBreadcrumb();
    const LIB::FileEngine::FileListingPtr removed = dst->Breadcrumb()->RemoveFrom(item);
    if (!removed || removed->isEmpty()) {
        forgetBreadcrumb();
        co_return false;
    }
    co_return true;
}

} // namespace Corvane::GUI::Ostrel
