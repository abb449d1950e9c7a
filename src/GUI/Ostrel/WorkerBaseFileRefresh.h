#pragma once

#include "GUI/Ostrel/Sorter.h"
#include "GUI/Ostrel/WorkerBaseFile.h"
#include "LIB/FileEngine/FileListing.h"

#include <functional>
#include <optional>

namespace Corvane::GUI::Ostrel {

// Lists the pane's current folder, sorts it with the pane's sorter and puts it in place of the pane's
// items in one go, in the order the pane's sort asks for by then. The variants first move the pane to
// another folder by editing its breadcrumb; the pane then names the new folder over an empty list
// until the new listing is in place, and when the listing fails or is cancelled the breadcrumb and
// the items are put back, so the pane never names one folder while it shows another's items.
//
// A plain refresh that finds its folder gone (removed, or on a drive that is no longer mounted)
// lists the nearest folder of the breadcrumb that is still there instead, moves the pane there and
// says why.
class WorkerBaseFileRefresh : public WorkerBaseFile {
    Q_OBJECT
public:
    WorkerBaseFileRefresh(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

protected:
    // The folder, the sorter and the breadcrumb, taken from the pane on the UI thread for the core.
    void PrepareCore() override;
    bool CoreProcessing() override;
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override;

    // The folder item a variant was given; a missing item or one that is not a folder is refused.
    static LIB::FileEngine::FileItemPtr folderParameter(const QVariant &parameter);
    // A variant's move: edit changes the pane's breadcrumb and answers whether it changed anything.
    // The items of the folder left are taken away with it; what the pane showed is kept to be put
    // back should the listing fail. False when edit changed nothing.
    bool moveTo(const std::function<bool()> &edit);

    LIB::FileEngine::FileListingPtr listing;

private:
    // Where a variant found the pane.
    struct Place {
        LIB::FileEngine::FileListing crumbs;
        LIB::FileEngine::FileListing items;
        LIB::FileEngine::FileListing selected;
        SorterPtr order;
    };
    // Tells the user which folder or drive went, and where the pane is now.
    void reportVanished() const;

    LIB::FileEngine::FileItemPtr cur;
    SorterPtr sorter;
    std::optional<Place> saved;
    // A plain refresh's breadcrumb, and the entry of it listed when the current folder has gone.
    LIB::FileEngine::FileListing crumbs;
    qsizetype landed = -1;
};

} // namespace Corvane::GUI::Ostrel
