#pragma once

#include "GUI/Ostrel/WorkerBaseFileItems.h"
#include "LIB/FileEngine/FileListing.h"

namespace Corvane::GUI::Ostrel {

// Deletes a listing of items. A folder the source refuses to delete whole (a device that deletes
// only empty folders) is emptied depth first and then tried again. A cancel stops at once.
class WorkerBaseFileItemsDelete final : public WorkerBaseFileItems {
    Q_OBJECT
public:
    // workerParameter: the FileListingPtr of the items; anything else is refused.
    WorkerBaseFileItemsDelete(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

    Platform::Symbol WorkerSymbol() const override { return Platform::Symbol::Delete; }

protected:
    bool CoreProcessing() override;
    QString FailureMessage() const override;

private:
    void deleteRecursively(const LIB::Path &path, const LIB::FileEngine::FileListingPtr &list);
    // Deletes one item; false when it is still there. An item that may not be deleted counts as done.
    bool silentDelete(const LIB::Path &path, const LIB::FileEngine::FileItemPtr &item);

    const LIB::FileEngine::FileListingPtr listing;
};

} // namespace Corvane::GUI::Ostrel
