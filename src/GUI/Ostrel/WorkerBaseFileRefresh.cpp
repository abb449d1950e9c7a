#include "GUI/Ostrel/WorkerBaseFileRefresh.h"

#include "GUI/Ostrel/Sorting.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "Platform/Errors.h"

namespace Corvane::GUI::Ostrel {

using LIB::FileEngine::FileItemPtr;
using LIB::FileEngine::FileListing;

WorkerBaseFileRefresh::WorkerBaseFileRefresh(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter)
    : WorkerBaseFile(workerManagers, workerParameter, WORKERUI_BASE) {}

FileItemPtr WorkerBaseFileRefresh::folderParameter(const QVariant &parameter) {
    const FileItemPtr item = VM_Manager::extractItem(parameter);
    if (!item) throw Platform::ArgumentNullException(QStringLiteral("Null input file item."));
    if (!item->IsPath()) throw Platform::ArgumentNullException(QStringLiteral("Invalid input file item."));
    return item;
}

bool WorkerBaseFileRefresh::moveTo(const std::function<bool()> &edit) {
    Place before{dst->Breadcrumb()->items(), dst->Listing()->items(), dst->Selected()->items(), dst->ListingOrder()};
    if (!edit()) return false;
    saved = std::move(before);
    dst->Listing()->Clear();
    return true;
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
        dst->Breadcrumb()->SetItems(std::make_shared<FileListing>(saved->crumbs));
        auto put = dst->PutListing(std::make_shared<FileListing>(saved->items), saved->order);
        if (co_await std::move(put) && dst) dst->Selected()->SetItems(std::make_shared<FileListing>(saved->selected));
    }
    saved.reset();
    co_await WorkerBase::AfterProcessing(step, done, error);
}

} // namespace Corvane::GUI::Ostrel
