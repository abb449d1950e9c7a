#pragma once

#include "GUI/Ostrel/Sorter.h"
#include "GUI/Ostrel/WorkerBaseFile.h"
#include "LIB/FileEngine/FileListing.h"

#include <optional>

namespace Corvane::GUI::Ostrel {

// Lists the pane's current folder, sorts it with the pane's sorter and puts it in place of the pane's
// items in one go, in the order the pane's sort asks for by then. The variants first move the pane to another folder by editing its breadcrumb; when
// the listing then fails or is cancelled, the breadcrumb they edited is put back, so the pane never
// names one folder while it shows another's items.
class WorkerBaseFileRefresh : public WorkerBaseFile {
    Q_OBJECT
public:
    WorkerBaseFileRefresh(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

protected:
    // The folder and the sorter, taken from the pane on the UI thread for the core to use.
    void PrepareCore() override;
    bool CoreProcessing() override;
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override;

    // The folder item a variant was given; a missing item or one that is not a folder is refused.
    static LIB::FileEngine::FileItemPtr folderParameter(const QVariant &parameter);
    // Called by a variant right before it edits the breadcrumb.
    void rememberBreadcrumb();
    void forgetBreadcrumb() { saved.reset(); }

    LIB::FileEngine::FileListingPtr listing;

private:
    LIB::FileEngine::FileItemPtr cur;
    SorterPtr sorter;
    std::optional<LIB::FileEngine::FileListing> saved;
};

} // namespace Corvane::GUI::Ostrel
