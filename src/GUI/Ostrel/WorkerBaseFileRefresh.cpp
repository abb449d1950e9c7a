#include "GUI/Ostrel/WorkerBaseFileRefresh.h"

#include "GUI/Ostrel/Sorting.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "Platform/Errors.h"

namespace Corvane::GUI::Ostrel {

using LIB::FileEngine::FileListing;

WorkerBaseFileRefresh::WorkerBaseFileRefresh(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter)
    : WorkerBaseFile(workerManagers, workerParameter, WORKERUI_BASE) {}

LIB::FileEngine::FileItemPtr WorkerBaseFileRefresh::folderParameter(const QVariant &parameter) {
    const LIB::FileEngine::FileItemPtr item = VM_Manager::extractItem(parameter);
    if (!item) throw Platform::ArgumentNullException(QStringLiteral("Null input file item."));
    if (!item->IsPath()) throw Platform::ArgumentNullException(QStringLiteral("Invalid input file item."));
    return item;
}

void WorkerBaseFileRefresh::rememberBreadcrumb() {
    if (dst) saved = dst->Breadcrumb()->items();
}

void WorkerBaseFileRefresh::PrepareCore() {
    cur = dst ? dst->CurrentItem() : nullptr;
    sorter = dst && dst->ViewSettings() ? dst->ViewSettings()->Sorter() : nullptr;
}

bool WorkerBaseFileRefresh::CoreProcessing() {
    listing = cur ? cur->GetListing(canc) : nullptr;
    if (!listing) return false;
    if (canc.IsCancellationRequested()) return false;
    Sorting::Sort(*listing, sorter);
    // A listing cut short by a cancel is not the folder's content.
    return !canc.IsCancellationRequested();
}

QCoro::Task<> WorkerBaseFileRefresh::AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) {
    if (dst && done) {
        auto put = dst->PutListing(listing, sorter);
        if (co_await std::move(put) && dst) dst->processNormalBarButtons();
    } else if (dst && saved) {
        dst->Breadcrumb()->SetItems(std::make_shared<FileListing>(*saved));
    }
    saved.reset();
    co_await WorkerBase::AfterProcessing(step, done, error);
}

} // namespace Corvane::GUI::Ostrel
