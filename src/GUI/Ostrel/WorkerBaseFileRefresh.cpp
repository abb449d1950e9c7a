#include "GUI/Ostrel/WorkerBaseFileRefresh.h"

#include "GUI/Components/MBox.h"
#include "GUI/Controls/BreadcrumbListView.h"
#include "GUI/Ostrel/Sorting.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "GUI/Ostrel/ViewSettings.h"
#include "LIB/Extension/StringEx.h"
#include "LIB/FileEngine/FileItemBaseRemovable.h"
#include "Platform/Errors.h"
#include "Platform/Storage/StorageItem.h"

#include <QFileInfo>

namespace Corvane::GUI::Ostrel {

using LIB::Extension::StringEx;
using LIB::FileEngine::FileItemPtr;
using LIB::FileEngine::FileListing;

namespace {

// Whether a local folder is no longer there: removed, or on a drive that is no longer mounted (the
// bare mount point it leaves behind belongs to the internal disk). Roots without a folder of their
// own and items of other kinds never count as gone.
bool vanished(const FileItemPtr &item) {
    if (!item) return false;
    if (const auto *removable = dynamic_cast<const LIB::FileEngine::FileItemBaseRemovable *>(item.get()))
        if (!removable->IsDriveMounted()) return true;
    const std::any system = item->SystemItem();
    const auto *storage = std::any_cast<std::shared_ptr<Platform::Storage::StorageItem>>(&system);
    if (!storage || !*storage || (*storage)->Path().isEmpty()) return false;
    return !QFileInfo((*storage)->Path()).isDir();
}

} // namespace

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
    // A variant that moved the pane puts it back instead.
    if (dst && !saved) crumbs = dst->Breadcrumb()->items();
}

bool WorkerBaseFileRefresh::CoreProcessing() {
    if (!crumbs.isEmpty() && vanished(cur))
        for (qsizetype i = crumbs.size() - 2; i >= 0; --i)
            if (!vanished(crumbs.at(i))) {
                landed = i;
                cur = crumbs.at(i);
                break;
            }
    listing = cur ? cur->GetListing(canc) : nullptr;
    if (!listing) return false;
    if (canc.IsCancellationRequested()) return false;
    Sorting::Sort(*listing, sorter);
    // A listing cut short by a cancel is not the folder's content.
    return !canc.IsCancellationRequested();
}

void WorkerBaseFileRefresh::reportVanished() const {
    // The topmost entry that went: the folder removed, or the drive taken away.
    const FileItemPtr gone = crumbs.at(landed + 1);
    const auto *removable = dynamic_cast<const LIB::FileEngine::FileItemBaseRemovable *>(gone.get());
    const QString message = StringEx::virtualKey(removable && removable->IsDriveRoot() ? u"Message_DriveGone"
                                                                                        : u"Message_FolderGone");
    // The root is named as the breadcrumb names it.
    const QString shown = landed == 0 ? Controls::BreadcrumbListView::RootText(dst) : crumbs.at(landed)->Text();
    Components::MBox::ShowAsync(WorkerTitle(), message, {gone->Text(), shown});
}

QCoro::Task<> WorkerBaseFileRefresh::AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) {
    if (dst && done) {
        if (landed >= 0) {
            // Nothing of the folder that went is shown under the name of the one the pane goes to.
            dst->Listing()->Clear();
            dst->Breadcrumb()->RemoveFrom(crumbs.at(landed));
        }
        auto put = dst->PutListing(listing, sorter);
        if (co_await std::move(put) && dst) {
            dst->processNormalBarButtons();
            if (landed >= 0) reportVanished();
        }
    } else if (dst && saved) {
        dst->Breadcrumb()->SetItems(std::make_shared<FileListing>(saved->crumbs));
        auto put = dst->PutListing(std::make_shared<FileListing>(saved->items), saved->order);
        if (co_await std::move(put) && dst) dst->Selected()->SetItems(std::make_shared<FileListing>(saved->selected));
    }
    saved.reset();
    co_await WorkerBase::AfterProcessing(step, done, error);
}

} // namespace Corvane::GUI::Ostrel
