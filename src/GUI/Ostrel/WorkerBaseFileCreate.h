#pragma once

#include "GUI/Ostrel/WorkerBaseFile.h"
#include "LIB/FileEngine/FileItem.h"

#include <variant>

namespace Platform::Storage {
class StorageFolder;
}

namespace Corvane::GUI::Ostrel {

// Makes a new folder in the pane's current folder and appends it to the pane's items (unsorted, as
// the user will look for it at the end). The name comes from the input dialog; in the local root a
// folder picked on the desktop is added to the root instead, and shows in every pane showing the
// root. Dismissing the dialog or the picker ends the operation without a word.
class WorkerBaseFileCreate final : public WorkerBaseFile {
    Q_OBJECT
public:
    // workerParameter is not consulted.
    WorkerBaseFileCreate(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

protected:
    QCoro::Task<bool> BeforeProcessing() override;
    bool CoreProcessing() override;
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override;

private:
    using PickedFolder = std::shared_ptr<Platform::Storage::StorageFolder>;

    // The folder to create in, as it was when the operation was made.
    const LIB::FileEngine::FileItemPtr cur;
    // The user's answer: nothing, the new folder's name, or a picked folder.
    std::variant<std::monostate, QString, PickedFolder> value;
    LIB::FileEngine::FileItemPtr created;
};

} // namespace Corvane::GUI::Ostrel
