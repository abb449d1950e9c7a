/*
 * Deletes the listed items, going into a folder only when deleting it whole did not work.
 * silentDelete turns exceptions into a false result, and deleteRecursively decides whether to
 * descend, retry or count a failure. Cancellation is tested again after each failed attempt, so
 * one cut short by a cancel is not counted as a failure.
 */
#include "GUI/Ostrel/WorkerBaseFileItemsDelete.h"

#include "LIB/Extension/StringEx.h"
#include "Platform/Errors.h"

namespace Corvane::GUI::Ostrel {

using LIB::Path;
using LIB::FileEngine::FileItemPtr;
using LIB::FileEngine::FileListingPtr;

namespace {
// Runs in the constructor's initializer list, so a wrong type or a null listing throws before the
// worker exists.
FileListingPtr listingOf(const QVariant &parameter) {
    if (parameter.metaType() != QMetaType::fromType<FileListingPtr>() || !parameter.value<FileListingPtr>())
        throw Platform::ArgumentException(QStringLiteral("Input parameter is not a file listing."));
    return parameter.value<FileListingPtr>();
}
} // namespace

WorkerBaseFileItemsDelete::WorkerBaseFileItemsDelete(const QList<VM_Manager *> &workerManagers,
                                                     const QVariant &workerParameter)
    : WorkerBaseFileItems(workerManagers, workerParameter), listing(listingOf(workerParameter)) {}

QString WorkerBaseFileItemsDelete::FailureMessage() const {
    return LIB::Extension::StringEx::virtualKey(u"Message_WorkerDeleteFailed/Message");
}

bool WorkerBaseFileItemsDelete::CoreProcessing() {
    deleteRecursively(Path(), listing);
    return !canc.IsCancellationRequested();
}

void WorkerBaseFileItemsDelete::deleteRecursively(const Path &path, const FileListingPtr &list) {
    if (!list) return;
    for (const FileItemPtr &item : *list) {
        if (canc.IsCancellationRequested()) return;
        if (!item) continue;
        if (silentDelete(path, item)) continue;
        if (canc.IsCancellationRequested()) return;
        if (item->IsPath()) {
            // A failure to list a folder that has to be emptied ends the operation.
            const FileListingPtr content = item->GetListing(canc);
            if (canc.IsCancellationRequested()) return;
            // Example: folder A refuses because it holds x. x is tried under path A, then A again;
            // if both fail, the count is 2 and the notice names x, which failed first.
            deleteRecursively(path + Path(item->Text()), content);
            if (canc.IsCancellationRequested()) return;
            if (silentDelete(path, item)) continue;
            if (canc.IsCancellationRequested()) return;
        }
        itemFailed(item);
    }
}

bool WorkerBaseFileItemsDelete::silentDelete(const Path &path, const FileItemPtr &item) {
    try {
        // True here means only that there is no failure to count: the item stays, and its folder
        // may then fail on the retry.
        if (!item->CanDelete()) return true;
        itemProgress(path, item);
        return item->Delete(canc);
    } catch (...) {
        return false;
    }
}

} // namespace Corvane::GUI::Ostrel
