#pragma once

#include "GUI/Components/RenameListModel.h"
#include "GUI/Ostrel/WorkerBaseFileItems.h"

#include <QList>

namespace Corvane::GUI::Ostrel {

// Applies a list of rename entries in order; entries whose item may not be renamed are skipped. A
// cancel stops before the next entry.
class WorkerBaseFileItemsRename final : public WorkerBaseFileItems {
    Q_OBJECT
public:
    // workerParameter: a Components::FileItemRenameList; anything else is refused.
    WorkerBaseFileItemsRename(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

    Platform::Symbol WorkerSymbol() const override { return Platform::Symbol::Rename; }

protected:
    bool CoreProcessing() override;
    QString FailureMessage() const override;

private:
    const Components::FileItemRenameList rename_list;
};

} // namespace Corvane::GUI::Ostrel
